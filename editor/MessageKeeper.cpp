#include "editor/MessageKeeper.h"

#include <optional>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

#include "editor/MessageBuffer.h"
#include "editor/MessageFile.h"

TMessageKeeper::TMessageKeeper(TMessageBuffer& buffer, QString folder, ErrorSink report,
                               QObject* parent)
    : QObject(parent),
      buffer_(buffer),
      folder_(std::move(folder)),
      autoSaver_(std::move(report), [this] { emit AutoSaveOutcome(); }) {}

namespace {

// The stamp of a kept copy's name, to the minute.
const QString kKeptStampFormat = QStringLiteral("yyyy-MM-dd-HHmm");

// Whether anything (a dangling link too) is at path.
bool Occupied(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

}  // namespace

void TMessageKeeper::OpenAtStart(bool firstStart) {
    const QString copy = folder_ + kAutoSaveFile;
    std::optional<QString> previous;
    QString readError;
    if (!Occupied(copy)) {
        previous = QString();
    } else {
        try {
            previous = ReadMessageFile(copy);
        } catch (const AppError& e) {
            readError = e.Text();
        }
    }
    mayReplaceCopy_ = previous.has_value();
    if (firstStart && previous.value_or(QString()).isEmpty()) {
        buffer_.SetText(ReadMessageFile(folder_ + kReadMeFile));
    } else if (previous) {
        buffer_.SetText(*previous);
        buffer_.moveCursor(QTextCursor::End);
    }
    buffer_.document()->clearUndoRedoStacks();
    if (!readError.isEmpty()) {
        throw AppError(readError);
    }
}

void TMessageKeeper::New() {
    buffer_.Clear();
    buffer_.RaiseChanged();
}

void TMessageKeeper::Open(const QString& fileName) {
    buffer_.SetText(ReadMessageFile(fileName));
}

void TMessageKeeper::Save(const QString& fileName) const {
    WriteMessageFile(fileName, buffer_.Text());
}

void TMessageKeeper::AutoSave(const QString& text) {
    if (!mayReplaceCopy_) {
        try {
            KeepPrevious();
        } catch (const AppError& e) {
            autoSaver_.Refuse(e.Text());
            return;
        }
        mayReplaceCopy_ = true;
    }
    autoSaver_.Save(folder_ + kAutoSaveFile, text);
}

void TMessageKeeper::KeepPrevious() {
    const QString copy = folder_ + kAutoSaveFile;
    const QFileInfo info(copy);
    // Only a regular file with something in it is worth a name of its own;
    // anything else at that place the auto-save refuses to replace anyway.
    if (info.isSymLink() || !info.isFile() || info.size() == 0) {
        return;
    }
    const QString stem = folder_ + QFileInfo(kAutoSaveFile).completeBaseName() + u'-' +
                         QDateTime::currentDateTime().toString(kKeptStampFormat);
    const QString suffix = u'.' + QFileInfo(kAutoSaveFile).suffix();
    QString keptAs = stem + suffix;
    for (int n = 2; Occupied(keptAs); ++n) {
        keptAs = stem + u'-' + QString::number(n) + suffix;
    }
    QFile file(copy);
    if (!file.rename(keptAs)) {
        throw AppError(QStringLiteral("Cannot rename file \"%1\" to \"%2\". %3")
                           .arg(copy, keptAs, file.errorString()));
    }
    emit PreviousKept(keptAs);
}
