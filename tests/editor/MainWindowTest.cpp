/*
 * Drives the main window with key presses, clicks and menu actions, and checks what the user would
 * see of it: layout, editor text, preview, auto-save file, notices and tray icon. The fixture
 * starts a data module and a window over a temporary program folder before each test. An edit is
 * followed from the editor to the auto-save file and the preview, while reported errors gather in
 * the recorder. Tests about a later start destroy the window before the data module it was built
 * on, change the folder, and start again. Answers to dialogs have to be set before the command
 * that asks for them runs.
 */
#include <functional>

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>

#include "editor/ColorButton.h"
#include "editor/MenuBar.h"
#include "editor/NoticeBar.h"
#include "markup/Frm_Html.h"
#include "tests/editor/MainWindowFixture.h"

namespace {

using MainWindow = MainWindowFixture;

// Passing true keeps the fixture from writing the settings file, and its absence makes the start a
// first one.
class FirstStart : public MainWindowFixture {
protected:
    FirstStart() : MainWindowFixture(true) {}
};

class NoReadMe : public MainWindowFixture {
protected:
    // The file has to go in the constructor: SetUp opens the window right after it, and by then
    // the start has already looked for the text. The folder is a member of the base class, so it
    // is already filled here.
    NoReadMe() : MainWindowFixture(true) {
        QFile::remove(folder_.File(QStringLiteral("ReadMe.txt")));
    }
};

// Hovers the pointer over an item of an open menu; a menu takes the pointer
// as moved only once it has gone some way from where the menu opened.
void HoverMenuItem(QMenu* menu, QAction* item) {
    const QPoint target = menu->actionGeometry(item).center();
    // Nine moves from 32 pixels right of the centre, 4 pixels at a time, so the last one lands
    // exactly on the item.
    for (int step = 8; step >= 0; --step) {
        const QPoint at = target + QPoint(step * 4, 0);
        QMouseEvent move(QEvent::MouseMove, at, menu->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(menu, &move);
    }
    QCoreApplication::processEvents();
}

}  // namespace

// Pins the layout of a start with no saved settings: sizes, fonts, the area of each toolbar and
// dock, and the nesting of the editor and the preview in an inner main window.
TEST_F(MainWindow, LaysOutMenuToolbarsPanelsAndStatusBar) {
    EXPECT_EQ(fm_->windowTitle(), QStringLiteral("Korvane Quillora"));
    EXPECT_EQ(fm_->size(), QSize(650, 500));
    EXPECT_EQ(fm_->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(fm_->font().pixelSize(), 11);
    EXPECT_EQ(Find<QMenuBar>("tbar_Menu")->font(), fm_->font());
    EXPECT_EQ(Memo()->font().family(), QStringLiteral("Verdana"));
    EXPECT_EQ(Memo()->font().pixelSize(), 13);
    // A Format command the catalogue gives no tag is shown disabled.
    QWidget* striked =
        Find<QToolBar>("tbar_Format")->widgetForAction(dm_->Action(TActionId::FmtStriked));
    // The toolbar gives null for an action it does not hold, so this also proves that the command
    // is on the bar.
    ASSERT_NE(striked, nullptr);
    EXPECT_FALSE(striked->isEnabled());
    EXPECT_EQ(fm_->menuBar(), Find<QMenuBar>("tbar_Menu"));
    for (const char* name : {"tbar_Files", "tbar_Editor", "tbar_Specials"}) {
        EXPECT_EQ(fm_->toolBarArea(Find<QToolBar>(name)), Qt::TopToolBarArea) << name;
    }
    for (const char* name : {"tbar_Format", "tbar_Insert"}) {
        EXPECT_EQ(fm_->toolBarArea(Find<QToolBar>(name)), Qt::BottomToolBarArea) << name;
    }
    // The preview is docked above the editor, inside the band between the side docks.
    auto* back = Find<QMainWindow>("pnl_Back");
    auto* preview = Find<QDockWidget>("pnl_Preview");
    EXPECT_EQ(fm_->centralWidget(), back);
    // The editor fills the middle, with the find bar (hidden) under it.
    EXPECT_EQ(back->centralWidget(), Find<QWidget>("pnl_Editor"));
    EXPECT_EQ(Memo()->parentWidget(), back->centralWidget());
    auto* findBar = Find<QWidget>("pnl_Find");
    EXPECT_EQ(findBar->parentWidget(), back->centralWidget());
    // isHidden asks about the bar's own state, where isVisible would also be false because of a
    // hidden parent.
    EXPECT_TRUE(findBar->isHidden());
    EXPECT_EQ(back->dockWidgetArea(preview), Qt::TopDockWidgetArea);
    EXPECT_EQ(preview->allowedAreas(), Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    EXPECT_TRUE(preview->isVisible());
    // Both rectangles are in the coordinates of the inner window, so they can be compared
    // directly.
    EXPECT_LT(preview->geometry().bottom(), back->centralWidget()->geometry().top());
    auto* table = Find<QDockWidget>("pnl_Table");
    auto* smiles = Find<QDockWidget>("pnl_Smiles");
    EXPECT_EQ(fm_->dockWidgetArea(table), Qt::LeftDockWidgetArea);
    EXPECT_EQ(fm_->dockWidgetArea(smiles), Qt::RightDockWidgetArea);
    EXPECT_FALSE(table->isVisible());
    EXPECT_FALSE(smiles->isVisible());
    EXPECT_EQ(smiles->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    // Hiding and showing the status bar puts it back at the very bottom.
    QStatusBar* status = fm_->statusBar();
    Item("vis_StatusBar")->trigger();
    EXPECT_FALSE(status->isVisible());
    EXPECT_FALSE(Item("vis_StatusBar")->isChecked());
    Item("vis_StatusBar")->trigger();
    // The layout is done again only when events are processed; without this the geometry read
    // below could be the old one.
    QCoreApplication::processEvents();
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->geometry().bottom(), fm_->rect().bottom());
    // The bottom toolbars must stay above the status bar, which could otherwise come back between
    // them and the editor.
    EXPECT_GT(status->geometry().top(), Find<QToolBar>("tbar_Format")->geometry().bottom());
}

// Checks the order of the menu bar from left to right: the plain menus, then the buttons, then
// Help at the far right, all on one line.
TEST_F(MainWindow, MenuBarHoldsTheMenusTheButtonsAndHelpAtTheRightEdge) {
    auto* bar = Find<TMenuBar>("tbar_Menu");
    QStringList titles;
    for (QAction* item : bar->actions()) {
        // An item can have a menu and still be drawn by a widget of its own, as a button is; only
        // items without such a widget count as menu titles.
        if (item->isVisible() && item->menu() != nullptr && bar->SlotWidget(item) == nullptr) {
            titles.append(item->text());
        }
    }
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "F&ormat", "&Insert", "&Specials",
                                   "O&ptions", "&Help"}));
    QAction* options = Find<QMenu>("mnu_Options")->menuAction();
    QAction* help = Find<QMenu>("mnu_Help")->menuAction();
    const QRect helpRect = bar->ItemRect(help);
    // Allows a margin of up to 12 pixels: on a bar 650 wide, Help has to end at 638 or beyond.
    EXPECT_GE(helpRect.right(), bar->width() - 12);
    EXPECT_EQ(bar->LineCount(), 1);  // all on one line at the first start's width
    EXPECT_EQ(helpRect.top(), bar->ItemRect(options).top());

