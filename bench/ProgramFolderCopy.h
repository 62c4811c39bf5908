// What the benchmarks of the whole window share: a program folder with the
// shipped data, and the message they type into, sized in characters.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QString>
#include <QTemporaryDir>
#include <QTextCursor>

#include "app/U_Cmn_Files.h"
#include "bench/RealisticMessage.h"
#include "editor/Fm_Main.h"
#include "editor/MessageFile.h"
#include "markup/PreviewRefresh.h"

// A program folder in a temporary folder with the shipped data copied in and
// an empty settings file, so the start is not a first start; a message, when
// given, lies there as the previous run's message.
class BenchProgramFolder {
public:
    explicit BenchProgramFolder(const QString& previousMessage = {})
        : exe_(dir_.path() + QStringLiteral("/quillora")) {
        const QString source = QStringLiteral(QUILLORA_DATA_DIR "/");
        QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = dir_.path() + u'/' + from.mid(source.size());
            QDir().mkpath(QFileInfo(to).path());
            QFile::copy(from, to);
        }
        QFile ini(dir_.path() + QStringLiteral("/quillora.ini"));
        ini.open(QIODevice::WriteOnly);
        if (!previousMessage.isEmpty()) {
            WriteMessageFile(dir_.path() + QStringLiteral("/message.txt"), previousMessage);
        }
    }

private:
    QTemporaryDir dir_;
    ScopedExecutablePath exe_;
};

namespace bench {

// The realistic message of at least the given number of characters.
inline QString EditorMessage(qsizetype characters, Content content = Content::kEverything) {
    return QString::fromStdString(
        RealisticMessage(std::size_t(characters), Measure::kCharacters, content));
}

// One keystroke at the caret: a character typed, or the one typed before
// taken back, so that the message keeps its size; typed says which is next.
inline void TypeOrTakeBack(QPlainTextEdit& memo, bool& typed) {
    QTextCursor cursor = memo.textCursor();
    if (typed) {
        cursor.deletePreviousChar();
    } else {
        cursor.insertText(QStringLiteral("x"));
    }
    memo.setTextCursor(cursor);
    typed = !typed;
    // What the key queued runs as the event loop would run it next; among
    // it, the end of the turn that limits the highlighting done at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

// The same in the main window's editor, with the preview the key causes
// taken in within it: a document read aside is waited for. The wall time
// then includes the reader's thread; the CPU time is the window's alone.
inline void TypeOrTakeBack(TFmMain& window, QPlainTextEdit& memo, bool& typed) {
    TypeOrTakeBack(memo, typed);
    window.PreviewRefresh().FlushPreview();
}

}  // namespace bench
