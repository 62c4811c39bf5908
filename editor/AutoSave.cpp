#include "editor/AutoSave.h"

#include "editor/MessageFile.h"

TAutoSaver::TAutoSaver(ErrorSink report, std::function<void()> changed)
    : failure_(std::move(report)), changed_(std::move(changed)) {}

TAutoSaver::~TAutoSaver() = default;

bool TAutoSaver::Save(const QString& path, const QString& text) {
    const quint64 ticket = ++lastTicket_;
    // While a text is being written in the background, a newer one must
    // follow it there: written at once, it could be overwritten by the older.
    if (text.size() >= kBackgroundFrom || (writer_ && !writer_->Idle())) {
        if (!writer_) {
            writer_ = std::make_unique<TLatestJobRunner>(
                [this](quint64 done, const QString&, const QString& error) {
                    Outcome(done, error);
                });
        }
        writer_->Run(ticket, [path, text] {
            WriteMessageFile(path, text);
            return QString();
        });
        return false;
    }
    QString error;
    try {
        WriteMessageFile(path, text);
    } catch (const AppError& e) {
        error = e.Text();
    }
    Outcome(ticket, error);
    return error.isEmpty();
}

void TAutoSaver::Refuse(const QString& error) {
    Outcome(++lastTicket_, error);
}

void TAutoSaver::Flush() {
    if (writer_) {
        writer_->Flush();
    }
}

void TAutoSaver::Outcome(quint64 ticket, const QString& error) {
    if (ticket <= countedTicket_) {
        return;  // a newer text's outcome is in already
    }
    countedTicket_ = ticket;
    if (error.isEmpty()) {
        failure_.Succeeded();
    } else {
        failure_.Failed(error);
    }
    if (changed_) {
        changed_();
    }
}