    // Colour button, "Smiles Panel", "List" and "Table" sit in order between,
    // the three with their captions.
    int left = bar->ItemRect(options).right();
    const QWidget* order[] = {fm_->ColorButton(), bar->SlotWidget(Item("slot_Smiles")),
                              bar->SlotWidget(Item("slot_List")), fm_->TableButton()};
    for (const QWidget* w : order) {
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        // Comparing each left edge with the right edge of the one before catches a wrong order and
        // an overlap alike.
        EXPECT_GT(w->geometry().left(), left);
        left = w->geometry().right();
    }
    EXPECT_LT(left, helpRect.left());
    for (const char* slot : {"slot_Smiles", "slot_List"}) {
        auto* button = qobject_cast<QToolButton*>(bar->SlotWidget(Item(slot)));
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon) << slot;
    }
    EXPECT_EQ(fm_->TableButton()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
}

// Narrows the window until the menu bar needs more than one line, then checks that no item is
// lost, covered or out of place, and that the bar returns to one line when there is room again.
TEST_F(MainWindow, ANarrowMenuBarWrapsItsItemsAndKeepsEveryOneInReach) {
    auto* bar = Find<TMenuBar>("tbar_Menu");
    fm_->resize(420, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->width(), 420);
    EXPECT_GT(bar->LineCount(), 1);
    // The height has to follow from the width, or the lower lines would be cut off or leave a gap
    // above the toolbars.
    EXPECT_EQ(bar->height(), bar->heightForWidth(bar->width()));
    EXPECT_GE(Find<QToolBar>("tbar_Files")->geometry().top(), bar->geometry().bottom());

    // Every item on the bar, none behind an extension button, none on another.
    QList<QRect> taken;
    for (QAction* item : bar->actions()) {
        // Separators and hidden items have no place of their own to check.
        if (!item->isVisible() || item->isSeparator()) {
            continue;
        }
        const QRect rect = bar->ItemRect(item);
        SCOPED_TRACE(item->objectName().toStdString() + " " + item->text().toStdString());
        ASSERT_TRUE(rect.isValid());
        EXPECT_TRUE(bar->rect().contains(rect));
        // Each rectangle is compared with those accepted before it, so every pair of items is
        // checked once.
        for (const QRect& other : std::as_const(taken)) {
            EXPECT_FALSE(rect.intersects(other));
        }
        taken.append(rect);
        if (QWidget* slot = bar->SlotWidget(item)) {
            EXPECT_TRUE(slot->isVisible());
            EXPECT_TRUE(rect.contains(slot->geometry()));
            EXPECT_EQ(slot->geometry().left(), rect.left());
        }
    }
    // This is the name Qt gives its own button for items that do not fit. The button may not exist
    // at all, which is as good as hidden.
    const QWidget* extension = bar->findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button"));
    EXPECT_TRUE(extension == nullptr || !extension->isVisible());
    QAction* help = Find<QMenu>("mnu_Help")->menuAction();
    EXPECT_GT(bar->ItemRect(help).top(), 0);  // on a later line, at its right edge
    EXPECT_GE(bar->ItemRect(help).right(), bar->width() - 12);

    // A click on an item of the second line opens its menu right under it.
    auto* menu = Find<QMenu>("mnu_Help");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->ItemRect(help).center());
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
    // The bottom of a QRect is its last row of pixels, hence the 1: an item with top 20 and height
    // 20 has its bottom at 39, and the menu starts at 40.
    EXPECT_EQ(menu->geometry().top(), bar->mapToGlobal(bar->ItemRect(help).bottomLeft()).y() + 1);
    QTest::keyClick(menu, Qt::Key_Escape);
    // The first Escape closed the menu; this one takes the bar itself out of keyboard use, so that
    // it does not keep a current item.
    QTest::keyClick(bar, Qt::Key_Escape);

    // Wide again: one line.
    fm_->resize(650, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->LineCount(), 1);
}

