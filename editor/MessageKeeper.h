#pragma once

#include <QObject>
#include <QString>

#include "app/AppError.h"
#include "editor/AutoSave.h"

class TMessageBuffer;

// The message's life, in one place: the text the editor opens with (the
// ReadMe at a first start, else the copy the last run auto-saved), New, Open
// and Save As, and the auto-save copy written after each change. The
// commands call it; what edits the selection goes to its buffer.
class TMessageKeeper : public QObject {
    Q_OBJECT
public:
    // The auto-save copy, and the text a first start opens with, both in
    // the program folder.
    static inline const QString kAutoSaveFile = QStringLiteral("message.txt");
    static inline const QString kReadMeFile = QStringLiteral("ReadMe.txt");

    // Keeps the message of buffer, which outlives it; its files are in
    // folder (ending in "/"). report receives each auto-save failure that
    // starts a run of them.
    TMessageKeeper(TMessageBuffer& buffer, QString folder, ErrorSink report,
                   QObject* parent = nullptr);

    TMessageBuffer& Buffer() const { return buffer_; }

    // Puts the text the editor opens with in place: the copy the last run
    // left (if any) with the caret at its end, so that the first key typed
    // adds to it; the ReadMe instead at a first start, unless that copy holds
    // a message (a run that was killed, or settings that were deleted, must
    // not cost the user the message). Either is where the undo history
    // starts. File errors are raised, the copy's after the ReadMe is in place.
    void OpenAtStart(bool firstStart);
    // Empties the message and raises one change, without asking.
    void New();
    // The message file becomes the whole text (a change only where it differs).
    void Open(const QString& fileName);
    void Save(const QString& fileName) const;
    // Writes text, the buffer's whole text already read, to the auto-save copy.
    // A copy that this run could not read is never overwritten: the first
    // auto-save renames it to a dated name beside it ("message-2026-12-18-0930.txt")
    // and says so with PreviousKept; where that fails, the auto-save fails.
    void AutoSave(const QString& text);
    const TAutoSaver& AutoSaver() const { return autoSaver_; }
    // Waits for the auto-save being written in the background, if any.
    void FlushAutoSave() { autoSaver_.Flush(); }

signals:
    // An auto-save's outcome has come in.
    void AutoSaveOutcome();
    // The copy the last run left, unread, was renamed to keptAs (a full path).
    void PreviousKept(const QString& keptAs);

private:
    // Renames an auto-save copy that holds something to a free dated name;
    // raises when it cannot.
    void KeepPrevious();

    TMessageBuffer& buffer_;
    QString folder_;
    TAutoSaver autoSaver_;
    // Whether the auto-save copy on disk is this run's to replace: it was
    // read at the start, there was none, or it has been kept aside.
    bool mayReplaceCopy_ = false;
};
