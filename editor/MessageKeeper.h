#pragma once

#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>

#include "app/AppError.h"
#include "app/IniFile.h"
#include "editor/AutoSave.h"

class TMessageBuffer;

// The message's life, in one place: the text the editor opens with (the
// ReadMe at a first start, else the copy the last run auto-saved), New, Open
// and Save As, and the auto-save copy written after each change. The
// commands call it; what edits the selection goes to its buffer.
class TMessageKeeper : public QObject {
    Q_OBJECT
public:
    // Keeps the message of buffer, which outlives it, with its auto-save
    // copy at autoSaveFile; a first start opens readMeFile. report receives
    // each auto-save failure that starts a run of them.
    TMessageKeeper(TMessageBuffer& buffer, QString autoSaveFile, QString readMeFile,
                   ErrorSink report, QObject* parent = nullptr);

    TMessageBuffer& Buffer() const { return buffer_; }

    // Puts the text the editor opens with in place: the copy the last run
    // left (if any) with the caret at its end, so that the first key typed
    // adds to it; the ReadMe instead at a first start, unless that copy holds
    // a message (a run that was killed, or settings that were deleted, must
    // not cost the user the message). Either is where the undo history
    // starts. File errors are raised, the copy's after the ReadMe is in place.
    void OpenAtStart(bool firstStart);
    // Empties the message and raises one change, without asking; the
    // message has no file any more.
    void New();
    // The message file becomes the whole text (a change only where it
    // differs, and one the undo history can take back) and the message's file.
    void Open(const QString& fileName);
    // Writes the message to fileName, which becomes the message's file.
    void SaveAs(const QString& fileName);
    // Writes the message to its file; false, with nothing written, while it
    // has none.
    bool Save();

    // The file the message came from or went to last; empty while none.
    const QString& FileName() const { return fileName_; }
    // Whether the message changed since it came from or went to its file.
    bool Modified() const;
    // The window's title: "notes.txt* — product" once the message has a file
    // (the mark while it is modified), else product alone.
    QString Title(const QString& product) const;
    // The message files used last, the newest first.
    const QStringList& RecentFiles() const { return recent_; }
    void SetRecentFiles(const QStringList& files);
    // The recent files in the settings: section "RecentFiles", File1 the newest.
    void LoadRecentFiles(const TIniFile& ini);
    void SaveRecentFiles(TIniFile& ini) const;
    static constexpr int kRecentFilesKept = 10;
    // Writes text, the buffer's whole text already read, to the auto-save copy.
    // A copy that this run could not read is never overwritten: the first
    // auto-save renames it to a dated name beside it ("message-2026-12-18-0930.txt")
    // and says so with PreviousKept; where that fails, the auto-save fails.
    void AutoSave(const QString& text);
    const TAutoSaver& AutoSaver() const { return autoSaver_; }
    // Waits for the auto-save being written in the background, if any.
    void FlushAutoSave() { autoSaver_.Flush(); }
    // At the end of a run whose auto-save copy could not be written: writes
    // the message to a dated copy ("message-2026-12-18-0930.txt") in the
    // first of folders (each ending in "/") that takes it. None when the
    // auto-save copy holds the message; that copy's path; an empty path
    // when no folder took it.
    std::optional<QString> KeepAtClose(const QStringList& folders);

signals:
    // An auto-save's outcome has come in.
    void AutoSaveOutcome();
    // The copy the last run left, unread, was renamed to keptAs (a full path).
    void PreviousKept(const QString& keptAs);
    // The message's file, its modified state or the recent files changed.
    void FileStateChanged();

private:
    // Renames an auto-save copy that holds something to a free dated name;
    // raises when it cannot.
    void KeepPrevious();
    // A name for a dated copy of the message in folder that nothing uses.
    QString FreeDatedName(const QString& folder) const;
    // fileName is the message's file from now on, unmodified, and the
    // newest of the recent files.
    void TakeFile(const QString& fileName);

    TMessageBuffer& buffer_;
    QString autoSaveFile_;
    QString readMeFile_;
    TAutoSaver autoSaver_;
    // Whether the auto-save copy on disk is this run's to replace: it was
    // read at the start, there was none, or it has been kept aside.
    bool mayReplaceCopy_ = false;
    QString fileName_;
    QStringList recent_;
};
