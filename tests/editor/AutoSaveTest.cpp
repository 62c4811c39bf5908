#include <gtest/gtest.h>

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
