/*
 * Fills the window's menus and toolbars with the command objects that dm_ hands out, puts further
 * buttons on the menu bar, and ties the visibility items to the bars and panels they show.
 * BuildMenusAndToolbars has to run before BuildMenuBarItems, which appends an item to the Insert
 * menu filled there, and before ShowFileState, which needs the recent files menu. A file picked
 * from that menu, named on a command line or dropped on the window takes one path: dm_.EOnClick
 * with the FileOpen action and the file's name.
 */
#include <optional>
#include <vector>

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "app/AppError.h"
#include "app/ProgramArguments.h"
#include "editor/ColorButton.h"
#include "editor/Dm_Main.h"
#include "editor/Fm_Main.h"
#include "editor/MenuBar.h"
#include "editor/MessageFile.h"
#include "editor/MessageKeeper.h"
#include "editor/PanelPlacement.h"
#include "editor/PreviewShare.h"
#include "editor/TrayIcon.h"
#include "ui_Fm_Main.h"

// The main window's bars: menus and toolbars filled from the action list, the
// widgets on the menu bar, what the status bar shows of the auto-save, and
// the items that show and hide toolbars and panels.

namespace {

// Which commands each menu shows, in order (nothing: a separator); the
// toolbar of a menu shows the same items, so a command is the same object in
// both places.
using TMenuItems = std::vector<std::optional<TActionId>>;
using I = TActionId;
const std::nullopt_t kSeparator = std::nullopt;
// The Files toolbar has a list of its own: Save stands before Open, and Save As is in the menu
// only.
const TMenuItems kFilesItems = {I::FileNew, I::FileSave, I::FileOpen};
const TMenuItems kFileMenuItems = {I::FileNew, I::FileOpen, I::FileSave, I::FileSaveAs};
const TMenuItems kEditItems = {I::EditUndo,   I::EditRedo, kSeparator,
                               I::EditCut,    I::EditCopy, I::EditPaste,
                               I::EditDelete, kSeparator,  I::EditSelectAll};
const TMenuItems kFormatItems = {I::FmtBold, I::FmtItalic, I::FmtUnderline, I::FmtStriked,
                                 kSeparator, I::FmtSmall,  I::FmtLower,     I::FmtUpper,
                                 kSeparator, I::FmtCode,   I::FmtQuote,     I::FmtPlain,
                                 I::FmtHide, kSeparator,   I::FmtCenter};
// The closing separator is needed: BuildMenuBarItems appends mnu_Ins_TableSize behind it in the
// menu.
const TMenuItems kInsertItems = {I::InsLine, I::InsBreak, I::InsBullet, kSeparator,
                                 I::InsLink, I::InsEMail, I::InsImage,  kSeparator};
const TMenuItems kSpecialsItems = {I::SpecLinks, I::SpecSpam, I::SpecBrowser};
const TMenuItems kLinksItems = {I::LnkDevelopers, I::LnkForum};
// Opens with a separator because it is appended to a menu that already has items; kZoomItems does
// the same for View. The Edit toolbar gets kEditItems alone, so the find commands are not on it.
const TMenuItems kFindItems = {kSeparator, I::EditFind, I::EditReplace, I::EditFindNext,
                               I::EditFindPrev};
const TMenuItems kZoomItems = {kSeparator, I::ViewZoomIn, I::ViewZoomOut, I::ViewZoomReset};
// Appends behind whatever target already holds, so the order of the calls is the order on screen.
// {kSeparator, I::Exit} adds two entries: a line, then Exit.
void AddItems(const TDmMain& dm, QWidget* target, const TMenuItems& items) {
    for (const std::optional<TActionId>& item : items) {
        if (item) {
            target->addAction(dm.Action(*item));
        } else {
            // Each separator is a new object owned by its target. The commands are only shared:
            // QWidget::addAction takes no ownership, so a menu that goes leaves them alive.
            auto* separator = new QAction(target);
            separator->setSeparator(true);
            target->addAction(separator);
        }
    }
}

// QToolButton takes its caption from the action's icon text, so the access key goes there and the
// action's own text stays as it is. A press triggers the action, which is why the callers connect
// to the action and not to the button. The button has no parent until the caller puts it on the
// bar.
QToolButton* MenuBarButton(QAction* action, const QString& accessText) {
    // The caption with its access key, so that Alt and the key press the button.
    action->setIconText(accessText);
    auto* button = new QToolButton;
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

}  // namespace

void TFmMain::BuildMenusAndToolbars() {
    Ui::TFmMain& f = *ui_;
    AddItems(dm_, f.mnu_File, kFileMenuItems);
    AddItems(dm_, f.mnu_File, {kSeparator, I::Exit});
    // Needs FileSave in the File menu already, since the submenu is inserted before it; without
    // that it would land at the end.
    BuildRecentFilesMenu();
    AddItems(dm_, f.tbar_Files, kFilesItems);
    AddItems(dm_, f.mnu_Edit, kEditItems);
    AddItems(dm_, f.mnu_Edit, kFindItems);
    AddItems(dm_, f.mnu_View, kZoomItems);
    AddItems(dm_, f.tbar_Editor, kEditItems);
    AddItems(dm_, f.mnu_Format, kFormatItems);
    AddItems(dm_, f.tbar_Format, kFormatItems);
    AddItems(dm_, f.mnu_Insert, kInsertItems);
    AddItems(dm_, f.tbar_Insert, kInsertItems);
    AddItems(dm_, f.mnu_Specials, kSpecialsItems);
    AddItems(dm_, f.tbar_Specials, kSpecialsItems);
    AddItems(dm_, f.mnu_Links, kLinksItems);
    f.mnu_Help->addSeparator()->setVisible(false);
    AddItems(dm_, f.mnu_Help, {I::About});
    f.mnu_Tools->menuAction()->setVisible(false);
    // Comes after About was added, because BuildWindowItems takes the last Help item as the place
    // to insert before.
    BuildWindowItems();

    // The editor's context menu shows the items of the Edit menu.
    pop_Editor = new QMenu(this);
    pop_Editor->setObjectName(QStringLiteral("pop_Editor"));
    // Copies the list as it stands now, find commands included; an item added to the Edit menu
    // later would not appear here.
    pop_Editor->addActions(f.mnu_Edit->actions());
    connect(f.memo_Main, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowEditorMenu(at); });

