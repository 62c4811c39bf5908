#include "editor/Fm_Main.h"

#include <optional>
#include <vector>

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/AppError.h"
#include "app/AppResources.h"
#include "app/U_Cmn_Files.h"
#include "app/Version.h"
#include "editor/ColorButton.h"
#include "editor/Dm_Main.h"
#include "editor/MenuBar.h"
#include "editor/MessageBuffer.h"
#include "editor/MessageFile.h"
#include "markup/Frm_Html.h"
#include "ui_Fm_Main.h"

namespace {

const QString kAutoSaveFile = QStringLiteral("message.txt");
const QString kReadMeFile = QStringLiteral("ReadMe.txt");

// Which commands each menu shows, in order (nothing: a separator); the
// toolbar of a menu shows the same items, so a command is the same object in
// both places.
using TMenuItems = std::vector<std::optional<TActionId>>;
using I = TActionId;
const std::nullopt_t kSeparator = std::nullopt;
const TMenuItems kFilesItems = {I::FileNew, I::FileSave, I::FileOpen};
const TMenuItems kEditItems = {I::EditUndo,  kSeparator,    I::EditCut, I::EditCopy,
                               I::EditPaste, I::EditDelete, kSeparator, I::EditSelectAll};
const TMenuItems kFormatItems = {I::FmtBold, I::FmtItalic, I::FmtUnderline, I::FmtStriked,
                                 kSeparator, I::FmtSmall,  I::FmtLower,     I::FmtUpper,
                                 kSeparator, I::FmtCode,   I::FmtQuote,     I::FmtPlain,
                                 I::FmtHide, kSeparator,   I::FmtCenter};
const TMenuItems kInsertItems = {I::InsLine, I::InsBreak, I::InsBullet, kSeparator,
                                 I::InsLink, I::InsEMail, I::InsImage,  kSeparator};
const TMenuItems kSpecialsItems = {I::SpecLinks, I::SpecSpam, I::SpecBrowser};
const TMenuItems kLinksItems = {I::LnkDevelopers, I::LnkForum};
// The status bar's hint label: the text is cut with an ellipsis at the end
// rather than widening the window.
class TElidedLabel : public QLabel {
public:
    explicit TElidedLabel(QWidget* parent) : QLabel(parent) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect area = contentsRect();
        style()->drawItemText(
            &painter, area, Qt::AlignVCenter | Qt::AlignLeft, palette(), isEnabled(),
            fontMetrics().elidedText(text(), Qt::ElideRight, area.width()), foregroundRole());
    }
};

void AddItems(const TDmMain& dm, QWidget* target, const TMenuItems& items) {
    for (const std::optional<TActionId>& item : items) {
        if (item) {
            target->addAction(dm.Action(*item));
        } else {
            auto* separator = new QAction(target);
            separator->setSeparator(true);
            target->addAction(separator);
        }
    }
}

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

TFmMain::TFmMain(TDmMain& dm, QWidget* parent)
    : QMainWindow(parent),
      dm_(dm),
      ui_(std::make_unique<Ui::TFmMain>()),
      trayAvailable_(&QSystemTrayIcon::isSystemTrayAvailable) {
    ui_->setupUi(this);
    setWindowTitle(QStringLiteral(QUILLORA_PRODUCT_NAME));
    InitAppResources();
    setWindowIcon(QIcon(kAppLogoResource));

    FrmPreview_ = new TFrmHtml(ui_->pnl_Preview);
    ui_->pnl_Preview->setWidget(FrmPreview_);
    FrmPreview_->SetCollections(dm_.str_Collections());

    BuildMenusAndToolbars();
    BuildMenuBarItems();
    BuildStatusBar();
    BuildTray();
    ArrangePanels();
    ConnectVisibilityItems();

    resize(650, 500);
    if (const QScreen* display = screen()) {
        move(display->availableGeometry().center() - rect().center());
    }
    FormCreate();
}

