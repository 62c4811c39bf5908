#include "editor/AutoSave.h"

#include <QCoreApplication>

#include "editor/MessageFile.h"

void TRepeatedFailure::Failed(const QString& text) {
    lastError_ = text;
    if (!failing_) {
        failing_ = true;
        if (report_) {
            report_(text);
        }
    }
}

void TRepeatedFailure::Succeeded() {
    failing_ = false;
    lastError_.clear();
}

TMessageFileWriter::TMessageFileWriter(Done done)
    : done_(std::move(done)), context_(std::make_unique<QObject>()) {
    thread_ = std::thread([this] { Run(); });
}

TMessageFileWriter::~TMessageFileWriter() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void TMessageFileWriter::Write(quint64 ticket, const QString& path, const QString& text) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        waiting_ = Job{ticket, path, text};
    }
    wake_.notify_all();
}

bool TMessageFileWriter::Idle() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return !waiting_ && !writing_;
}

void TMessageFileWriter::Flush() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return !waiting_ && !writing_; });
    }
    QCoreApplication::sendPostedEvents(context_.get(), QEvent::MetaCall);
}

void TMessageFileWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return waiting_ || stop_; });
        if (!waiting_) {
            return;  // stopped, and nothing is left to write
        }
        Job job = std::move(*waiting_);
        waiting_.reset();
        writing_ = true;
        lock.unlock();

        QString error;
        try {
            WriteMessageFile(job.path, job.text);
        } catch (...) {
            error = CurrentExceptionText();
        }
        job.text.clear();  // the writer holds no copy of the message once it is written
        QMetaObject::invokeMethod(
            context_.get(), [this, ticket = job.ticket, error] { done_(ticket, error); },
            Qt::QueuedConnection);

        lock.lock();
        writing_ = false;
        if (!waiting_) {
            idle_.notify_all();
        }
    }
}

TAutoSaver::TAutoSaver(ErrorSink report, std::function<void()> changed)
    : failure_(std::move(report)), changed_(std::move(changed)) {}

TAutoSaver::~TAutoSaver() = default;

bool TAutoSaver::Save(const QString& path, const QString& text) {
    const quint64 ticket = ++lastTicket_;
    // While a text is being written in the background, a newer one must
    // follow it there: written at once, it could be overwritten by the older.
    if (text.size() >= kBackgroundFrom || (writer_ && !writer_->Idle())) {
        if (!writer_) {
            writer_ = std::make_unique<TMessageFileWriter>(
                [this](quint64 done, const QString& error) { Outcome(done, error); });
        }
        writer_->Write(ticket, path, text);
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
