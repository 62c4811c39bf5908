#include <cstdlib>
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "editor/AutoSave.h"
#include "tests/support/TestSupport.h"

TEST(AutoSaver, WritesTheMessageFile) {
    ErrorRecorder recorder;
    TempProgramFolder folder;
    TAutoSaver saver;
    EXPECT_TRUE(saver.Save(folder.File(QStringLiteral("message.txt")), QStringLiteral("ab\r\nc")));
    EXPECT_EQ(folder.Read(QStringLiteral("message.txt")), QByteArray("\xFF\xFE"
                                                                     "a\0b\0\r\0\n\0c\0",
                                                                     12));
    EXPECT_FALSE(saver.Failing());
    EXPECT_TRUE(recorder.Errors().isEmpty());
}

TEST(AutoSaver, ReportsAFailureOnceUntilAWriteSucceedsAgain) {
    ErrorRecorder recorder;
    TempProgramFolder folder;
    // A folder where the file should be: the write fails, for root as well.
    folder.MakeFolder(QStringLiteral("message.txt"));
    const QString path = folder.File(QStringLiteral("message.txt"));
    TAutoSaver saver;

    EXPECT_FALSE(saver.Save(path, QStringLiteral("a")));
    EXPECT_FALSE(saver.Save(path, QStringLiteral("ab")));
    EXPECT_FALSE(saver.Save(path, QStringLiteral("abc")));
    ASSERT_EQ(recorder.Errors().size(), 1);
    EXPECT_TRUE(
        recorder.Errors().first().startsWith(QStringLiteral("Cannot create file \"") + path));
    EXPECT_TRUE(saver.Failing());
    EXPECT_EQ(saver.LastError(), recorder.Errors().first());

    QDir(folder.Path()).rmdir(QStringLiteral("message.txt"));
    EXPECT_TRUE(saver.Save(path, QStringLiteral("abcd")));
    EXPECT_FALSE(saver.Failing());
    EXPECT_TRUE(saver.LastError().isEmpty());

    folder.MakeFolder(QStringLiteral("blocker"));
    const QString blocked = folder.File(QStringLiteral("blocker"));
    EXPECT_FALSE(saver.Save(blocked, QStringLiteral("x")));
    EXPECT_EQ(recorder.Errors().size(), 2);  // a new run of failures is reported again
}

namespace {

QByteArray Utf16File(const QString& text) {
    return QByteArray("\xFF\xFE") +
           QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// A text long enough to go to the background, different for every n.
QString LongText(int n, qsizetype size = TAutoSaver::kBackgroundFrom) {
    return QString(size + n, QChar(u'a' + n % 26));
}

}  // namespace

TEST(AutoSaver, LongTextsAreWrittenInTheBackgroundAndTheNewestWins) {
    ErrorRecorder recorder;
    TempProgramFolder folder;
    const QString path = folder.File(QStringLiteral("message.txt"));
    int changes = 0;
    TAutoSaver saver(ReportError, [&changes] { ++changes; });

    EXPECT_FALSE(saver.Save(path, LongText(1, 4 << 20)));
    EXPECT_FALSE(saver.Save(path, LongText(2)));
    // A short text after a long one still being written must not be
    // overtaken by it; written at once or after it, it is what stays.
    saver.Save(path, QStringLiteral("short"));
    saver.Flush();
    EXPECT_EQ(folder.Read(QStringLiteral("message.txt")), Utf16File(QStringLiteral("short")));
    EXPECT_FALSE(saver.Failing());
    EXPECT_GE(changes, 1);
    EXPECT_TRUE(recorder.Errors().isEmpty());
}

// Whatever moment the file is read at, it holds one whole text, and never
// one older than a text already seen there.
TEST(AutoSaver, TheFileAlwaysHoldsAWholeTextAndNeverGoesBack) {
    ErrorRecorder recorder;
    TempProgramFolder folder;
    const QString path = folder.File(QStringLiteral("message.txt"));
    TAutoSaver saver;
    QList<QByteArray> files;
    for (int n = 0; n < 6; ++n) {
        files.append(Utf16File(LongText(n, (n % 2 ? 1 : 3) << 20)));
    }
    int seen = -1;
    for (int n = 0; n < files.size(); ++n) {
        saver.Save(path, LongText(n, (n % 2 ? 1 : 3) << 20));
        QElapsedTimer timer;
        timer.start();
        while (seen < n && timer.elapsed() < 20000) {
            QFile file(path);
            const QByteArray now = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            const qsizetype which = files.indexOf(now);
            ASSERT_TRUE(which >= 0 || (now.isEmpty() && seen < 0))
                << "a file of " << now.size() << " bytes that no write gave";
            ASSERT_GE(which, seen) << "the file went back to an older text";
            seen = int(which);
        }
        ASSERT_EQ(seen, n);
    }
    saver.Flush();
    EXPECT_TRUE(recorder.Errors().isEmpty());
}

// The process dies while a long text is being written: the file it leaves
// is the old text or the new one, whole.
TEST(AutoSaver, ACrashDuringABackgroundWriteLeavesAWholeFile) {
    if (UnderAddressSanitizer()) {
        GTEST_SKIP() << "a killed child under AddressSanitizer reports leaks, not the file";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempProgramFolder folder;
    const QString path = folder.File(QStringLiteral("message.txt"));
    const QString older = QStringLiteral("the message before");
    for (const int delay : {0, 1, 3, 10, 30}) {
        folder.Write(QStringLiteral("message.txt"), Utf16File(older));
        EXPECT_EXIT(
            {
                TAutoSaver saver;
                saver.Save(path, LongText(7, 8 << 20));
                QThread::msleep(static_cast<unsigned long>(delay));
                std::_Exit(9);
            },
            ::testing::ExitedWithCode(9), "");
        const QByteArray file = folder.Read(QStringLiteral("message.txt"));
        EXPECT_TRUE(file == Utf16File(older) || file == Utf16File(LongText(7, 8 << 20)))
            << "after " << delay << " ms: a file of " << file.size() << " bytes";
    }
}

TEST(AutoSaver, AFailingBackgroundWriteIsReportedOnceAndNeverOverridesANewerOutcome) {
    ErrorRecorder recorder;
    TempProgramFolder folder;
    folder.MakeFolder(QStringLiteral("message.txt"));
    const QString path = folder.File(QStringLiteral("message.txt"));
    TAutoSaver saver;

    saver.Save(path, LongText(1));
    saver.Save(path, LongText(2));
    saver.Flush();
    EXPECT_TRUE(saver.Failing());
    ASSERT_EQ(recorder.Errors().size(), 1);
    EXPECT_TRUE(
        recorder.Errors().first().startsWith(QStringLiteral("Cannot create file \"") + path));

    // A failing long write still under way, then a short one that works:
    // whichever outcome comes in last, the newer text's counts.
    saver.Save(path, LongText(3));
    saver.Save(folder.File(QStringLiteral("elsewhere.txt")), QStringLiteral("short"));
    saver.Flush();
    EXPECT_FALSE(saver.Failing());
    EXPECT_TRUE(saver.LastError().isEmpty());
    EXPECT_EQ(folder.Read(QStringLiteral("elsewhere.txt")), Utf16File(QStringLiteral("short")));
}
