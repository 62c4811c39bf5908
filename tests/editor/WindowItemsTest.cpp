#include <cmath>

#include <QDockWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTextBrowser>

#include "editor/HelpWindows.h"
#include "editor/PreviewShare.h"
#include "markup/Frm_Html.h"
#include "tests/editor/MainWindowFixture.h"

namespace {

// The View, Options and Help items the window carries out itself, and the
// preview that follows the writing.
class WindowItems : public MainWindowFixture {
protected:
    QScrollBar* PreviewScroll() const {
        return fm_->FrmPreview()->findChild<QTextBrowser*>()->verticalScrollBar();
    }
    void LongMessage() const {
        QString text;
        for (int i = 0; i < 200; ++i) {
            text += QStringLiteral("line %1\n").arg(i);
        }
        Memo()->SetText(text);
    }
    void TypeAt(QTextCursor::MoveOperation where) const {
        Memo()->moveCursor(where);
        QTest::keyClicks(Memo(), QStringLiteral("x"));
    }
    // Closes the window, which keeps its settings, and opens it again.
    void Restart() {
        fm_.reset();
        dm_.reset();
        Start();
    }
    QDockWidget* Preview() const { return Find<QDockWidget>("pnl_Preview"); }
    int EditorAndPreview() const { return Preview()->height() + Memo()->parentWidget()->height(); }
};

}  // namespace

TEST_F(WindowItems, ThePreviewScrollsJustEnoughToShowAnEditOutsideItsView) {
    LongMessage();
    QScrollBar* scroll = PreviewScroll();
    ASSERT_GT(scroll->maximum(), 100);
    scroll->setValue(0);
    TypeAt(QTextCursor::End);
    EXPECT_EQ(scroll->value(), scroll->maximum());
    TypeAt(QTextCursor::Start);
    EXPECT_EQ(scroll->value(), 0);

    // Below the view by a little, the view moves by about as much, not a page.
    scroll->setValue(0);
    const int page = scroll->pageStep();
    const int total = scroll->maximum() + page;
    QTextCursor caret = Memo()->textCursor();
    caret.setPosition(Memo()->document()->characterCount() * (page + page / 4) / total);
    Memo()->setTextCursor(caret);
    QTest::keyClicks(Memo(), QStringLiteral("y"));
    EXPECT_GT(scroll->value(), 0);
    EXPECT_LT(scroll->value(), page / 2);

    // Off, the view stays where it is, and it stays off after a restart.
    Item("mnu_View_FollowEditing")->trigger();
    scroll->setValue(0);
    TypeAt(QTextCursor::End);
    EXPECT_EQ(scroll->value(), 0);
    Restart();
    EXPECT_FALSE(Item("mnu_View_FollowEditing")->isChecked());
}

// A window grown gives the preview its share of the room, not just the
// editor; a share the user set by dragging lasts between runs.
TEST_F(WindowItems, PreviewAndEditorShareTheHeightInProportion) {
    const double share = fm_->PreviewShare().Share();
    ASSERT_GT(share, 0.1);
    const int before = Preview()->height();
    fm_->resize(fm_->width(), fm_->height() + 400);
    QCoreApplication::processEvents();
    EXPECT_EVENTUALLY(Preview()->height() > before + 100);
    EXPECT_NEAR(double(Preview()->height()) / EditorAndPreview(), share, 0.02);

    const auto near = [this](double expected) {
        return std::abs(double(Preview()->height()) / EditorAndPreview() - expected) < 0.02;
    };
    fm_->PreviewShare().SetShare(0.6);
    EXPECT_EVENTUALLY(near(0.6));
    Restart();
    EXPECT_NEAR(fm_->PreviewShare().Share(), 0.6, 0.01);
    EXPECT_EVENTUALLY(near(0.6));
}

TEST_F(WindowItems, F11TogglesFullScreenAndBackToTheStateBefore) {
    QTest::keyClick(Memo(), Qt::Key_F11);
    EXPECT_TRUE(fm_->windowState().testFlag(Qt::WindowFullScreen));
    EXPECT_TRUE(Item("mnu_View_FullScreen")->isChecked());
    QTest::keyClick(Memo(), Qt::Key_F11);
    EXPECT_FALSE(fm_->windowState().testFlag(Qt::WindowFullScreen));
    EXPECT_FALSE(fm_->windowState().testFlag(Qt::WindowMaximized));

    fm_->showMaximized();
    Item("mnu_View_FullScreen")->trigger();
    Item("mnu_View_FullScreen")->trigger();
    EXPECT_TRUE(fm_->windowState().testFlag(Qt::WindowMaximized));
}

// Without Minimise to Tray the window keeps its task bar entry; the choice lasts.
TEST_F(WindowItems, MinimiseToTrayCanBeTurnedOff) {
    fm_->SetTrayAvailability([] { return true; });
    QAction* item = Item("mnu_Opt_MinimizeToTray");
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    fm_->showMinimized();
    QCoreApplication::processEvents();
    QTest::qWait(20);
    EXPECT_TRUE(fm_->isVisible());
    EXPECT_FALSE(fm_->TrayIcon()->isVisible());
    fm_->showNormal();
    Restart();
    EXPECT_FALSE(Item("mnu_Opt_MinimizeToTray")->isChecked());
}

TEST_F(WindowItems, KeyboardShortcutsListsEveryCommandWithItsKeys) {
    Item("mnu_Help_Shortcuts")->trigger();
    QWidget* window = fm_->HelpWindows().ShortcutsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    auto* table = window->findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    QMap<QString, QString> keys;
    for (int row = 0; row < table->rowCount(); ++row) {
        keys.insert(table->item(row, 0)->text(), table->item(row, 1)->text());
    }
    EXPECT_EQ(keys.value(QStringLiteral("Bold")), QStringLiteral("Ctrl+B"));
    EXPECT_EQ(keys.value(QStringLiteral("Redo")), QStringLiteral("Ctrl+Shift+Z, Ctrl+Y"));
    EXPECT_EQ(keys.value(QStringLiteral("Full Screen")), QStringLiteral("F11"));
    EXPECT_EQ(keys.value(QStringLiteral("Next Pane")), QStringLiteral("F6, Ctrl+Tab"));
    EXPECT_FALSE(keys.contains(QStringLiteral("Small")));  // no keys, not listed
}

// The welcome text comes back beside the message, which stays as it was.
TEST_F(WindowItems, WelcomeTextShowsTheReadMeWithoutTouchingTheMessage) {
    Memo()->SetText(QStringLiteral("my message"));
    Item("mnu_Help_Welcome")->trigger();
    QWidget* window = fm_->HelpWindows().WelcomeWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    const QString shown = window->findChild<QPlainTextEdit*>()->toPlainText();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(
        QString::fromUtf8(folder_.Read(QStringLiteral("ReadMe.txt"))).contains(shown.left(40)))
        << shown.left(40).toStdString();
    EXPECT_EQ(Memo()->Text(), QStringLiteral("my message"));

    // Without the file the user is told so and nothing else changes.
    window->close();
    ASSERT_TRUE(QFile::remove(folder_.File(QStringLiteral("ReadMe.txt"))));
    Item("mnu_Help_Welcome")->trigger();
    ASSERT_EQ(recorder_.Errors().size(), 1);
    EXPECT_TRUE(recorder_.Errors().first().startsWith(QStringLiteral("Cannot open file")));
    EXPECT_EQ(Memo()->Text(), QStringLiteral("my message"));
}
