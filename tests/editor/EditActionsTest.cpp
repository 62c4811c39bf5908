/*
 * Drives editing actions with real key presses and triggers in a shown window, and checks which
 * widget they act on and which of them are enabled. The fixture's constructor builds the widgets,
 * hands the actions to TEditActions and waits until the window is active. The tests then call
 * Focus to choose a widget, change its text or selection, and read Target(), isEnabled() and the
 * resulting text. The clipboard belongs to the whole application, so the constructor empties it
 * before a test begins.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

#include "editor/EditActions.h"
#include "editor/MessageBuffer.h"

namespace {

// A window with the message buffer, a one-line field and a button, and the
// six standard editing actions working on whichever field has the focus.
class EditActionsFixture : public ::testing::Test {
protected:
    EditActionsFixture() {
        // The layout gives the widgets to window_, which deletes them with itself, so the raw
        // pointers below need no cleanup.
        auto* layout = new QVBoxLayout(&window_);
        memo_ = new TMessageBuffer;
        line_ = new QLineEdit;
        button_ = new QPushButton(QStringLiteral("x"));
        // Like the preview: links can be clicked, text neither edited nor selected.
        view_ = new QTextBrowser;
        view_->setPlainText(QStringLiteral("shown text"));
        view_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        view_->setFocusPolicy(Qt::StrongFocus);
        button_->setFocusPolicy(Qt::StrongFocus);
        bar_ = new QMenuBar;
        bar_->addMenu(QStringLiteral("&Edit"));
        layout->setMenuBar(bar_);
        layout->addWidget(memo_);
        layout->addWidget(line_);
        layout->addWidget(button_);
        layout->addWidget(view_);
        // The list holds the addresses of the members, so the assignment fills the fields
        // themselves and not copies of them.
        for (QAction** a : {&undo_, &redo_, &cut_, &copy_, &paste_, &del_, &all_}) {
            *a = new QAction(&window_);
        }
        // The actions go in by position, undo first and select-all last; swapping two would give
        // one the other's job.
        actions_ = new TEditActions({undo_, redo_, cut_, copy_, paste_, del_, all_}, &window_);
        window_.show();
        window_.activateWindow();
        // Keyboard focus needs an active window; without this wait the first Focus call could come
        // too early.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
        QGuiApplication::clipboard()->clear();
    }

    void Focus(QWidget* w) {
        w->setFocus();
        QCoreApplication::processEvents();
    }

    QWidget window_;
    TMessageBuffer* memo_;
    QLineEdit* line_;
    QPushButton* button_;
    QTextBrowser* view_;
    QMenuBar* bar_;
    QAction* undo_;
    QAction* redo_;
    QAction* cut_;
    QAction* copy_;
    QAction* paste_;
    QAction* del_;
    QAction* all_;
    TEditActions* actions_;
};

}  // namespace

TEST_F(EditActionsFixture, FollowTheFocusedFieldAndEnableOnlyWhatApplies) {
    Focus(memo_);
    EXPECT_EQ(actions_->Target(), memo_);
    EXPECT_FALSE(undo_->isEnabled());
    EXPECT_FALSE(cut_->isEnabled());
    EXPECT_FALSE(copy_->isEnabled());
    EXPECT_FALSE(del_->isEnabled());
    // Disabled because the constructor emptied the clipboard.
    EXPECT_FALSE(paste_->isEnabled());
    EXPECT_TRUE(all_->isEnabled());

    QTest::keyClicks(memo_, QStringLiteral("hello"));
    EXPECT_TRUE(undo_->isEnabled());
    all_->trigger();
    EXPECT_EQ(memo_->SelText(), QStringLiteral("hello"));
    EXPECT_TRUE(cut_->isEnabled());
    EXPECT_TRUE(copy_->isEnabled());
    EXPECT_TRUE(del_->isEnabled());

    copy_->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("hello"));
    // Copying enabled paste without a change of focus.
    EXPECT_TRUE(paste_->isEnabled());

    Focus(line_);  // the other field: nothing selected, nothing to undo
    EXPECT_EQ(actions_->Target(), line_);
    EXPECT_FALSE(copy_->isEnabled());
    EXPECT_FALSE(undo_->isEnabled());
    paste_->trigger();
    EXPECT_EQ(line_->text(), QStringLiteral("hello"));
    // The buffer keeps its single "hello", so the paste went to the focused field alone.
    EXPECT_EQ(memo_->Text(), QStringLiteral("hello"));
    EXPECT_TRUE(undo_->isEnabled());
    // Start 0 and length 2 select "he", which leaves "llo".
    line_->setSelection(0, 2);
    del_->trigger();
    EXPECT_EQ(line_->text(), QStringLiteral("llo"));

    // The clipboard still holds "hello", so it is the read-only state that disables paste here.
    line_->setReadOnly(true);
    line_->selectAll();
    EXPECT_TRUE(copy_->isEnabled());
    EXPECT_FALSE(cut_->isEnabled());
    EXPECT_FALSE(del_->isEnabled());
    EXPECT_FALSE(paste_->isEnabled());

    Focus(button_);  // no text field: nothing applies
    EXPECT_EQ(actions_->Target(), nullptr);
    for (QAction* a : {undo_, redo_, cut_, copy_, paste_, del_, all_}) {
        EXPECT_FALSE(a->isEnabled());
    }
}

TEST_F(EditActionsFixture, CutDeleteAndUndoWorkOnTheMessageBuffer) {
    Focus(memo_);
    QTest::keyClicks(memo_, QStringLiteral("abc def"));
    // Start 4 and length 3 select "def"; the space before it stays.
    memo_->SetSelStart(4);
    memo_->SetSelLength(3);
    cut_->trigger();
    EXPECT_EQ(memo_->Text(), QStringLiteral("abc "));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("def"));
    memo_->SetSelStart(0);
    memo_->SetSelLength(2);
    del_->trigger();
    EXPECT_EQ(memo_->Text(), QStringLiteral("c "));
    // One undo brings back the deleted "ab" but not the "def" that was cut earlier.
    undo_->trigger();
    EXPECT_EQ(memo_->Text(), QStringLiteral("abc "));

    // The focus stays where it is, so paste has to follow the clipboard's own changes.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(paste_->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("z"));
    EXPECT_TRUE(paste_->isEnabled());
}

TEST_F(EditActionsFixture, TheMenuBarTakingTheFocusForTheKeyboardKeepsTheField) {
    Focus(memo_);
    QTest::keyClicks(memo_, QStringLiteral("word"));
    memo_->selectAll();
    Focus(bar_);
    EXPECT_EQ(actions_->Target(), memo_);
    EXPECT_TRUE(cut_->isEnabled());
    cut_->trigger();
    EXPECT_TRUE(memo_->Text().isEmpty());
}

TEST_F(EditActionsFixture, RedoFollowsUndoInEitherKindOfField) {
    for (QWidget* field : {static_cast<QWidget*>(memo_), static_cast<QWidget*>(line_)}) {
        Focus(field);
        QTest::keyClicks(field, QStringLiteral("abc"));
        EXPECT_FALSE(redo_->isEnabled());
        undo_->trigger();
        ASSERT_TRUE(redo_->isEnabled());
        redo_->trigger();
        EXPECT_FALSE(redo_->isEnabled());
    }
    EXPECT_EQ(memo_->Text(), QStringLiteral("abc"));
    EXPECT_EQ(line_->text(), QStringLiteral("abc"));
}

TEST_F(EditActionsFixture, AViewWhoseTextCannotBeSelectedIsNoTextField) {
    Focus(view_);
    // Makes sure the view really has the focus, so that the null target below comes from its
    // flags.
    ASSERT_EQ(QApplication::focusWidget(), view_);
    EXPECT_EQ(actions_->Target(), nullptr);
    EXPECT_FALSE(all_->isEnabled());
    EXPECT_FALSE(copy_->isEnabled());
    all_->trigger();
    EXPECT_FALSE(view_->textCursor().hasSelection());

    view_->setTextInteractionFlags(Qt::TextSelectableByMouse);  // a read-only text field
    // Changing the flags moves no focus; going to the line and back lets the view be judged anew.
    Focus(line_);
    Focus(view_);
    EXPECT_EQ(actions_->Target(), view_);
    all_->trigger();
    EXPECT_TRUE(view_->textCursor().hasSelection());
}