TFmMain::~TFmMain() {
    FormDestroy();
    // The children go after the members; none of their signals may reach a
    // handler of this window on the way.
    for (QObject* child : findChildren<QObject*>()) {
        disconnect(child, nullptr, this, nullptr);
    }
    if (MessageBuffer() == ui_->memo_Main) {
        SetMessageBuffer(nullptr);
    }
}

void TFmMain::BuildMenusAndToolbars() {
    Ui::TFmMain& f = *ui_;
    AddItems(dm_, f.mnu_File, kFilesItems);
    AddItems(dm_, f.mnu_File, {kSeparator, I::Exit});
    AddItems(dm_, f.tbar_Files, kFilesItems);
    AddItems(dm_, f.mnu_Edit, kEditItems);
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

    // The editor's context menu shows the items of the Edit menu.
    pop_Editor = new QMenu(this);
    pop_Editor->setObjectName(QStringLiteral("pop_Editor"));
    pop_Editor->addActions(f.mnu_Edit->actions());
    connect(f.memo_Main, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pop_Editor->popup(ui_->memo_Main->mapToGlobal(at)); });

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
    QAction* help = f.mnu_Help->menuAction();

    auto* gap = new QWidget;
    gap->setFixedSize(10, 1);
    f.tbar_Menu->InsertWidgetSlot(help, gap, QStringLiteral("sep_Menu_1"));

    btn_Color = new TColorButton;
    btn_Color->setObjectName(QStringLiteral("btn_Color"));
    btn_Color->SetColorChooser([this](const QColor& initial, QWidget* owner) {
        return dm_.CommandUi().AskColor(owner, initial);
    });
    f.tbar_Menu->InsertWidgetSlot(help, btn_Color, QStringLiteral("mnu_Color"));
    connect(btn_Color, &TColorButton::FaceClicked, this,
            GuardedSlot([this](auto&&...) { EOnClick(btn_Color); }));
    connect(btn_Color, &TColorButton::ColorChanged, this,
            GuardedSlot([this](auto&&...) { EOnClick(btn_Color); }));
    connect(btn_Color, &TColorButton::DefaultSelected, this,
            GuardedSlot([this](auto&&...) { EOnColorDefault(); }));

    QToolButton* smiles = MenuBarButton(f.vis_Smiles, QStringLiteral("S&miles Panel"));
    f.tbar_Menu->InsertWidgetSlot(help, smiles, QStringLiteral("slot_Smiles"));
    f.tbar_Menu->SetCompactible(smiles);
    connect(f.vis_Smiles, &QAction::triggered, this,
            GuardedSlot([this](auto&&...) { EOnVisible(ui_->vis_Smiles); }));

    QToolButton* list = MenuBarButton(f.mnu_List, QStringLiteral("&List"));
    f.tbar_Menu->InsertWidgetSlot(help, list, QStringLiteral("slot_List"));
    f.tbar_Menu->SetCompactible(list);
    connect(f.mnu_List, &QAction::triggered, this,
            GuardedSlot([this](auto&&...) { EOnClick(ui_->mnu_List); }));

    f.mnu_Table->setIconText(QStringLiteral("&Table"));
    tableButton_ = new TSplitButton;
    tableButton_->setObjectName(QStringLiteral("btn_Table"));
    tableButton_->setDefaultAction(f.mnu_Table);
    tableButton_->setAutoRaise(true);
    tableButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    f.tbar_Menu->InsertWidgetSlot(help, tableButton_, QStringLiteral("slot_Table"));
    f.tbar_Menu->SetCompactible(tableButton_);
    connect(f.mnu_Table, &QAction::triggered, this,
            GuardedSlot([this](auto&&...) { EOnClick(ui_->mnu_Table); }));
    connect(tableButton_, &TSplitButton::DropDownRequested, this,
            GuardedSlot([this](auto&&...) { EOnPopup(ui_->mnu_Table); }));

    f.tbar_Menu->InsertRightAlignment(help, QStringLiteral("sep_Menu_2"));

    connect(f.mnu_View_Languages, &QMenu::aboutToShow, this,
            GuardedSlot([this](auto&&...) { EOnPopup(ui_->mnu_View_Languages); }));
    connect(f.mnu_Opt_Defaults, &QAction::triggered, this,
            GuardedSlot([this](auto&&...) { EOnClick(ui_->mnu_Opt_Defaults); }));
}

