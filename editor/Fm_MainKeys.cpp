/*
 * Builds the items the window carries out itself and moves the keyboard focus between the editor,
 * the preview and the panels. BuildWindowItems puts its items among those already in the View,
 * Options and Help menus, so these must be filled first. The pane shortcuts lead through
 * CycleFocus, which picks the next of FocusStops from the widget that has the focus now.
 * FocusOpenedPanel relies on the TInputOrigin made in SetUpKeyboardReach, which has to run before
 * a panel opens.
 */
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>

#include "app/AppError.h"
#include "app/DataPaths.h"
#include "editor/Dm_Main.h"
#include "editor/Fm_Main.h"
#include "editor/HelpWindows.h"
#include "editor/KeyboardReach.h"
#include "editor/MenuBar.h"
#include "editor/MessageBuffer.h"
#include "editor/MessageKeeper.h"
#include "editor/TrayIcon.h"
#include "markup/Frm_Html.h"
#include "markup/PreviewRefresh.h"
#include "ui_Fm_Main.h"

// The main window from the keyboard: going round its parts with F6, panels
// that take the keyboard when opened from it, and the way back to the editor
// after a panel has inserted its text; and the items of its own that make
// daily work easier: Full Screen, Minimise to Tray, the list of keyboard
// shortcuts and the welcome text.

namespace {

// Owned by owner, here the window itself, so the findChildren call behind the shortcuts list finds
// these items.
QAction* NewItem(QObject* owner, const char* name, bool checkable = false) {
    auto* item = new QAction(owner);
    item->setObjectName(QLatin1String(name));
    item->setCheckable(checkable);
    return item;
}

}  // namespace

void TFmMain::BuildWindowItems() {
    Ui::TFmMain& f = *ui_;
    help_ = new THelpWindows(this);

    followEditingItem_ = NewItem(this, "mnu_View_FollowEditing", true);
    // Checked before the connection is made, so this first change does not reach previewRefresh_.
    followEditingItem_->setChecked(true);
    f.mnu_View->addSeparator();
    f.mnu_View->addAction(followEditingItem_);
    connect(followEditingItem_, &QAction::toggled, this,
            [this](bool on) { previewRefresh_->SetFollowEditing(on); });

    fullScreenItem_ = NewItem(this, "mnu_View_FullScreen", true);
    fullScreenItem_->setShortcut(QKeySequence(Qt::Key_F11));
    fullScreenItem_->setShortcutContext(Qt::WindowShortcut);
    f.mnu_View->addAction(fullScreenItem_);
    connect(fullScreenItem_, &QAction::toggled, this, [this](bool on) { SetFullScreen(on); });

    minimizeToTrayItem_ = NewItem(this, "mnu_Opt_MinimizeToTray", true);
    minimizeToTrayItem_->setChecked(true);
    // Both inserts go before Defaults, giving the item, a separator, then Defaults.
    f.mnu_Options->insertAction(f.mnu_Opt_Defaults, minimizeToTrayItem_);
    f.mnu_Options->insertSeparator(f.mnu_Opt_Defaults);

    // Relies on About being the last Help item; the two new ones go in front of it.
    QAction* about = f.mnu_Help->actions().last();
    QAction* shortcuts = NewItem(this, "mnu_Help_Shortcuts");
    QAction* welcome = NewItem(this, "mnu_Help_Welcome");
    f.mnu_Help->insertAction(about, shortcuts);
    f.mnu_Help->insertAction(about, welcome);
    connect(shortcuts, &QAction::triggered, this, GuardedSlot([this, shortcuts](auto&&...) {
                // Collected at each click, so the list and the title show the shortcuts and texts
                // of that moment.
                QList<QAction*> listed = dm_.aLst_Main();
                listed += findChildren<QAction*>();
                help_->ShowShortcuts(listed, shortcuts->text());
            }));
    connect(welcome, &QAction::triggered, this, GuardedSlot([this, welcome](auto&&...) {
                help_->ShowWelcome(DataPath(TDataFile::ReadMe), welcome->text());
            }));
}

void TFmMain::SetFullScreen(bool on) {
    // A toggle that only matches the state the window already has ends here and leaves
    // maximizedBeforeFullScreen_ alone.
    if (on == isFullScreen()) {
        return;
    }
    if (on) {
        // Read first, as showFullScreen clears the maximised state. A maximised window thus goes
        // full screen and comes back maximised, any other comes back normal.
        maximizedBeforeFullScreen_ = isMaximized();
        showFullScreen();
    } else if (maximizedBeforeFullScreen_) {
        showMaximized();
    } else {
        showNormal();
    }
}

void TFmMain::SetUpKeyboardReach() {
    inputOrigin_ = new TInputOrigin(this);
    const auto cycle = [this](const char* name, QList<QKeySequence> keys, bool forward) {
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // A shortcut works only once its action is on a widget, and these two are in no menu.
        addAction(action);
        connect(action, &QAction::triggered, this,
                GuardedSlot([this, forward](auto&&...) { CycleFocus(forward); }));
    };
    cycle("act_View_NextPane", {QKeySequence(Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::Key_Tab)},
          true);
    // Qt reports Shift+Tab as Backtab on many systems, so both forms are listed.
    cycle(
        "act_View_PrevPane",
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)},
        false);
}

QList<QWidget*> TFmMain::FocusStops() const {
    // The editor is always there, so the round has at least one stop. The QPointers turn null by
    // themselves when a panel's frame is deleted.
    return {ui_->memo_Main, ui_->pnl_Preview->isHidden() ? nullptr : FrmPreview_->html_Viewer,
            FSmiles.data(), FTables.data()};
}

void TFmMain::CycleFocus(bool forward) {
    FocusStop(NextFocusStop(FocusStops(), QApplication::focusWidget(), forward));
}

void TFmMain::FocusOpenedPanel(QWidget* frame) {
    // A panel opened with the mouse leaves the focus where it was.
    if (frame != nullptr && inputOrigin_->FromKeyboard()) {
        FocusStop(frame);
    }
}

void TFmMain::InsertPanelText(const QString& text) {
    TMessageBuffer* memo = ui_->memo_Main;
    memo->ReplaceSelection(text);
    FocusStop(memo);
    // Last, so that the view scrolls to where the caret stands after the insertion.
    memo->ensureCursorVisible();
}