    for (QToolBar* bar :
         {f.tbar_Files, f.tbar_Editor, f.tbar_Specials, f.tbar_Format, f.tbar_Insert}) {
        bar->setIconSize(QSize(16, 16));
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}

// On the bar itself, between Options and Help: a gap, the colour button,
// "Smiles Panel", "List" and the "Table" split button; Help at the right edge.
void TFmMain::BuildMenuBarItems() {
    Ui::TFmMain& f = *ui_;
    // Every slot below is inserted before Help, so the calls run in the order the widgets stand
    // from left to right.
    QAction* help = f.mnu_Help->menuAction();

    auto* gap = new QWidget;
    gap->setFixedSize(10, 1);
    f.tbar_Menu->InsertWidgetSlot(help, gap, QStringLiteral("sep_Menu_1"));

    btn_Color = new TColorButton;
    btn_Color->setObjectName(QStringLiteral("btn_Color"));
    // The button passes the colour first and the owner second; AskColor takes them the other way
    // round.
    btn_Color->SetColorChooser([this](const QColor& initial, QWidget* owner) {
        return dm_.CommandUi().AskColor(owner, initial);
    });
    // The palette opens from the keyboard too: with Alt+C, and when the bar's
    // keyboard navigation comes to it.
    f.tbar_Menu->InsertMenuSlot(help, btn_Color, btn_Color->menu(), QStringLiteral("&Color"),
                                QStringLiteral("mnu_Color"));
    // A click on the face and a newly chosen colour run the same EOnClick branch; only the default
    // colour has a handler of its own. The auto&&... lets one form of lambda fit signals with and
    // without arguments.
    connect(btn_Color, &TColorButton::FaceClicked, this,
            GuardedSlot([this](auto&&...) { EOnClick(btn_Color); }));
    connect(btn_Color, &TColorButton::ColorChanged, this,
            GuardedSlot([this](auto&&...) { EOnClick(btn_Color); }));
    connect(btn_Color, &TColorButton::DefaultSelected, this,
            GuardedSlot([this](auto&&...) { EOnColorDefault(); }));

    QToolButton* smiles = MenuBarButton(f.vis_Smiles, QStringLiteral("S&miles Panel"));
    f.tbar_Menu->InsertWidgetSlot(help, smiles, QStringLiteral("slot_Smiles"));
    // triggered comes from the user's activation and not from setChecked, so code can set the
    // check mark without running this handler.
    connect(f.vis_Smiles, &QAction::triggered, this,
            GuardedSlot([this](auto&&...) { EOnVisible(ui_->vis_Smiles); }));

    QToolButton* list = MenuBarButton(f.mnu_List, QStringLiteral("&List"));
    f.tbar_Menu->InsertWidgetSlot(help, list, QStringLiteral("slot_List"));
    connect(f.mnu_List, &QAction::triggered, this,
            GuardedSlot([this](auto&&...) { EOnClick(ui_->mnu_List); }));

    f.mnu_Table->setIconText(QStringLiteral("&Table"));
    // The button's two halves part here: its face triggers mnu_Table and so runs EOnClick, while
    // its arrow emits DropDownRequested and runs EOnPopup.
    tableButton_ = new TSplitButton;
    tableButton_->setObjectName(QStringLiteral("btn_Table"));
    tableButton_->setDefaultAction(f.mnu_Table);
    tableButton_->setAutoRaise(true);
    tableButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    f.tbar_Menu->InsertWidgetSlot(help, tableButton_, QStringLiteral("slot_Table"));
    connect(f.mnu_Table, &QAction::triggered, this,
            GuardedSlot([this](auto&&...) { EOnClick(ui_->mnu_Table); }));
    connect(tableButton_, &TSplitButton::DropDownRequested, this,
            GuardedSlot([this](auto&&...) { EOnPopup(ui_->mnu_Table); }));
    // The picker from the keyboard: the item after the Insert menu's closing
    // separator opens it as the Table button's arrow does.
    auto* tableSize = new QAction(this);
    tableSize->setObjectName(QStringLiteral("mnu_Ins_TableSize"));
    tableSize->setIcon(f.mnu_Table->icon());
    f.mnu_Insert->addAction(tableSize);
    connect(tableSize, &QAction::triggered, this,
            GuardedSlot([this](auto&&...) { EOnPopup(ui_->mnu_Table); }));

    f.tbar_Menu->InsertRightAlignment(help, QStringLiteral("sep_Menu_2"));

    connect(f.mnu_Opt_Defaults, &QAction::triggered, this,
            GuardedSlot([this](auto&&...) { EOnClick(ui_->mnu_Opt_Defaults); }));
}

void TFmMain::ArrangePanels() {
    Ui::TFmMain& f = *ui_;
    // pnl_Back is a main window inside this one, with the preview as its dock. A QMainWindow is a
    // top-level window by default; the Qt::Widget flag makes it an embedded child.
    f.pnl_Back->setWindowFlags(Qt::Widget);
    f.pnl_Back->resizeDocks({f.pnl_Preview}, {212}, Qt::Vertical);
    resizeDocks({f.pnl_Table, f.pnl_Smiles}, {196, 178}, Qt::Horizontal);
    f.pnl_Table->hide();
    f.pnl_Smiles->hide();
    previewShare_ = new TPreviewShare(f.pnl_Back, f.pnl_Preview);
    auto* placer = new TFloatingPanelPlacer(this);
    for (QDockWidget* panel : {f.pnl_Preview, f.pnl_Table, f.pnl_Smiles}) {
        placer->Watch(panel);
    }
}

// Ties each item to its control in both directions. The item's triggered signal shows or hides the
// control, and the control's visibilityChanged sets the check mark; as setChecked emits no
// triggered, the two do not loop. The status bar has the first direction only.
void TFmMain::ConnectVisibilityItems() {
    Ui::TFmMain& f = *ui_;
    const std::pair<QAction*, QWidget*> pairs[] = {
        {f.vis_Preview, f.pnl_Preview}, {f.vis_Files, f.tbar_Files},
        {f.vis_Editor, f.tbar_Editor},  {f.vis_Formats, f.tbar_Format},
        {f.vis_Insert, f.tbar_Insert},  {f.vis_Specials, f.tbar_Specials},
        {f.vis_StatusBar, f.StatusBar},
    };
    for (const auto& [item, control] : pairs) {
        // isHidden rather than isVisible: before the window is shown, isVisible is false for all
        // its children, and every item would start unchecked.
        item->setChecked(!control->isHidden());
        connect(item, &QAction::triggered, control, &QWidget::setVisible);
    }
    for (QToolBar* bar :
         {f.tbar_Files, f.tbar_Editor, f.tbar_Format, f.tbar_Insert, f.tbar_Specials}) {
        QAction* item = nullptr;
        // Each toolbar of the outer list must also stand in pairs, or item stays null and the
        // connection fails.
        for (const auto& [i, control] : pairs) {
            if (control == bar) {
                item = i;
            }
        }
        connect(bar, &QToolBar::visibilityChanged, item, &QAction::setChecked);
    }
    // Asks isHidden instead of using the signal's argument, because a dock also reports itself
    // invisible when another tab covers it, though it is still open.
    connect(f.pnl_Preview, &QDockWidget::visibilityChanged, this,
            [this] { ui_->vis_Preview->setChecked(!ui_->pnl_Preview->isHidden()); });
    // Both the panel and its menu bar item can lead to EOnVisible; the sender passed tells it
    // which one changed.
    connect(f.pnl_Smiles, &QDockWidget::visibilityChanged, this,
            GuardedSlot([this](auto&&...) { EOnVisible(ui_->pnl_Smiles); }));
    connect(f.pnl_Table, &QDockWidget::visibilityChanged, this,
            GuardedSlot([this](auto&&...) { EOnVisible(ui_->pnl_Table); }));
}

void TFmMain::BuildRecentFilesMenu() {
    mnu_File_Recent = new QMenu(QStringLiteral("Open &Recent"), ui_->mnu_File);
    mnu_File_Recent->setObjectName(QStringLiteral("mnu_File_Recent"));
    // Placed before Save, which gives New, Open, Open Recent, Save, Save As.
    ui_->mnu_File->insertMenu(dm_.Action(TActionId::FileSave), mnu_File_Recent);
    connect(mnu_File_Recent, &QMenu::aboutToShow, this, [this] { FillRecentFilesMenu(); });
}

// Made anew each time it opens, so that a file gone since is greyed.
void TFmMain::FillRecentFilesMenu() {
    // clear also deletes the items made last time, as the menu owns them, and their connections go
    // with them.
    mnu_File_Recent->clear();
    const QStringList& files = message_->RecentFiles();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& file = files.at(i);
        // The access keys 1 to 9, then 0 for the tenth.
        const QString key = i < 9 ? QString::number(i + 1) : QStringLiteral("0");
        // A copy, since replace works in place and file must keep the real path. Doubling the
        // ampersand makes the menu show it instead of taking it for an access key: a third file
        // "R&D.txt" becomes "&3 R&&D.txt" and reads "3 R&D.txt".
        QString shown = file;
        QAction* item = mnu_File_Recent->addAction(u'&' + key + u' ' +
                                                   shown.replace(u'&', QStringLiteral("&&")));
        item->setEnabled(QFileInfo(file).isFile());
        // Captures the path by value, because the click comes after this loop has ended and the
        // list may have changed by then.
        connect(item, &QAction::triggered, this, GuardedSlot([this, file](auto&&...) {
                    dm_.EOnClick(dm_.Action(TActionId::FileOpen), file);
                }));
    }
}

