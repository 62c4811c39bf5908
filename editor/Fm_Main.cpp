#include "editor/Fm_Main.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStatusTipEvent>
#include <QTimer>

#include "app/AppError.h"
#include "app/AppResources.h"
#include "app/DataPaths.h"
#include "app/Fonts.h"
#include "app/Translator.h"
#include "app/Version.h"
#include "editor/ColorButton.h"
#include "editor/Dm_Main.h"
#include "editor/KeyboardReach.h"
#include "editor/LanguagesMenu.h"
#include "editor/MessageBuffer.h"
#include "editor/MessageKeeper.h"
#include "editor/MessageLength.h"
#include "editor/NoticeBar.h"
#include "editor/SpellingMenu.h"
#include "editor/StatusBar.h"
#include "editor/TrayIcon.h"
#include "markup/Frm_Html.h"
#include "markup/PreviewRefresh.h"
#include "smiles/Frm_Smiles.h"
#include "tables/Fm_TblSelect.h"
#include "tables/Frm_Tables.h"
#include "ui_Fm_Main.h"

TFmMain::TFmMain(TDmMain& dm, QWidget* parent)
    : QMainWindow(parent), dm_(dm), ui_(std::make_unique<Ui::TFmMain>()) {
    ui_->setupUi(this);
    setWindowTitle(QStringLiteral(QUILLORA_PRODUCT_NAME));
    setFont(WindowFont());
    ui_->memo_Main->setFont(EditorFont());
    InitAppResources();
    setWindowIcon(QIcon(kAppLogoResource));

    FrmPreview_ = new TFrmHtml(ui_->pnl_Preview);
    ui_->pnl_Preview->setWidget(FrmPreview_);
    FrmPreview_->SetCollections(dm_.str_Collections());
    // What fails while the user types is shown without a box that would take
    // the keys: in the notice bar and the status bar, for as long as it lasts.
    notices_ = new TNoticeBar(ui_->pnl_Editor);
    ui_->lay_Editor->insertWidget(0, notices_);
    previewRefresh_ = std::make_unique<TPreviewRefresh>(*FrmPreview_, ErrorSink());
    connect(previewRefresh_.get(), &TPreviewRefresh::FailureChanged, this,
            [this] { ShowPreviewState(); });

    message_ = new TMessageKeeper(*ui_->memo_Main, DataPath(TDataFile::AutoSave),
                                  DataPath(TDataFile::ReadMe), ErrorSink(), this);
    connect(message_, &TMessageKeeper::AutoSaveOutcome, this, [this] { ShowAutoSaveState(); });
    connect(message_, &TMessageKeeper::PreviousKept, this,
            [this](const QString& keptAs) { status_->ShowPreviousKept(keptAs); });
    connect(message_, &TMessageKeeper::FileStateChanged, this, [this] { ShowFileState(); });

    BuildMenusAndToolbars();
    BuildMenuBarItems();
    ShowFileState();
    status_ = new TStatusBar(ui_->StatusBar);
    connect(ui_->mnu_Opt_AutoSave, &QAction::toggled, this, [this] { ShowAutoSaveState(); });
    tray_ = new TTrayIcon({this, ui_->mnu_Tray_Show, ui_->mnu_Tray_Exit, ui_->mnu_Help->actions()});
    connect(minimizeToTrayItem_, &QAction::toggled, tray_, &TTrayIcon::SetMinimizeToTray);
    languages_ = new TLanguagesMenu(ui_->mnu_View_Languages, dm_.Translator());
    ArrangePanels();
    ConnectVisibilityItems();
    BuildThemesMenu();
    SetUpKeyboardReach();
    SetUpSettings();
    SetUpFindAndZoom();
    SetUpSpelling();
    ShowTheme(dm_.Switcher().Current());
    connect(&dm_.Switcher(), &TThemeSwitcher::ThemeChanged, this,
            [this](const TTheme& theme) { EOnThemeChanged(theme); });
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            GuardedSlot([this](auto&&...) { CommitData(); }));

    PlaceBeforeShowing();
    FormCreate();
}

TFmMain::~TFmMain() {
    FormDestroy();
    // The children go after the members; none of their signals may reach a
    // handler of this window on the way.
    for (QObject* child : findChildren<QObject*>()) {
        disconnect(child, nullptr, this, nullptr);
    }
}

