// The message the user left is never saved over unseen: not by a first
// start that a killed run or deleted settings bring about, not by the first
// auto-save after a start that could not read it.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>

#include "app/FileIo.h"
#include "tests/editor/MainWindowFixture.h"

namespace {

using MessageKept = MainWindowFixture;

}  // namespace

// A run that was killed, or settings that were deleted, make the next start
// a first one; the message the user left is what it opens with, not the
// ReadMe that the first key typed would have saved over it.
TEST_F(MessageKept, AFirstStartRestoresTheMessageLeftBehindInsteadOfTheReadMe) {
    fm_.reset();
    dm_.reset();
    QFile::remove(folder_.File(QStringLiteral("quillora.ini")));
    folder_.Write(QStringLiteral("message.txt"), Utf16File(QStringLiteral("my draft")));
    Start(false);
    EXPECT_EQ(Memo()->Text(), QStringLiteral("my draft"));
    EXPECT_EQ(AutoSaved(), Utf16File(QStringLiteral("my draft")));
    QTest::keyClicks(Memo(), QStringLiteral("!"));
    EXPECT_EQ(AutoSaved(), Utf16File(QStringLiteral("my draft!")));
    EXPECT_TRUE(recorder_.Errors().isEmpty());
}

// A copy the start could not read is never saved over: the first auto-save
// puts it aside under a dated name and says so.
TEST_F(MessageKept, AMessageThatCouldNotBeReadIsKeptAsideBeforeTheFirstAutoSave) {
    fm_.reset();
    dm_.reset();
    const QString copy = folder_.File(QStringLiteral("message.txt"));
    MakeSparseFile(copy, kMessageFileLimit + 1);  // too long to read
    Start();
    ASSERT_EQ(recorder_.Errors().size(), 1);
    EXPECT_TRUE(
        recorder_.Errors()[0].startsWith(QStringLiteral("Cannot open file \"%1\"").arg(copy)));
    EXPECT_TRUE(Memo()->Text().isEmpty());

    QTest::keyClicks(Memo(), QStringLiteral("a"));
    QTest::keyClicks(Memo(), QStringLiteral("b"));
    EXPECT_EQ(AutoSaved(), Utf16File(QStringLiteral("ab")));
    const QStringList kept =
        QDir(folder_.Path()).entryList({QStringLiteral("message-*.txt")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^message-\\d{4}-\\d\\d-\\d\\d-\\d{4}\\.txt$"))
                    .match(kept[0])
                    .hasMatch())
        << kept[0].toStdString();
    EXPECT_EQ(QFileInfo(folder_.File(kept[0])).size(), kMessageFileLimit + 1);
    EXPECT_EQ(fm_->AutoHintLabel()->text(),
              QStringLiteral("The earlier auto-saved message could not be read; it is kept as "
                             "\"%1\".")
                  .arg(folder_.File(kept[0])));
    EXPECT_EQ(recorder_.Errors().size(), 1);
}