void TFmMain::ShowFileState() {
    setWindowTitle(message_->Title(productTitle_));
    // With no recent files the submenu is greyed, so it cannot open empty.
    mnu_File_Recent->setEnabled(!message_->RecentFiles().isEmpty());
}

bool TFmMain::OpenFile(const QString& fileName) {
    // Guarded runs the lambda before it returns, so capturing fileName by reference is enough.
    return Guarded([this, &fileName] { dm_.EOnClick(dm_.Action(TActionId::FileOpen), fileName); });
}

void TFmMain::OpenFromCommandLine(const QStringList& arguments, const QString& folder) {
    const QStringList files = FilesOnCommandLine(arguments, folder);
    if (!files.isEmpty()) {
        OpenFile(files.constFirst());
    }
}

void TFmMain::OpenFromLaterStart(const QStringList& arguments, const QString& folder) {
    const QStringList files = FilesOnCommandLine(arguments, folder);
    // A later start that names no file leaves the window as it is.
    if (files.isEmpty()) {
        return;
    }
    // The result is not looked at: the window comes to the front even when the file could not be
    // opened.
    OpenFile(files.constFirst());
    tray_->RestoreMinimised();
    show();
    raise();
    activateWindow();
}

void TFmMain::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers a drop only where the drag was accepted, so anything without a usable file is
    // turned away here.
    if (DroppedFile(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void TFmMain::dropEvent(QDropEvent* event) {
    if (const std::optional<QString> file = DroppedFile(event->mimeData())) {
        // Accepted before opening, so the drop counts as taken even if OpenFile then fails.
        event->acceptProposedAction();
        OpenFile(*file);
    }
}