void TFmMain::BuildStatusBar() {
    lbl_AutoHint = new TElidedLabel(ui_->StatusBar);
    lbl_AutoHint->setObjectName(QStringLiteral("lbl_AutoHint"));
    ui_->StatusBar->addWidget(lbl_AutoHint, 1);
    // Where the auto-save reports that it cannot write, for as long as it cannot.
    autoSaveState_ = new QLabel(ui_->StatusBar);
    autoSaveState_->setObjectName(QStringLiteral("lbl_AutoSaveState"));
    ui_->StatusBar->addPermanentWidget(autoSaveState_);
    connect(ui_->mnu_Opt_AutoSave, &QAction::toggled, this, [this] { ShowAutoSaveState(); });
}

void TFmMain::BuildTray() {
    Ui::TFmMain& f = *ui_;
    pop_Tray = new QMenu(this);
    pop_Tray->setObjectName(QStringLiteral("pop_Tray"));
    QFont bold = f.mnu_Tray_Show->font();
    bold.setBold(true);
    f.mnu_Tray_Show->setFont(bold);
    pop_Tray->addAction(f.mnu_Tray_Show);
    pop_Tray->addSeparator();
    // grp_Help: the items of the Help menu.
    pop_Tray->addActions(f.mnu_Help->actions());
    pop_Tray->addSeparator();
    f.mnu_Tray_Exit->setToolTip(QStringLiteral("Exit"));
    f.mnu_Tray_Exit->setStatusTip(QStringLiteral("Quits the application"));
    pop_Tray->addAction(f.mnu_Tray_Exit);

    TrayIcon_ = new QSystemTrayIcon(windowIcon(), this);
    TrayIcon_->setObjectName(QStringLiteral("TrayIcon"));
    TrayIcon_->setToolTip(QStringLiteral(QUILLORA_PRODUCT_NAME));
    TrayIcon_->setContextMenu(pop_Tray);
    connect(TrayIcon_, &QSystemTrayIcon::activated, this,
            GuardedSlot([this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) {
                    EOnClick(TrayIcon_);
                }
            }));
    connect(f.mnu_Tray_Show, &QAction::triggered, this,
            GuardedSlot([this](auto&&...) { EOnClick(ui_->mnu_Tray_Show); }));
    connect(f.mnu_Tray_Exit, &QAction::triggered, this,
            GuardedSlot([this](auto&&...) { EOnClick(ui_->mnu_Tray_Exit); }));
}

void TFmMain::ArrangePanels() {
    Ui::TFmMain& f = *ui_;
    f.pnl_Back->setWindowFlags(Qt::Widget);
    f.pnl_Back->resizeDocks({f.pnl_Preview}, {212}, Qt::Vertical);
    resizeDocks({f.pnl_Table, f.pnl_Smiles}, {196, 178}, Qt::Horizontal);
    f.pnl_Table->hide();
    f.pnl_Smiles->hide();
}

