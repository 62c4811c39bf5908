/*
 * Carries one message through a run: it fills the buffer at the start, ties it to a file through
 * Open and SaveAs, and keeps an auto-save copy beside that. Both ways of getting a file end in
 * TakeFile, which sets the name, the modified flag and the recent list together. OpenAtStart has
 * to come before the first AutoSave, since it decides through mayReplaceCopy_ whether the copy on
 * disk may be overwritten or must first be renamed. KeepAtClose is the last resort when
 * auto-saving still fails at the end.
 */
#include "editor/MessageKeeper.h"

#include <optional>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

#include "editor/MessageBuffer.h"
#include "editor/MessageFile.h"

TMessageKeeper::TMessageKeeper(TMessageBuffer& buffer, QString autoSaveFile, QString readMeFile,
                               ErrorSink report, QObject* parent)
    : QObject(parent),
      buffer_(buffer),
      autoSaveFile_(std::move(autoSaveFile)),
      readMeFile_(std::move(readMeFile)),
      autoSaver_(std::move(report), [this] { emit AutoSaveOutcome(); }) {
    // The document signals only when its modified flag flips, so typing on in a message already
    // modified emits nothing here.
    connect(buffer_.document(), &QTextDocument::modificationChanged, this,
            [this] { emit FileStateChanged(); });
}