void TFmMain::FormCreate() {
    TMessageBuffer* memo = ui_->memo_Main;
    memo->SetPersistentSelectionSource([this] { return ui_->mnu_Opt_PSelection->isChecked(); });
    dm_.SetShortTagsSource([this] { return ui_->mnu_Opt_ShortTags->isChecked(); });
    dm_.SetMessageKeeper(message_);
    connect(dm_.Action(TActionId::Exit), &QAction::triggered, this,
            GuardedSlot([this](auto&&...) { close(); }));

    connect(ui_->mnu_Opt_ShortTags, &QAction::toggled, &dm_, &TDmMain::UpdateFormatActions);

    // A first start has no settings file yet.
    const bool firstStart = !QFileInfo::exists(dm_.PropStorMan().FileName());
    Guarded([this, firstStart] { message_->OpenAtStart(firstStart); });
    memo->setFocus();
    connect(memo, &TMessageBuffer::Changed, this, GuardedSlot([this](auto&&...) { EOnChange(); }));
    connect(memo, &QPlainTextEdit::cursorPositionChanged, this, [this] { ShowCaretPosition(); });
    ShowCaretPosition();
    status_->ShowLength(ForumLength(memo->Text()));
    connect(memo, &TMessageBuffer::FileDropped, this,
            [this](const QString& file) { OpenFile(file); });
    setAcceptDrops(true);
    // The first preview without the auto-save: the previous run's copy stays
    // until the user changes something.
    Guarded([this, memo] { previewRefresh_->Refresh(memo->Text(), dm_.PreviewBuilder()); });
    // Without tags every Format command does nothing; say so once rather
    // than leave Ctrl+B silently dead.
    if (dm_.str_Tags().HasNoTags()) {
        status_->ShowMissingTags(DataPath(TDataFile::TagCatalogue));
    }
}

void TFmMain::FormShow() {
    Guarded([this] { LoadWindowState(); });
    // The settings have chosen the dictionary by now.
    spelling_->Start();
    // The caret is in the editor, whatever took the focus while the window was made.
    ui_->memo_Main->setFocus();
}

void TFmMain::FormActivate() {
    Guarded([this] { SaveDefaultsOnce(); });
}

void TFmMain::FormDestroy() {
    // A window never shown has not loaded the settings: saving would put the
    // built-in state in place of the user's.
    if (shownOnce_) {
        Guarded([this] { SaveWindowState(); });
    }
}