void TFmMain::ConnectVisibilityItems() {
    Ui::TFmMain& f = *ui_;
    const std::pair<QAction*, QWidget*> pairs[] = {
        {f.vis_Preview, f.pnl_Preview}, {f.vis_Files, f.tbar_Files},
        {f.vis_Editor, f.tbar_Editor},  {f.vis_Formats, f.tbar_Format},
        {f.vis_Insert, f.tbar_Insert},  {f.vis_Specials, f.tbar_Specials},
        {f.vis_StatusBar, f.StatusBar},
    };
    for (const auto& [item, control] : pairs) {
        item->setChecked(!control->isHidden());
        connect(item, &QAction::triggered, control, &QWidget::setVisible);
    }
    for (QToolBar* bar :
         {f.tbar_Files, f.tbar_Editor, f.tbar_Format, f.tbar_Insert, f.tbar_Specials}) {
        QAction* item = nullptr;
        for (const auto& [i, control] : pairs) {
            if (control == bar) {
                item = i;
            }
        }
        connect(bar, &QToolBar::visibilityChanged, item, &QAction::setChecked);
    }
    connect(f.pnl_Preview, &QDockWidget::visibilityChanged, this,
            [this] { ui_->vis_Preview->setChecked(!ui_->pnl_Preview->isHidden()); });
    connect(f.vis_StatusBar, &QAction::triggered, this,
            GuardedSlot([this](auto&&...) { EOnClick(ui_->vis_StatusBar); }));
    connect(f.pnl_Smiles, &QDockWidget::visibilityChanged, this,
            GuardedSlot([this](auto&&...) { EOnVisible(ui_->pnl_Smiles); }));
    connect(f.pnl_Table, &QDockWidget::visibilityChanged, this,
            GuardedSlot([this](auto&&...) { EOnVisible(ui_->pnl_Table); }));
}

void TFmMain::FormCreate() {
    TMessageBuffer* memo = ui_->memo_Main;
    SetMessageBuffer(memo);
    memo->SetPersistentSelectionSource([this] { return ui_->mnu_Opt_PSelection->isChecked(); });
    dm_.SetShortTagsSource([this] { return ui_->mnu_Opt_ShortTags->isChecked(); });
    dm_.SetMainWindow(this);

    // A first start (no settings file yet) shows the ReadMe.
    if (!QFileInfo::exists(dm_.PropStorMan().FileName())) {
        Guarded([memo] { memo->SetText(ReadMessageFile(ProgramFolder() + kReadMeFile)); });
    }
    connect(memo, &TMessageBuffer::Changed, this, GuardedSlot([this](auto&&...) { EOnChange(); }));
    // The first preview without the auto-save: the previous run's copy stays
    // until the user changes something.
    Guarded([this, memo] { RefreshPreview(memo->Text()); });
}

void TFmMain::FormShow() {
    // LoadWindowState (toolbar layout, theme, options, language) comes with the settings.
}

void TFmMain::FormActivate() {
    // SaveDefaultsOnce comes with the settings.
}

void TFmMain::FormDestroy() {
    // SaveWindowState comes with the settings.
}

void TFmMain::EOnChange() {
    // The text is read once for both steps.
    const QString text = ui_->memo_Main->Text();
    if (ui_->mnu_Opt_AutoSave->isChecked()) {
        AutoSave(text);
    }
    RefreshPreview(text);
}

void TFmMain::AutoSave(const QString& text) {
    autoSaver_.Save(ProgramFolder() + kAutoSaveFile, text);
    ShowAutoSaveState();
}

void TFmMain::ShowAutoSaveState() {
    const bool failing = ui_->mnu_Opt_AutoSave->isChecked() && autoSaver_.Failing();
    autoSaveState_->setText(failing ? QStringLiteral("AutoSave failed") : QString());
    autoSaveState_->setToolTip(failing ? autoSaver_.LastError() : QString());
}

const QString& TFmMain::PreviewDocument() const {
    return FrmPreview_->Document();
}

void TFmMain::RefreshPreview(const QString& text) {
    const int position = FrmPreview_->VerticalScrollPosition();
    // The frame itself skips a document equal to the one it shows.
    FrmPreview_->LoadDocument(dm_.BuildPreview(text));
    FrmPreview_->SetVerticalScrollPosition(position);
}

void TFmMain::EOnClick(QObject* sender) {
    Ui::TFmMain& f = *ui_;
    if (sender == f.mnu_Tray_Exit) {
        minimizeToTray_ = false;
        TrayIcon_->hide();
        // A window hidden in the tray ends no event loop by closing.
        if (close()) {
            QCoreApplication::quit();
        }
    } else if (sender == TrayIcon_) {
        f.mnu_Tray_Show->trigger();
    } else if (sender == f.mnu_Tray_Show) {
        ShowFromTray();
    } else if (sender == btn_Color) {
        ColorCommand();
    } else if (sender == f.mnu_List || sender == f.mnu_Table) {
        f.pnl_Table->show();
        // The table/list builder frame's SetListMode(sender == mnu_List) goes
        // here once the frame exists.
    } else if (sender == f.vis_StatusBar) {
        // The main window's layout keeps a status bar shown again at the very
        // bottom, below the Formats and Insert toolbars.
    } else if (sender == f.mnu_Opt_Defaults) {
        // LoadDefaults comes with the settings.
    }
}

