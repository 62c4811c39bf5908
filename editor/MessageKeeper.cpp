#include "editor/MessageKeeper.h"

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

void TMessageKeeper::OpenAtStart(bool firstStart) {
    if (firstStart) {
        buffer_.SetText(ReadMessageFile(folder_ + kReadMeFile));
    } else if (QFileInfo::exists(folder_ + kAutoSaveFile)) {
        buffer_.SetText(ReadMessageFile(folder_ + kAutoSaveFile));
        buffer_.moveCursor(QTextCursor::End);
    }
    buffer_.document()->clearUndoRedoStacks();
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
    autoSaver_.Save(folder_ + kAutoSaveFile, text);
}