void TFmMain::closeEvent(QCloseEvent* event) {
    if (!KeepMessageAtClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool TFmMain::KeepMessageAtClose() {
    if (!ui_->mnu_Opt_AutoSave->isChecked()) {
        return true;
    }
    QStringList folders{XdgStateHome() + QStringLiteral("quillora/")};
    // Qt answers an empty path for a temporary folder it cannot use: that is
    // no folder, and certainly not the root.
    if (const QString temp = QDir::tempPath(); QFileInfo(temp).isDir()) {
        folders.append(temp + u'/');
    }
    const std::optional<QString> keptAs = message_->KeepAtClose(folders);
    if (!keptAs) {
        return true;
    }
    const QString failure = message_->AutoSaver().LastError();
    const TTranslator& translator = dm_.Translator();
    if (keptAs->isEmpty()) {
        ReportError(
            translator.Text(Texts(), kKeptNowhereNumber, QString::fromUtf8(kKeptNowhereText))
                .arg(failure));
        return false;
    }
    ReportError(
        translator.Text(Texts(), kKeptElsewhereNumber, QString::fromUtf8(kKeptElsewhereText))
            .arg(failure, *keptAs));
    return true;
}

void TFmMain::Quit() {
    ui_->mnu_Tray_Exit->trigger();
}

void TFmMain::CommitData() {
    if (shownOnce_) {
        SaveWindowState();
    }
    message_->FlushAutoSave();
}

void TFmMain::EOnClick(QObject* sender) {
    Ui::TFmMain& f = *ui_;
    if (sender == btn_Color) {
        ColorCommand();
    } else if (sender == f.mnu_List || sender == f.mnu_Table) {
        // A panel already shown keeps its frame and only changes mode.
        f.pnl_Table->show();
        ShowPanelFrame(f.pnl_Table);
        TablesBuilder()->SetListMode(sender == f.mnu_List);
        // The cells are what the user fills next, whichever way the builder came.
        FocusStop(FTables);
    } else if (sender == f.mnu_Opt_Defaults) {
        LoadDefaults();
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
    ui_->memo_Main->WrapSelection(QStringLiteral("[color=") + ColorValueText(*color) + u']',
                                  QStringLiteral("[/color]"), QString(), true);
}

void TFmMain::EOnVisible(QObject* sender) {
    Ui::TFmMain& f = *ui_;
    if (sender == f.pnl_Smiles) {
        // Ticked first: a frame that fails to start leaves the panel shown,
        // and an unticked item would only show it again, which does nothing.
        f.vis_Smiles->setChecked(!f.pnl_Smiles->isHidden());
        if (f.pnl_Smiles->isHidden()) {
            HidePanelFrame(f.pnl_Smiles);
        } else {
            ShowPanelFrame(f.pnl_Smiles);
        }
    } else if (sender == f.pnl_Table) {
        if (f.pnl_Table->isHidden()) {
            HidePanelFrame(f.pnl_Table);
        } else {
            ShowPanelFrame(f.pnl_Table);
        }
    } else if (sender == f.vis_Smiles) {
        f.pnl_Smiles->setVisible(f.vis_Smiles->isChecked());
        if (f.vis_Smiles->isChecked()) {
            FocusOpenedPanel(FSmiles);
        }
    }
}

// A panel's frame is made here when its dock is shown, placed in the dock, and
// its InsertText signal connected to InsertPanelText: panels hand their text
// back and never reach into the message buffer themselves. A frame takes the
// interface language through a lookup of its section that always reads the
// current language, and follows each switch in its EOnLanguageChanged.
void TFmMain::ShowPanelFrame(QWidget* panel) {
    if (panel == ui_->pnl_Smiles && FSmiles == nullptr) {
        // A collection whose table cannot be read leaves no frame: the panel
        // stays empty and its next showing tries again.
        auto* frame = new TFrmSmiles(
            dm_.str_Collections(),
            [this](const QString& code, const QString& markup) { dm_.SetSmile(code, markup); },
            [this] { return LanguageName(); }, ui_->pnl_Smiles);
        ui_->pnl_Smiles->setWidget(frame);
        frame->ApplyTexts(dm_.Translator().Lookup(TFrmSmiles::Texts()));
        connect(&dm_.Translator(), &TTranslator::LanguageChanged, frame,
                &TFrmSmiles::EOnLanguageChanged);
        connect(frame, &TFrmSmiles::InsertText, this,
                GuardedSlot([this](const QString& text) { InsertPanelText(text); }));
        FSmiles = frame;
        SpreadWindowFont();
        frame->FrameResize();
    } else if (panel == ui_->pnl_Table && FTables == nullptr) {
        auto* frame = new TFrmTables(ui_->pnl_Table, dm_.Translator().Lookup(TFrmTables::Texts()));
        connect(&dm_.Translator(), &TTranslator::LanguageChanged, frame,
                &TFrmTables::EOnLanguageChanged);
        ui_->pnl_Table->setWidget(frame);
        connect(frame, &TFrmTables::InsertText, this,
                GuardedSlot([this](const QString& text) { InsertPanelText(text); }));
        FTables = frame;
        SpreadWindowFont();
    }
}

QString TFmMain::LanguageName() const {
    return dm_.LanguageName();
}

TFrmTables* TFmMain::TablesBuilder() const {
    return qobject_cast<TFrmTables*>(FTables.data());
}

void TFmMain::HidePanelFrame(QWidget* panel) {
    QPointer<QWidget>& frame = panel == ui_->pnl_Smiles ? FSmiles : FTables;
    delete frame.data();
    frame = nullptr;
}

void TFmMain::EOnPopup(QObject* sender) {
    if (sender == ui_->mnu_Table) {
        // A new picker each time; it hands its result back by triggering
        // mnu_Table and filling the builder that brings up. The split button
        // never opens its own (empty) menu.
        auto* picker = new TFmTblSelect([this] { return TablesBuilder(); }, this,
                                        dm_.Translator().Lookup(TFmTblSelect::Texts()));
        picker->ShowForItem(ui_->tbar_Menu, ui_->mnu_Table);
    }
}

bool TFmMain::event(QEvent* event) {
    // The long hint of whatever the pointer is over goes to lbl_AutoHint.
    if (event->type() == QEvent::StatusTip) {
        status_->ShowHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    if (event->type() == QEvent::Paint && !paintedOnce_) {
        paintedOnce_ = true;
        // The dictionary is read once the window is on the screen: reading
        // it beside the first showing would slow that down on a busy machine.
        QTimer::singleShot(0, spelling_, &TSpelling::BeginReading);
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
        tray_->WindowStateChanged();
    } else if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FormActivate();
    }
}

void TFmMain::RestoreMinimised() {
    tray_->RestoreMinimised();
}

void TFmMain::SetTrayAvailability(std::function<bool()> available) {
    tray_->SetAvailability(std::move(available));
}

QSystemTrayIcon* TFmMain::TrayIcon() const {
    return tray_->TrayIcon();
}

QMenu* TFmMain::TrayMenu() const {
    return tray_->TrayMenu();
}

QLabel* TFmMain::AutoHintLabel() const {
    return status_->AutoHintLabel();
}

QLabel* TFmMain::AutoSaveStateLabel() const {
    return status_->AutoSaveStateLabel();
}

QLabel* TFmMain::PreviewStateLabel() const {
    return status_->PreviewStateLabel();
}

int TFmMain::LanguageTag() const {
    return languages_->Tag();
}