namespace {

const QString kRecentSection = QStringLiteral("RecentFiles");
const QString kRecentKey = QStringLiteral("File");

// The stamp of a kept copy's name, to the minute.
const QString kKeptStampFormat = QStringLiteral("yyyy-MM-dd-HHmm");

// Whether anything (a dangling link too) is at path.
bool Occupied(const QString& path) {
    // exists() follows a link and is false when its target is gone; isSymLink() catches that case.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

}  // namespace

void TMessageKeeper::OpenAtStart(bool firstStart) {
    const QString& copy = autoSaveFile_;
    std::optional<QString> previous;
    QString readError;
    if (!Occupied(copy)) {
        // No copy counts as an empty one that was read, so previous stays unset only after a
        // failed read. That alone keeps mayReplaceCopy_ false.
        previous = QString();
    } else {
        try {
            previous = ReadMessageFile(copy);
        } catch (const AppError& e) {
            readError = e.Text();
        }
    }
    mayReplaceCopy_ = previous.has_value();
    // A copy that could not be read counts as empty here, so a first start still shows the ReadMe
    // and the read error is raised at the end.
    if (firstStart && previous.value_or(QString()).isEmpty()) {
        buffer_.SetText(ReadMessageFile(readMeFile_));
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
    fileName_.clear();
    buffer_.Clear();
    buffer_.RaiseChanged();
    // The file name goes even when the modified flag does not flip, so the signal cannot be left
    // to the document.
    emit FileStateChanged();
}

void TMessageKeeper::Open(const QString& fileName) {
    // The file is read in full before anything changes: if that raises, the text, the file name
    // and the recent list stay as they were.
    buffer_.SetText(ReadMessageFile(fileName));
    TakeFile(fileName);
}

void TMessageKeeper::SaveAs(const QString& fileName) {
    WriteMessageFile(fileName, buffer_.Text());
    TakeFile(fileName);
}

bool TMessageKeeper::Save() {
    if (fileName_.isEmpty()) {
        return false;
    }
    SaveAs(fileName_);
    return true;
}

bool TMessageKeeper::Modified() const {
    return buffer_.document()->isModified();
}

QString TMessageKeeper::Title(const QString& product) const {
    if (fileName_.isEmpty()) {
        return product;
    }
    return QFileInfo(fileName_).fileName() + (Modified() ? QStringLiteral("*") : QString()) +
           QStringLiteral(" \u2014 ") + product;
}

void TMessageKeeper::SetRecentFiles(const QStringList& files) {
    recent_.clear();
    for (const QString& file : files) {
        // The first of two equal names wins, which in a list with the newest first is the newer
        // place; names beyond the limit fall off the old end.
        if (!file.isEmpty() && !recent_.contains(file) && recent_.size() < kRecentFilesKept) {
            recent_.append(file);
        }
    }
    emit FileStateChanged();
}

void TMessageKeeper::LoadRecentFiles(const TIniFile& ini) {
    QStringList files;
    for (int i = 1; i <= kRecentFilesKept; ++i) {
        // Numbers without a file need no check here, as SetRecentFiles drops empty names and
        // closes the gaps.
        files.append(ini.Value(kRecentSection, kRecentKey + QString::number(i)));
    }
    SetRecentFiles(files);
}

void TMessageKeeper::SaveRecentFiles(TIniFile& ini) const {
    // Without this a list that got shorter would leave old keys behind: three files saved over
    // five would keep File4 and File5.
    ini.EraseSection(kRecentSection);
    for (qsizetype i = 0; i < recent_.size(); ++i) {
        ini.SetValue(kRecentSection, kRecentKey + QString::number(i + 1), recent_.at(i));
    }
}

void TMessageKeeper::TakeFile(const QString& fileName) {
    // The absolute path lets one file opened by different relative names match its earlier entry,
    // and keeps Save on it if the working directory changes. It is set before the flag is cleared,
    // because that may emit FileStateChanged at once and Title() must then give the new name.
    fileName_ = QFileInfo(fileName).absoluteFilePath();
    buffer_.document()->setModified(false);
    // A copy is needed: SetRecentFiles empties recent_ before it reads its argument.
    QStringList recent = recent_;
    recent.removeAll(fileName_);
    recent.prepend(fileName_);
    SetRecentFiles(recent);
}

void TMessageKeeper::AutoSave(const QString& text) {
    // After a failure mayReplaceCopy_ stays false, so the next auto-save tries the rename again
    // and the unread copy is not written over meanwhile.
    if (!mayReplaceCopy_) {
        try {
            KeepPrevious();
        } catch (const AppError& e) {
            autoSaver_.Refuse(e.Text());
            return;
        }
        mayReplaceCopy_ = true;
    }
    autoSaver_.Save(autoSaveFile_, text);
}

QString TMessageKeeper::FreeDatedName(const QString& folder) const {
    const QFileInfo name(autoSaveFile_);
    const QString stem = folder + name.completeBaseName() + u'-' +
                         QDateTime::currentDateTime().toString(kKeptStampFormat);
    const QString suffix = u'.' + name.suffix();
    QString path = stem + suffix;
    // The stamp goes only to the minute, so a second copy within it gets "-2" before the suffix, a
    // third "-3".
    for (int n = 2; Occupied(path); ++n) {
        path = stem + u'-' + QString::number(n) + suffix;
    }
    return path;
}

std::optional<QString> TMessageKeeper::KeepAtClose(const QStringList& folders) {
    // A write still under way could yet fail or succeed, so it is waited for before Failing() is
    // asked.
    autoSaver_.Flush();
    if (!autoSaver_.Failing()) {
        return std::nullopt;
    }
    const QString text = buffer_.Text();
    for (const QString& folder : folders) {
        const QString path = FreeDatedName(folder);
        try {
            // The result is not looked at: where the folder cannot be made, the write below raises
            // and the next folder is tried.
            QDir().mkpath(folder);
            WriteMessageFile(path, text);
            return path;
        } catch (const AppError&) {
            // The next folder may take it.
        }
    }
    return QString();
}

void TMessageKeeper::KeepPrevious() {
    const QString& copy = autoSaveFile_;
    const QFileInfo info(copy);
    // Only a regular file with something in it is worth a name of its own;
    // anything else at that place the auto-save refuses to replace anyway.
    if (info.isSymLink() || !info.isFile() || info.size() == 0) {
        return;
    }
    const QString keptAs = FreeDatedName(info.path() + u'/');
    QFile file(copy);
    // QFile::rename does not overwrite, so a file that took the name since FreeDatedName looked
    // makes this fail instead of being lost.
    if (!file.rename(keptAs)) {
        throw AppError(QStringLiteral("Cannot rename file \"%1\" to \"%2\". %3")
                           .arg(copy, keptAs, file.errorString()));
    }
    emit PreviousKept(keptAs);
}
