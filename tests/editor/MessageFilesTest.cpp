// The message's files as the main window handles them: the title, the recent
// files, files dropped or handed over by a later start, and the end of a run
// whose auto-save copy cannot be written.
#include <gtest/gtest.h>

#include <QDir>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include "editor/MessageFile.h"
#include "tests/app/TellTailSupport.h"
#include "tests/editor/MainWindowFixture.h"

namespace {

class MessageFiles : public MainWindowFixture {
protected:
    // A message file beside the program, written as the editor writes one.
    QString MessageFile(const QString& name, const QString& text) const {
        WriteMessageFile(folder_.File(name), text);
        return folder_.File(name);
    }
    // Drops data on target as a file manager or another program would.
    static void Drop(QWidget* target, QMimeData* data) {
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        delete data;
    }
    static QMimeData* Files(const QStringList& paths) {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls.append(QUrl::fromLocalFile(path));
        }
        data->setUrls(urls);
        return data;
    }
};

}  // namespace

TEST_F(MessageFiles, TheTitleNamesTheFileAndMarksItWhileTheMessageDiffersFromIt) {
    EXPECT_EQ(fm_->windowTitle(), QStringLiteral("Korvane Quillora"));
    ui_->openAnswer = MessageFile(QStringLiteral("notes.txt"), QStringLiteral("kept"));
    dm_->Action(TActionId::FileOpen)->trigger();
    EXPECT_EQ(fm_->windowTitle(), QStringLiteral("notes.txt \u2014 Korvane Quillora"));
    QTest::keyClick(Memo(), Qt::Key_X);
    EXPECT_EQ(fm_->windowTitle(), QStringLiteral("notes.txt* \u2014 Korvane Quillora"));
    QTest::keyClick(Memo(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(fm_->windowTitle(), QStringLiteral("notes.txt \u2014 Korvane Quillora"));
    EXPECT_EQ(ReadMessageFile(folder_.File(QStringLiteral("notes.txt"))), Memo()->Text());
    EXPECT_EQ(ui_->fileDialogs, 1);
    EXPECT_TRUE(recorder_.Errors().isEmpty());
}

TEST_F(MessageFiles, OpenRecentGreysFilesThatAreGoneAndOpensTheOthers) {
    auto* recent = Find<QMenu>("mnu_File_Recent");
    EXPECT_FALSE(recent->isEnabled());
    ui_->openAnswer = MessageFile(QStringLiteral("a.txt"), QStringLiteral("first"));
    dm_->Action(TActionId::FileOpen)->trigger();
    ui_->openAnswer = MessageFile(QStringLiteral("b.txt"), QStringLiteral("second"));
    dm_->Action(TActionId::FileOpen)->trigger();
    QFile::remove(folder_.File(QStringLiteral("b.txt")));

    ASSERT_TRUE(recent->isEnabled());
    emit recent->aboutToShow();
    const QList<QAction*> items = recent->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_FALSE(items.at(0)->isEnabled());  // b.txt, the newest, is gone
    EXPECT_TRUE(items.at(1)->isEnabled());
    items.at(1)->trigger();
    EXPECT_EQ(Memo()->Text(), QStringLiteral("first"));
    EXPECT_TRUE(recorder_.Errors().isEmpty());
}

// A dropped text file is opened like File > Open: the message it replaces
// stays in the undo history and the auto-save copy follows the new text.
TEST_F(MessageFiles, ADroppedTextFileIsOpened) {
    QTest::keyClicks(Memo(), QStringLiteral("before"));
    Drop(Memo(), Files({MessageFile(QStringLiteral("dropped.txt"), QStringLiteral("dropped"))}));
    EXPECT_EQ(Memo()->Text(), QStringLiteral("dropped"));
    EXPECT_EQ(AutoSaved(), Utf16File(QStringLiteral("dropped")));
    EXPECT_EQ(fm_->windowTitle(), QStringLiteral("dropped.txt \u2014 Korvane Quillora"));
    Memo()->undo();
    EXPECT_EQ(Memo()->Text(), QStringLiteral("before"));

    // Where the part under the pointer takes no drop (the preview, the
    // bars), the window opens it.
    MessageFile(QStringLiteral("other.txt"), QStringLiteral("other"));
    Drop(fm_.get(), Files({folder_.File(QStringLiteral("other.txt"))}));
    EXPECT_EQ(Memo()->Text(), QStringLiteral("other"));

    EXPECT_TRUE(recorder_.Errors().isEmpty());
}

// Only a local text file is opened; text, web addresses and pictures dragged
// from another program go into the message as before.
TEST(DroppedFile, IsTheFirstLocalTextFileOfTheDrag) {
    TempProgramFolder folder;
    folder.Write(QStringLiteral("notes.txt"), "text");
    folder.Write(QStringLiteral("picture.png"), PngPicture(2));
    const QString notes = folder.File(QStringLiteral("notes.txt"));
    const QString picture = folder.File(QStringLiteral("picture.png"));
    const struct {
        const char* name;
        QList<QUrl> urls;
        std::optional<QString> file;
    } cases[] = {
        {"a text file", {QUrl::fromLocalFile(notes)}, notes},
        {"a picture, then a text file",
         {QUrl::fromLocalFile(picture), QUrl::fromLocalFile(notes)},
         notes},
        {"a picture alone", {QUrl::fromLocalFile(picture)}, std::nullopt},
        {"a web address", {QUrl(QStringLiteral("https://forum.example/notes.txt"))}, std::nullopt},
        {"a folder", {QUrl::fromLocalFile(folder.Path())}, std::nullopt},
        {"a file that is gone",
         {QUrl::fromLocalFile(folder.File(QStringLiteral("gone.txt")))},
         std::nullopt},
    };
    for (const auto& c : cases) {
        QMimeData data;
        data.setText(QStringLiteral("dragged text"));
        data.setUrls(c.urls);
        EXPECT_EQ(DroppedFile(&data), c.file) << c.name;
    }
    QMimeData text;
    text.setText(QStringLiteral("dragged text"));
    EXPECT_EQ(DroppedFile(&text), std::nullopt);
}

TEST_F(MessageFiles, ALaterStartsFileIsOpenedAndTheWindowComesBack) {
    MessageFile(QStringLiteral("later.txt"), QStringLiteral("from a later start"));
    fm_->showMinimized();
    fm_->OpenFromLaterStart(
        {QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("later.txt")},
        QDir(folder_.Path()).absolutePath());
    EXPECT_EQ(Memo()->Text(), QStringLiteral("from a later start"));
    EXPECT_FALSE(fm_->isMinimized());
    EXPECT_TRUE(fm_->isVisible());

    // A later start without a file changes nothing.
    fm_->OpenFromLaterStart({}, folder_.Path());
    EXPECT_EQ(Memo()->Text(), QStringLiteral("from a later start"));
    EXPECT_TRUE(recorder_.Errors().isEmpty());
}

// Before, a run whose auto-save copy could not be written ended after the
// error boxes and the typing was gone. Now it is kept where it can be, and
// the user hears where; where nothing takes it, the window stays open.
TEST_F(MessageFiles, ClosingWithAFailingAutoSaveKeepsTheMessageElsewhereOrStaysOpen) {
    QTemporaryDir scratch;
    const ScopedEnv state("XDG_STATE_HOME", QFile::encodeName(scratch.path() + "/state"));
    QFile::remove(folder_.File(QStringLiteral("message.txt")));
    folder_.MakeFolder(QStringLiteral("message.txt"));  // the copy cannot be written
    QTest::keyClicks(Memo(), QStringLiteral("typed"));
    recorder_.Clear();

    fm_->close();
    EXPECT_FALSE(fm_->isVisible());
    const QStringList kept = QDir(scratch.path() + "/state/quillora").entryList(QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    const QString keptAs = scratch.path() + "/state/quillora/" + kept.first();
    EXPECT_EQ(ReadMessageFile(keptAs), QStringLiteral("typed"));
    ASSERT_EQ(recorder_.Errors().size(), 1);
    EXPECT_TRUE(recorder_.Errors().first().contains(keptAs));

    // Nowhere to keep it: neither the state folder nor the temporary one.
    fm_->show();
    recorder_.Clear();
    scratch.remove();
    QFile blocker(scratch.path());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folders should be
    blocker.close();
    const ScopedEnv temp("TMPDIR", QFile::encodeName(scratch.path() + "/tmp"));
    fm_->close();
    EXPECT_TRUE(fm_->isVisible());
    ASSERT_EQ(recorder_.Errors().size(), 1);
    EXPECT_TRUE(recorder_.Errors().first().contains(QStringLiteral("The window stays open")))
        << recorder_.Errors().first().toStdString();
    QFile::remove(scratch.path());
}