// Opens menus by their access keys from the editor, moves between them with an arrow key, and
// presses a button on the bar in the same way.
TEST_F(MainWindow, MenuBarWorksFromTheKeyboard) {
    auto* help = Find<QMenu>("mnu_Help");
    QTest::keyClick(Memo(), Qt::Key_H, Qt::AltModifier);  // the right-aligned menu too
    EXPECT_TRUE(help->isVisible());
    QTest::keyClick(help, Qt::Key_Escape);
    // Closing the menu leaves the bar in keyboard use, so a second Escape is sent to the bar
    // before the editor gets the focus back.
    QTest::keyClick(fm_->menuBar(), Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
    Memo()->setFocus();

    auto* file = Find<QMenu>("mnu_File");
    QTest::keyClick(Memo(), Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(file->isVisible());
    // The Right key closes File and opens its neighbour Edit without a further key press.
    QTest::keyClick(file, Qt::Key_Right);
    EXPECT_FALSE(file->isVisible());
    auto* edit = Find<QMenu>("mnu_Edit");
    EXPECT_TRUE(edit->isVisible());
    QTest::keyClick(edit, Qt::Key_Escape);
    QTest::keyClick(fm_->menuBar(), Qt::Key_Escape);
    Memo()->setFocus();

    // The access key of a button on the bar presses it.
    QTest::keyClick(Memo(), Qt::Key_M, Qt::AltModifier);
    // Waited for instead of checked at once, as the panel may open only after some events.
    EXPECT_EVENTUALLY(Find<QDockWidget>("pnl_Smiles")->isVisible());
}

TEST_F(MainWindow, TheColourPaletteIsReachableFromTheKeyboard) {
    // With its access key, and from the menu to its left with the arrow key;
    // a colour picked there colours the selection.
    QMenu* palette = fm_->ColorButton()->menu();
    QTest::keyClick(Memo(), Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([palette] { return palette->isVisible(); }));
    QTest::keyClick(palette, Qt::Key_Escape);
    QTest::keyClick(fm_->menuBar(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([palette] { return !palette->isVisible(); }));

    Memo()->setFocus();
    QTest::keyClicks(Memo(), QStringLiteral("x"));
    // Selects the one letter typed, so the colour picked below has a text to wrap.
    Memo()->SetSelStart(0);
    Memo()->SetSelLength(1);
    auto* options = Find<QMenu>("mnu_Options");
    QTest::keyClick(Memo(), Qt::Key_P, Qt::AltModifier);
    ASSERT_TRUE(options->isVisible());
    // Options is the last menu before the colour button, so one step to the right has to reach the
    // palette.
    QTest::keyClick(options, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([palette] { return palette->isVisible(); }));
    EXPECT_FALSE(options->isVisible());
    // Under the colour button, as the menus are under their titles.
    EXPECT_EQ(palette->geometry().topLeft(),
              fm_->ColorButton()->mapToGlobal(QPoint(0, fm_->ColorButton()->height())));
    QTest::keyClick(palette, Qt::Key_Return);  // the first colour
    EXPECT_EQ(Memo()->Text(), QStringLiteral("[color=Aqua]x[/color]"));
}

// A key press has to reach both outputs of an edit, the auto-save file and the preview, before the
// next line of the test runs: a short message is handled at once, without waiting.
TEST_F(MainWindow, TypingRefreshesThePreviewAndTheAutoSaveFile) {
    QTest::keyClicks(Memo(), QStringLiteral("Hello"));
    EXPECT_EQ(AutoSaved(), Utf16File(QStringLiteral("Hello")));
    EXPECT_TRUE(fm_->PreviewDocument().contains(QStringLiteral("Hello")));
    QTest::keyClick(Memo(), Qt::Key_Return);
    QTest::keyClicks(Memo(), QStringLiteral("x"));
    // Return adds CR and LF to the text, and the file holds them as they are, each as one UTF-16
    // unit.
    EXPECT_EQ(AutoSaved(), Utf16File(QStringLiteral("Hello\r\nx")));
    EXPECT_TRUE(recorder_.Errors().isEmpty());

    // With AutoSave off the file stays as it is; the preview still follows.
    Item("mnu_Opt_AutoSave")->trigger();
    // The file still ends in x while the preview shows xyz, which proves that the two do not
    // depend on each other.
    QTest::keyClicks(Memo(), QStringLiteral("yz"));
    EXPECT_EQ(AutoSaved(), Utf16File(QStringLiteral("Hello\r\nx")));
    EXPECT_TRUE(fm_->PreviewDocument().contains(QStringLiteral("xyz")));
}

// Each edit gives the preview a new document, which by itself would send the view back to the top;
// the position has to be carried over.
TEST_F(MainWindow, ThePreviewKeepsItsScrollPosition) {
    QString text;
    for (int i = 0; i < 200; ++i) {
        text += QStringLiteral("line %1\n").arg(i);
    }
    Memo()->SetText(text);
    // The edit is in the part of the page in view.
    QTextCursor caret = Memo()->textCursor();
    caret.setPosition(Memo()->document()->characterCount() / 2);
    Memo()->setTextCursor(caret);
    QScrollBar* scroll = fm_->FrmPreview()->findChild<QTextBrowser*>()->verticalScrollBar();
    // Without a real scroll range the middle would be at or near 0, and the check below would pass
    // even if the position were lost.
    ASSERT_GT(scroll->maximum(), 100);
    const int middle = scroll->maximum() / 2;
    scroll->setValue(middle);
    QTest::keyClicks(Memo(), QStringLiteral("a"));
    EXPECT_EQ(scroll->value(), middle);

    // A much shorter message leaves the preview at the end of the new document.
    Memo()->SetText(QStringLiteral("short"));
    // The old position lies beyond the new range and has to be cut down to its end.
    EXPECT_EQ(scroll->value(), scroll->maximum());
}

// SetUp has already started the program once, so the test ends that run, leaves a message file
// behind and starts anew.
TEST_F(MainWindow, ALaterStartOpensWithThePreviousMessageReadyToGoOn) {
    fm_.reset();
    dm_.reset();
    // The text holds a character beyond U+FFFF, which takes two UTF-16 units, and a CR LF line
    // end; both must come through the file unchanged.
    const QString previous = QStringLiteral("last run \U0001F600\r\nsecond line");
    folder_.Write(QStringLiteral("message.txt"), Utf16File(previous));
    // With false the fixture leaves the focus alone, so the focus check below tells where the
    // window put it.
    Start(false);
    EXPECT_EQ(Memo()->Text(), previous);
    EXPECT_EQ(AutoSaved(), Utf16File(previous));  // not written again by the start
    EXPECT_TRUE(fm_->PreviewDocument().contains(QStringLiteral("second line")));
    EXPECT_TRUE(recorder_.Errors().isEmpty());

    // The caret is in the editor at the end; what is typed adds to the message.
    EXPECT_EQ(QApplication::focusWidget(), Memo());
    QTest::keyClicks(Memo(), QStringLiteral("!"));
    EXPECT_EQ(AutoSaved(), Utf16File(previous + u'!'));
    // The restored text is where the history starts; New is one undoable step.
    QTest::keyClick(Memo(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(Memo()->Text().isEmpty());
    QTest::keyClick(Memo(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Memo()->Text(), previous + u'!');
    QTest::keyClick(Memo(), Qt::Key_Z, Qt::ControlModifier);
    // The steps go back in order: the first undo brought back the text New had cleared, with its
    // mark, and this one takes the typed mark away. Nothing is left then, since loading the
    // message is not a step.
    EXPECT_EQ(Memo()->Text(), previous);
    EXPECT_FALSE(Memo()->document()->isUndoAvailable());
}

// Starts again with a settings file but no message file, and expects an empty editor that is ready
// for typing.
TEST_F(MainWindow, WithoutAPreviousMessageTheEditorStartsEmptyAndFocused) {
    fm_.reset();
    dm_.reset();
    Start(false);
    EXPECT_TRUE(Memo()->Text().isEmpty());
    // Merely starting must not create the file; it comes with the first change.
    EXPECT_FALSE(QFile::exists(folder_.File(QStringLiteral("message.txt"))));
    // Typing goes to the editor, not to a menu, and its actions work on it.
    EXPECT_EQ(QApplication::focusWidget(), Memo());
    // The keys go to whichever widget has the focus, not straight to the editor, so a wrong focus
    // would show as missing text.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("hello"));
    EXPECT_EQ(Memo()->Text(), QStringLiteral("hello"));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(dm_->Action(TActionId::EditSelectAll)->isEnabled());
    // Undo being enabled after the typing shows that the actions are connected to this editor.
    EXPECT_TRUE(dm_->Action(TActionId::EditUndo)->isEnabled());
}

// The ReadMe appears only where a first start finds no earlier message, and it is previewed like
// any other text.
TEST_F(FirstStart, ShowsTheReadMeWhereNoMessageWasLeft) {
    EXPECT_TRUE(Memo()->Text().startsWith(QStringLiteral("[center][b]Welcome")));
    EXPECT_EQ(QApplication::focusWidget(), Memo());
    EXPECT_TRUE(fm_->PreviewDocument().contains(QStringLiteral("Welcome")));
    EXPECT_TRUE(recorder_.Errors().isEmpty());
    // An empty message left behind is no message either.
    fm_.reset();
    dm_.reset();
    // Removed again before the second start, in case the first run left a settings file, so that
    // this is a first start too.
    QFile::remove(folder_.File(QStringLiteral("quillora.ini")));
    // The file holds only the UTF-16 byte-order mark, so it exists but its text is empty.
    folder_.Write(QStringLiteral("message.txt"), "\xFF\xFE");
    Start(false);
    EXPECT_TRUE(Memo()->Text().startsWith(QStringLiteral("[center][b]Welcome")));
}

// The missing file is reported once, at the start, and the editor works as usual afterwards.
TEST_F(NoReadMe, ReportsTheMissingReadMeAndStartsEmpty) {
    // The list must not be empty when first() is called below, so a wrong count ends the test
    // here.
    ASSERT_EQ(recorder_.Errors().size(), 1);
    EXPECT_TRUE(recorder_.Errors().first().startsWith(QStringLiteral("Cannot open file \"") +
                                                      folder_.File(QStringLiteral("ReadMe.txt"))));
    EXPECT_TRUE(Memo()->Text().isEmpty());
    QTest::keyClicks(Memo(), QStringLiteral("a"));
    EXPECT_EQ(AutoSaved(), Utf16File(QStringLiteral("a")));
}

// A failing auto-save never puts up a box: one raised by a keystroke took the
// keys typed after it, and a space closed it unread. The notice above the
// editor stays until a write succeeds.
TEST_F(MainWindow, AFailingAutoSaveIsShownAboveTheEditorAndTheTypingGoesOn) {
    // A folder of the same name stands where the file should go, so every attempt to create the
    // file fails.
    folder_.MakeFolder(QStringLiteral("message.txt"));
    // The text holds a space because that key would have closed a box, and the letter after it
    // shows that typing went on.
    QTest::keyClicks(Memo(), QStringLiteral("ab c"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder_.Errors().isEmpty()) << recorder_.Errors().join(u'\n').toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Memo()->Text(), QStringLiteral("ab c"));
    EXPECT_EQ(QApplication::focusWidget(), Memo());
    EXPECT_TRUE(fm_->NoticeBar()->isVisible());
    const QString reason = QStringLiteral("Cannot create file \"%1\"")
                               .arg(folder_.File(QStringLiteral("message.txt")));
    // The notice has to carry the reason with the full path, not only say that saving failed.
    EXPECT_TRUE(fm_->NoticeBar()->Text().contains(reason))
        << fm_->NoticeBar()->Text().toStdString();
    EXPECT_TRUE(
        fm_->NoticeBar()->Text().startsWith(QStringLiteral("The message could not be auto-saved")));
    EXPECT_TRUE(fm_->PreviewDocument().contains(QStringLiteral("ab c")));
    EXPECT_EQ(fm_->AutoSaveStateLabel()->text(), QStringLiteral("AutoSave failed"));
    EXPECT_TRUE(fm_->AutoSaveStateLabel()->toolTip().startsWith(reason));

    // With the folder gone the name is free again, and the next key can write the file.
    QDir(folder_.Path()).rmdir(QStringLiteral("message.txt"));
    QTest::keyClicks(Memo(), QStringLiteral("d"));
    // Saving writes the whole text, so the letters typed during the failure are in the file as
    // well.
    EXPECT_EQ(AutoSaved(), Utf16File(QStringLiteral("ab cd")));
    EXPECT_EQ(fm_->AutoSaveStateLabel()->text(), QStringLiteral("AutoSave on"));
    EXPECT_FALSE(fm_->NoticeBar()->isVisible());
    EXPECT_TRUE(recorder_.Errors().isEmpty());
}

// A missing template fails every preview build; the typing goes on, told of
// by the notice above the editor and a notice where the page was, never by a box.
TEST_F(MainWindow, AMissingTemplateIsShownWithoutABoxAndTheTypingGoesOn) {
    const QString templateFile = folder_.File(QStringLiteral("preview/Korvane.html"));
    // The contents are kept so that the template can be put back further down.
    const QByteArray shipped = folder_.Read(QStringLiteral("preview/Korvane.html"));
    ASSERT_TRUE(QFile::remove(templateFile));
    QTest::keyClicks(Memo(), QStringLiteral("ab"));
    QCoreApplication::processEvents();
    // Typed in two parts with events handled in between: a box raised by the first part would take
    // these keys.
    QTest::keyClicks(Memo(), QStringLiteral("cd"));
    QCoreApplication::processEvents();

    EXPECT_EQ(Memo()->Text(), QStringLiteral("abcd"));
    EXPECT_EQ(AutoSaved(), Utf16File(QStringLiteral("abcd")));
    EXPECT_TRUE(recorder_.Errors().isEmpty()) << recorder_.Errors().join(u'\n').toStdString();
    const QString reason = QStringLiteral("Cannot open file \"%1\". ").arg(templateFile);
    EXPECT_EQ(fm_->PreviewStateLabel()->text(), QStringLiteral("Preview failed"));
    EXPECT_TRUE(fm_->PreviewStateLabel()->toolTip().startsWith(reason));
    EXPECT_TRUE(fm_->NoticeBar()->isVisible());
    EXPECT_TRUE(fm_->NoticeBar()->Text().contains(reason));
    EXPECT_TRUE(fm_->PreviewDocument().contains(QStringLiteral("The preview cannot be shown.")));
    // The page that failed must not leave the message half shown under the notice.
    EXPECT_FALSE(fm_->PreviewDocument().contains(QStringLiteral("abcd")));

    // Back in place, the next key brings the page back and the notices go.
    folder_.Write(QStringLiteral("preview/Korvane.html"), shipped);
    QTest::keyClicks(Memo(), QStringLiteral("e"));
    EXPECT_TRUE(fm_->PreviewDocument().contains(QStringLiteral("abcde")));
    EXPECT_TRUE(fm_->PreviewStateLabel()->text().isEmpty());
    EXPECT_FALSE(fm_->NoticeBar()->isVisible());
    // Fails a second time after a success, to prove that the notice comes back and is not shown
    // only once.
    ASSERT_TRUE(QFile::remove(templateFile));
    QTest::keyClicks(Memo(), QStringLiteral("f"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(fm_->NoticeBar()->isVisible());
    EXPECT_EQ(Memo()->Text(), QStringLiteral("abcdef"));
    EXPECT_TRUE(recorder_.Errors().isEmpty());
}

// A template missing at the start: the window comes up all the same, says so
// above the editor, and the typing goes on.
TEST_F(MainWindow, ThePreviewCanFailFromTheStart) {
    fm_.reset();
    dm_.reset();
    // Removed between the two runs, so that the very first preview of the new window fails.
    ASSERT_TRUE(QFile::remove(folder_.File(QStringLiteral("preview/Korvane.html"))));
    Start();
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder_.Errors().isEmpty());
    EXPECT_EQ(fm_->PreviewStateLabel()->text(), QStringLiteral("Preview failed"));
    EXPECT_TRUE(fm_->NoticeBar()->isVisible());
    QTest::keyClicks(Memo(), QStringLiteral("x"));
    QCoreApplication::processEvents();
    EXPECT_EQ(Memo()->Text(), QStringLiteral("x"));
}

// Ctrl+B without tags does nothing, as documented; the user is told why once,
// instead of finding the command silently dead.
TEST_F(MainWindow, WithoutTagsTheStatusBarSaysSoAndTheEditorWorks) {
    EXPECT_TRUE(fm_->AutoHintLabel()->text().isEmpty());  // the shipped catalogue has tags
    const QString catalogue = folder_.File(QStringLiteral("tags/Korvane.ini"));
    const QString notice =
        QStringLiteral("Formatting commands insert nothing: no tags in \"%1\".").arg(catalogue);
    // Two ways to have no tags: the empty string stands for a catalogue that is not there at all,
    // and the other one has the command with an empty value next to an abbreviation.
    for (const char* contents : {"", "[ACTIONS]\nact_Fmt_Bold=\n[ABBREVIATIONS]\nb=b\n"}) {
        fm_.reset();
        dm_.reset();
        QFile::remove(catalogue);
        // For the empty string no file is written, so this pass starts with the catalogue missing.
        if (*contents != '\0') {
            folder_.Write(QStringLiteral("tags/Korvane.ini"), contents);
        }
        Start();
        EXPECT_EQ(fm_->AutoHintLabel()->text(), notice) << contents;
        Memo()->SetText(QStringLiteral("word"));
        // Selects the whole word, so Ctrl+B would visibly change the text if it inserted anything.
        Memo()->SetSelStart(0);
        Memo()->SetSelLength(4);
        QTest::keyClick(Memo(), Qt::Key_B, Qt::ControlModifier);
        EXPECT_EQ(Memo()->Text(), QStringLiteral("word")) << contents;
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder_.Errors().isEmpty());
}

// Follows the text, the selection and the caret through Ctrl+B and Ctrl+I, first with the
// selection kept, then without, and at last with short tags.
TEST_F(MainWindow, CtrlBWrapsTheSelectionOrPlacesAnEmptyPair) {
    QTest::keyClicks(Memo(), QStringLiteral("a word"));
    // Offset 2 and length 4 pick out "word" from "a word".
    Memo()->SetSelStart(2);
    Memo()->SetSelLength(4);
    QTest::keyClick(Memo(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(Memo()->Text(), QStringLiteral("a [b]word[/b]"));
    // The selection stays on the word and does not take in the tags, so the next command wraps the
    // word inside them.
    EXPECT_EQ(Memo()->SelText(), QStringLiteral("word"));
    EXPECT_EQ(AutoSaved(), Utf16File(QStringLiteral("a [b]word[/b]")));

    Item("mnu_Opt_PSelection")->trigger();  // persistent selection off
    QTest::keyClick(Memo(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(Memo()->Text(), QStringLiteral("a [b][i]word[/i][/b]"));
    EXPECT_EQ(Memo()->SelLength(), 0);
    // The caret stands behind the word: 2 for "a ", 3 for [b], 3 for [i] and 4 for the word make
    // 12.
    EXPECT_EQ(Memo()->SelStart(), 12);  // before [/i]

    Memo()->SetSelStart(0);
    // With nothing selected the command places an empty pair and leaves the caret inside it, which
    // the letter typed next proves.
    QTest::keyClick(Memo(), Qt::Key_B, Qt::ControlModifier);
    QTest::keyClicks(Memo(), QStringLiteral("x"));
    EXPECT_EQ(Memo()->Text(), QStringLiteral("[b]x[/b]a [b][i]word[/i][/b]"));

    Item("mnu_Opt_ShortTags")->trigger();
    Memo()->SetSelStart(0);
    QTest::keyClick(Memo(), Qt::Key_E, Qt::ControlModifier);
    // With short tags on, the same command writes [c] where it otherwise writes [center].
    EXPECT_TRUE(Memo()->Text().startsWith(QStringLiteral("[c][/c]")));
}

// Runs commands of different kinds from the same text and selection. Each one has to be taken back
// by a single undo and brought back by a single redo, with both keyboard shortcuts for redo and
// the menu action for undo tried as well.
TEST_F(MainWindow, EachCommandIsOneUndoStepAndRedoBringsItBack) {
    // Redo stands beside Undo in the Edit menu and on its toolbar.
    QAction* undo = dm_->Action(TActionId::EditUndo);
    QAction* redo = dm_->Action(TActionId::EditRedo);
    for (const char* name : {"mnu_Edit", "tbar_Editor"}) {
        const QList<QAction*> items = Find<QWidget>(name)->actions();
        // Both positions are read below, so a shorter list has to end the test.
        ASSERT_GE(items.size(), 2) << name;
        EXPECT_EQ(items[0], undo) << name;
        EXPECT_EQ(items[1], redo) << name;
    }

    QTest::keyClicks(Memo(), QStringLiteral("hello world"));
    // Each case gives the command and the text it has to leave when "world" in "hello world" is
    // selected.
    const struct {
        const char* name;
        std::function<void()> command;
        QString after;
    } cases[] = {
        {"Ctrl+B", [this] { QTest::keyClick(Memo(), Qt::Key_B, Qt::ControlModifier); },
         "hello [b]world[/b]"},
        {"Line", [this] { dm_->Action(TActionId::InsLine)->trigger(); }, "hello [hr]"},
        {"colour",
         [this] { fm_->ColorButton()->PaletteAction(QStringLiteral("clRed"))->trigger(); },
         "hello [color=Red]world[/color]"},
        {"panel text", [this] { fm_->InsertPanelText(QStringLiteral(":)")); }, "hello :)"},
        {"New", [this] { QTest::keyClick(Memo(), Qt::Key_N, Qt::ControlModifier); }, ""},
        {"Open",
         [this] {
             // The answer is set before the key press, because the command asks for the file name
             // while the key is being handled.
             ui_->openAnswer = folder_.File(QStringLiteral("in.txt"));
             QTest::keyClick(Memo(), Qt::Key_O, Qt::ControlModifier);
         },
         "from a file"},
    };
    // Written before the loop, where the Open case reads it.
    folder_.Write(QStringLiteral("in.txt"), "from a file");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Offset 6 and length 5 select "world". This is set anew in each pass, as the command
        // before has moved the selection.
        Memo()->SetSelStart(6);
        Memo()->SetSelLength(5);
        c.command();
        ASSERT_EQ(Memo()->Text(), c.after);
        EXPECT_EQ(AutoSaved(), Utf16File(c.after));
        ASSERT_TRUE(undo->isEnabled());
        QTest::keyClick(Memo(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Memo()->Text(), QStringLiteral("hello world"));
        // Undo counts as a change like any other, so the auto-save file has to follow it back.
        EXPECT_EQ(AutoSaved(), Utf16File(QStringLiteral("hello world")));
        ASSERT_TRUE(redo->isEnabled());
        QTest::keyClick(Memo(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(Memo()->Text(), c.after);
        undo->trigger();  // the menu item
        EXPECT_EQ(Memo()->Text(), QStringLiteral("hello world"));
        QTest::keyClick(Memo(), Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(Memo()->Text(), c.after);
        // The only step undone has been redone, so there is nothing more to redo.
        EXPECT_FALSE(redo->isEnabled());
        // Leaves "hello world" in the editor, the text from which the next case starts.
        undo->trigger();
        EXPECT_EQ(Memo()->Text(), QStringLiteral("hello world"));
    }
    // The typing before the commands is still there to undo.
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_TRUE(recorder_.Errors().isEmpty());
}

// Sends each shortcut to an empty editor, so the text afterwards is exactly the pair of tags the
// command inserts.
TEST_F(MainWindow, FormatShortcutsReachTheirCommandsFromTheEditor) {
    const std::pair<Qt::Key, const char*> cases[] = {{Qt::Key_B, "[b][/b]"},
                                                     {Qt::Key_I, "[i][/i]"},
                                                     {Qt::Key_U, "[u][/u]"},
                                                     {Qt::Key_E, "[center][/center]"}};
    for (const auto& [key, expected] : cases) {
        // Clears what the previous shortcut left behind.
        Memo()->SetText(QString());
        QTest::keyClick(Memo(), key, Qt::ControlModifier);
        EXPECT_EQ(Memo()->Text(), QLatin1String(expected));
    }
}

// Picking a colour applies it at once, and a click on the face of the button applies the current
// colour again. The selection stays on the letter, so each new pair of tags goes inside the ones
// before.
TEST_F(MainWindow, ColourCommandWritesNamedAndCustomColoursAndDefaultInsertsNothing) {
    TColorButton* button = fm_->ColorButton();
    QTest::keyClicks(Memo(), QStringLiteral("x"));
    Memo()->SetSelStart(0);
    Memo()->SetSelLength(1);

    button->PaletteAction(QStringLiteral("clRed"))->trigger();
    EXPECT_EQ(Memo()->Text(), QStringLiteral("[color=Red]x[/color]"));
    EXPECT_EQ(Memo()->SelText(), QStringLiteral("x"));

    // Six pixels from the left edge hits the face, and not the part that opens the palette.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));  // the face
    EXPECT_EQ(Memo()->Text(), QStringLiteral("[color=Red][color=Red]x[/color][/color]"));

    // Picking the current colour again is no change, so nothing is inserted; only the face repeats
    // a colour.
    button->PaletteAction(QStringLiteral("clRed"))->trigger();  // the same colour: no change
    EXPECT_EQ(Memo()->Text(), QStringLiteral("[color=Red][color=Red]x[/color][/color]"));

    // The red, green and blue parts 12, 34 and 56 in hexadecimal give #123456, as this colour is
    // written by number and not by name.
    ui_->colorAnswer = QColor(0x12, 0x34, 0x56);
    button->CustomAction()->trigger();
    EXPECT_EQ(Memo()->Text(),
              QStringLiteral("[color=Red][color=Red][color=#123456]x[/color][/color][/color]"));

    const QString before = Memo()->Text();
    button->DefaultAction()->trigger();
    // The default entry leaves the button without a colour, so the click on its face that follows
    // has nothing to insert.
    EXPECT_FALSE(button->SelectedColor().has_value());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    EXPECT_EQ(Memo()->Text(), before);
    EXPECT_EQ(Memo()->SelText(), QStringLiteral("x"));
}

// Takes a text through Open, Save As and New by their shortcuts, and checks the form it has in the
// editor and in each file.
TEST_F(MainWindow, OpenSaveAsAndNewFromTheKeyboard) {
    folder_.Write(QStringLiteral("in.txt"),
                  "\xEF\xBB\xBF\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n!");
    ui_->openAnswer = folder_.File(QStringLiteral("in.txt"));
    QTest::keyClick(Memo(), Qt::Key_O, Qt::ControlModifier);
    // The file is UTF-8 with a byte-order mark and a bare LF; the editor holds the text without
    // the mark and with CR LF.
    EXPECT_EQ(Memo()->Text(), QString::fromUtf8("Привет\r\n!"));
    EXPECT_EQ(AutoSaved(), Utf16File(QString::fromUtf8("Привет\r\n!")));
    EXPECT_TRUE(fm_->PreviewDocument().contains(QString::fromUtf8("Привет")));

    ui_->saveAnswer = folder_.File(QStringLiteral("out.txt"));
    QTest::keyClick(Memo(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // The saved file is UTF-16 with its own byte-order mark, whatever encoding the text was read
    // from.
    EXPECT_EQ(folder_.Read(QStringLiteral("out.txt")), Utf16File(QString::fromUtf8("Привет\r\n!")));

    QTest::keyClick(Memo(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(Memo()->Text().isEmpty());
    // New does not remove the auto-save file; it leaves one that holds only the two bytes of the
    // mark.
    EXPECT_EQ(AutoSaved(), QByteArray("\xFF\xFE"));
    EXPECT_TRUE(recorder_.Errors().isEmpty());
}

// The commands ask their questions over the window that shows the message,
// and Exit closes that window.
TEST_F(MainWindow, TheCommandsAskOverTheWindowAndExitClosesIt) {
    const TActionId asking[] = {TActionId::FileOpen, TActionId::FileSave,  TActionId::InsLink,
                                TActionId::InsImage, TActionId::SpecLinks, TActionId::SpecSpam,
                                TActionId::About};
    for (const TActionId id : asking) {
        dm_->Action(id)->trigger();
    }
    // The expected list is the main window repeated once for each command, so a command that asks
    // twice, not at all, or over another window makes the two lists differ.
    EXPECT_EQ(ui_->owners, QList<const QWidget*>(std::size(asking), fm_.get()));
    dm_->Action(TActionId::Exit)->trigger();
    EXPECT_FALSE(fm_->isVisible());
    EXPECT_TRUE(recorder_.Errors().isEmpty());
}

// The same label shows the hint of a menu item and of a toolbar button, so both are tried, one
// after the other.
TEST_F(MainWindow, StatusBarShowsTheLongHintOfWhatThePointerIsOver) {
    QLabel* hint = fm_->AutoHintLabel();
    EXPECT_EQ(hint->objectName(), QStringLiteral("lbl_AutoHint"));
    auto* edit = Find<QMenu>("mnu_Edit");
    QTest::keyClicks(Memo(), QStringLiteral("some text"));
    Memo()->selectAll();  // Cut applies, so its item can be the active one
    QTest::keyClick(Memo(), Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(edit->isVisible());
    // A plain mouse move is not enough for an open menu, so the helper brings the pointer to the
    // item in steps.
    HoverMenuItem(edit, dm_->Action(QStringLiteral("act_Edit_Cut")));
    EXPECT_EQ(hint->text(), QStringLiteral("Cuts the selection and puts it on the Clipboard"));
    edit->close();
    QTest::keyClick(fm_->menuBar(), Qt::Key_Escape);

    auto* formats = Find<QToolBar>("tbar_Format");
    QWidget* plain = formats->widgetForAction(dm_->Action(QStringLiteral("act_Fmt_Plain")));
    // The button is needed as a target for the pointer, so the test cannot go on without it.
    ASSERT_NE(plain, nullptr);
    QTest::mouseMove(plain);
    QCoreApplication::processEvents();
    EXPECT_EQ(hint->text(), QStringLiteral("Plain (No Codes)"));
    EXPECT_EQ(plain->toolTip(), QStringLiteral("Plain (No Codes)"));
}

// The menu item and the panel have to agree whichever of them is used, so the panel is closed once
// by itself and once through the item.
TEST_F(MainWindow, SmilesPanelItemAndPanelFollowEachOther) {
    auto* smiles = Find<QDockWidget>("pnl_Smiles");
    QAction* item = Item("vis_Smiles");
    item->trigger();
    EXPECT_TRUE(smiles->isVisible());
    EXPECT_TRUE(item->isChecked());
    smiles->close();  // the panel's own close button
    EXPECT_FALSE(smiles->isVisible());
    // Closing the panel directly must clear the check mark, or the next trigger would hide a panel
    // that is already hidden.
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(smiles->isVisible());
    item->trigger();
    EXPECT_FALSE(smiles->isVisible());

    // The List command opens the panel named for tables.
    Item("mnu_List")->trigger();
    EXPECT_TRUE(Find<QDockWidget>("pnl_Table")->isVisible());
}

// With a tray, minimising hides the window and shows the icon, and a click on the icon reverses
// both.
TEST_F(MainWindow, MinimisingHidesIntoTheTrayWhereThereIsOne) {
    // Replaces the question whether there is a tray, so the test does not depend on the desktop it
    // runs on; it has to be set before the window is minimised.
    fm_->SetTrayAvailability([] { return true; });
    fm_->showMinimized();
    EXPECT_EVENTUALLY(!fm_->isVisible());
    EXPECT_TRUE(fm_->TrayIcon()->isVisible());

    // The signal is sent by hand, as a test cannot click an icon in the tray.
    emit fm_->TrayIcon()->activated(QSystemTrayIcon::Trigger);  // a left click
    EXPECT_TRUE(fm_->isVisible());
    EXPECT_FALSE(fm_->isMinimized());
    EXPECT_FALSE(fm_->TrayIcon()->isVisible());

    const QList<QAction*> items = fm_->TrayMenu()->actions();
    // Guards first() and last() below, which need a list that is not empty.
    ASSERT_GE(items.size(), 5);
    EXPECT_EQ(items.first(), Item("mnu_Tray_Show"));
    EXPECT_TRUE(items.first()->font().bold());
    EXPECT_TRUE(items.contains(dm_->Action(QStringLiteral("act_About"))));
    EXPECT_TRUE(items.contains(Find<QMenu>("mnu_Links")->menuAction()));
    EXPECT_EQ(items.last(), Item("mnu_Tray_Exit"));
    EXPECT_EQ(items.last()->text(), QStringLiteral("E&xit"));
}

// Where there is no tray, a hidden window could not be brought back by an icon, so it must stay
// visible in the sense of Qt, where a minimised window still counts as visible.
TEST_F(MainWindow, WithoutATrayMinimisingStaysAnOrdinaryMinimise) {
    fm_->SetTrayAvailability([] { return false; });
    fm_->showMinimized();
    QCoreApplication::processEvents();
    // Waits a little longer, so that a window hidden with some delay would be caught by the check
    // below.
    QTest::qWait(20);
    EXPECT_TRUE(fm_->isVisible());
    EXPECT_FALSE(fm_->TrayIcon()->isVisible());
    fm_->showNormal();
    EXPECT_TRUE(fm_->isVisible());
}