void TFmMain::EOnColorDefault() {
    btn_Color->SetSelectedColor(std::nullopt);
}

void TFmMain::ColorCommand() {
    const std::optional<QColor> color = btn_Color->SelectedColor();
    if (!color) {
        return;
    }
    MessageBuffer()->WrapSelection(QStringLiteral("[color=") + ColorValueText(*color) + u']',
                                   QStringLiteral("[/color]"), QString(), true);
}

void TFmMain::EOnVisible(QObject* sender) {
    Ui::TFmMain& f = *ui_;
    if (sender == f.pnl_Smiles) {
        if (f.pnl_Smiles->isHidden()) {
            HidePanelFrame(f.pnl_Smiles);
        } else {
            ShowPanelFrame(f.pnl_Smiles);
        }
        f.vis_Smiles->setChecked(!f.pnl_Smiles->isHidden());
    } else if (sender == f.pnl_Table) {
        if (f.pnl_Table->isHidden()) {
            HidePanelFrame(f.pnl_Table);
        } else {
            ShowPanelFrame(f.pnl_Table);
        }
    } else if (sender == f.vis_Smiles) {
        f.pnl_Smiles->setVisible(f.vis_Smiles->isChecked());
    }
}

// A panel's frame is made here when its dock is shown, placed in the dock, and
// its InsertText signal connected to InsertPanelText: panels hand their text
// back and never reach into the message buffer themselves.
void TFmMain::ShowPanelFrame(QWidget* panel) {
    if (panel == ui_->pnl_Smiles && FSmiles == nullptr) {
        // The smiles frame is made here, owned by the window and placed in
        // pnl_Smiles, once it exists.
    } else if (panel == ui_->pnl_Table && FTables == nullptr) {
        // The table/list builder frame is made here, owned by the window and
        // placed in pnl_Table, once it exists.
    }
}

void TFmMain::InsertPanelText(const QString& text) {
    MessageBuffer()->ReplaceSelection(text);
}

void TFmMain::HidePanelFrame(QWidget* panel) {
    QPointer<QWidget>& frame = panel == ui_->pnl_Smiles ? FSmiles : FTables;
    delete frame.data();
    frame = nullptr;
}

void TFmMain::EOnPopup(QObject* sender) {
    if (sender == ui_->mnu_Table) {
        // The table-size picker opens here, beneath the Table button.
    } else if (sender == ui_->mnu_View_Languages) {
        // The language items are rebuilt here with the settings.
    }
}

bool TFmMain::event(QEvent* event) {
    // The long hint of whatever the pointer is over goes to lbl_AutoHint.
    if (event->type() == QEvent::StatusTip) {
        lbl_AutoHint->setText(static_cast<QStatusTipEvent*>(event)->tip());
        lbl_AutoHint->update();
        return true;
    }
    return QMainWindow::event(event);
}

void TFmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shownOnce_ && !event->spontaneous()) {
        shownOnce_ = true;
        FormShow();
    }
}

void TFmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // Into the tray only where the desktop has one, so that the window can
        // never become unreachable.
        if (isMinimized() && minimizeToTray_ && trayAvailable_()) {
            QTimer::singleShot(0, this, [this] { MinimizeToTray(); });
        }
    } else if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FormActivate();
    }
}

void TFmMain::MinimizeToTray() {
    if (!isMinimized()) {
        return;
    }
    hide();
    TrayIcon_->show();
}

void TFmMain::ShowFromTray() {
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    TrayIcon_->hide();
}
