#pragma once

#include <functional>
#include <memory>

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include "app/IniFile.h"
#include "app/TextLookup.h"
#include "app/Version.h"
#include "editor/ToolbarLayout.h"
#include "editor/WindowPlacement.h"

class QActionGroup;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class TColorButton;
class TDmMain;
class TFrmHtml;
class TFrmFind;
class TFrmTables;
class THelpWindows;
class TInputOrigin;
class TLanguagesMenu;
class TMessageKeeper;
class TNoticeBar;
class TPreviewRefresh;
class TPreviewShare;
class TSplitButton;
class TSpelling;
class TStatusBar;
class TTextTable;
class TTrayIcon;
struct TTheme;

namespace Ui {
class TFmMain;
}

// Said at the end of a run whose auto-save copy could not be written: where
// the message was kept instead (%1 the failure, %2 the copy), or that it was
// kept nowhere, so that the window stays open.
constexpr char kKeptElsewhereText[] =
    "The message could not be auto-saved: %1\nIt was saved to \"%2\" instead.";
constexpr int kKeptElsewhereNumber = 74;
constexpr char kKeptNowhereText[] =
    "The message could not be auto-saved: %1\nNo other folder took it either. The window stays "
    "open: save the message with File > Save As, or turn Options > AutoSave off to close "
    "without it.";
constexpr int kKeptNowhereNumber = 75;

// The editor's one top-level window: the message buffer with the live
// preview above it, the menu bar, toolbars, dockable panels, status bar and
// tray icon. After every change of the message it saves the auto-save copy
// and hands the text to the preview's refresh.
class TFmMain : public QMainWindow {
    Q_OBJECT
public:
    // Takes its commands and shared lists from dm, which outlives it; runs
    // FormCreate.
    explicit TFmMain(TDmMain& dm, QWidget* parent = nullptr);
    ~TFmMain() override;

    // The parts other code reaches; the rest is found by objectName.
    TFrmHtml* FrmPreview() const { return FrmPreview_; }
    TColorButton* ColorButton() const { return btn_Color; }
    TSplitButton* TableButton() const { return tableButton_; }
    QLabel* AutoHintLabel() const;
    QLabel* AutoSaveStateLabel() const;
    QLabel* PreviewStateLabel() const;
    TStatusBar& Status() const { return *status_; }
    // The bar above the editor that tells of a failing auto-save or preview.
    TNoticeBar* NoticeBar() const { return notices_; }
    // The Help menu's windows beside the message.
    THelpWindows& HelpWindows() const { return *help_; }
    QSystemTrayIcon* TrayIcon() const;
    TFrmFind* FindBar() const;
    QMenu* TrayMenu() const;
    QWidget* SmilesFrame() const { return FSmiles; }
    QWidget* TablesFrame() const { return FTables; }
    // The editor's markup highlighting and spell checking.
    TSpelling* Spelling() const { return spelling_; }
    // The preview's share of the height it and the editor have together.
    TPreviewShare& PreviewShare() const { return *previewShare_; }
    // What keeps the preview up to date with the message.
    TPreviewRefresh& PreviewRefresh() const { return *previewRefresh_; }
    // The preview document the view was last given.
    const QString& PreviewDocument() const;

    // Whether the desktop offers a notification area; the platform's answer
    // unless a test puts in its own.
    void SetTrayAvailability(std::function<bool()> available);

    // Auto-save and preview refresh, run on every change of the message.
    void EOnChange();

    // Another copy of the program was started: the window comes back when it
    // is minimised or hidden in the tray; an open window, even a covered one,
    // is left where it is.
    void RestoreMinimised();

    // Opens the first file named among arguments (a relative name taken
    // from folder) as File > Open does; nothing without one.
    void OpenFromCommandLine(const QStringList& arguments, const QString& folder);
    // The same for the command line of a later start, after which the window
    // comes to the front, from the tray too.
    void OpenFromLaterStart(const QStringList& arguments, const QString& folder);

    // Ends the run as the tray's Exit does, also from the tray or under a
    // modal dialog: the window closes and its destruction writes the settings.
    void Quit();
    // Writes what the window's destruction would write (settings, the
    // auto-save waiting), now; a logout's request to save runs it.
    void CommitData();

    // Where a panel's frame hands back its text (its InsertText signal): in
    // place of the selection, as one change of the message; the keyboard goes
    // back to the editor, the caret after the text.
    void InsertPanelText(const QString& text);

    // F6 and Ctrl+Tab (forward), Shift+F6 and Ctrl+Shift+Tab (back): the
    // keyboard goes round the editor, the preview and each open panel.
    void CycleFocus(bool forward);

    // The settings: layout and theme, then the "FmMain" set (placement, the
    // three options, the language index), from and to the file the settings
    // store names. Loading ends with EAfterLoadProps.
    void LoadWindowState();
    void SaveWindowState();
    // Writes the defaults file when it does not exist yet.
    void SaveDefaultsOnce();
    // Brings back the defaults file's state at once and deletes the settings
    // file, all but its addresses; nothing without a defaults file.
    void LoadDefaults();
    // The index into the language list that the user chose last (the Tag of
    // mnu_View_Languages); stored with the settings.
    int LanguageTag() const;

    // The execute handler of the commands the window carries out itself: the
    // find bar's and the zoom's.
    void EOnExecute(QAction* sender);
    // The zoom of the editor's text and of the preview's page, in percent;
    // each is kept in the settings.
    int EditorZoom() const { return editorZoom_; }
    int PreviewZoom() const { return previewZoom_; }
    void SetEditorZoom(int percent);
    void SetPreviewZoom(int percent);

    // The window's translatable texts (section "FmMain").
    static const TTextTable& Texts();

protected:
    bool event(QEvent* event) override;
    // The run's message is never dropped unsaid: see KeepMessageAtClose.
    void closeEvent(QCloseEvent* event) override;
    // A file dropped anywhere on the window that takes no drop itself (the
    // preview, the bars) is opened as the editor opens one.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormDestroy();

    void BuildMenusAndToolbars();
    void BuildMenuBarItems();
    void BuildRecentFilesMenu();
    void FillRecentFilesMenu();
    // The title and the recent files menu after the message's file changed.
    void ShowFileState();
    // Where the auto-save failed, keeps the message elsewhere and says where;
    // false, said too, when nothing could keep it and the window must stay.
    bool KeepMessageAtClose();
    // Opens fileName as File > Open does, errors reported; true when it was.
    bool OpenFile(const QString& fileName);
    void ConnectVisibilityItems();
    void ArrangePanels();
    void BuildThemesMenu();
    void SetUpSettings();
    void SetUpSpelling();
    // The theme's effects on the window: EOnThemeChanged after a switch,
    // ShowTheme also for the theme the window is made in.
    void EOnThemeChanged(const TTheme& theme);
    void ShowTheme(const TTheme& theme);
    void ShowEditorMenu(const QPoint& at);
    void SpreadWindowFont();
    void SetUpFindAndZoom();
    void SetUpKeyboardReach();
    // The items the window carries out itself beside the documented ones:
    // View's Full Screen, Options' Minimise to Tray, Help's Keyboard
    // Shortcuts and Welcome Text.
    void BuildWindowItems();
    void SetFullScreen(bool on);
    // The parts CycleFocus goes round, in order; a panel not open is null.
    QList<QWidget*> FocusStops() const;
    // A panel just opened takes the keyboard when it was opened from the keyboard.
    void FocusOpenedPanel(QWidget* frame);
    void FindAndZoomLoad(const TIniFile& ini);
    void FindAndZoomSave(TIniFile& ini) const;
    // The preview when it has the keyboard focus, else the editor.
    bool PreviewHasFocus() const;

    void ForgetSettings();
    void PropStorageLoad(const TIniFile& ini);
    void PropStorageSave(TIniFile& ini) const;
    void EAfterLoadProps();
    TWindowPlacement Placement() const;
    void ApplyPlacement(const TWindowPlacement& placement);
    void PlaceBeforeShowing();
    bool InNormalState() const;
    void NoteNormalPlacement(const QSize& before);
    void ApplyTexts(const TTextLookup& lookup);

    void ShowAutoSaveState();
    void ShowPreviewState();
    void ShowCaretPosition();

    // The shared handlers of the window's own items, one branch per sender.
    void EOnClick(QObject* sender);
    void EOnColorDefault();
    void EOnVisible(QObject* sender);
    void EOnPopup(QObject* sender);

    void ColorCommand();
    void ShowPanelFrame(QWidget* panel);
    void HidePanelFrame(QWidget* panel);
    // The name of the interface language: "English" for the built-in one,
    // else the language file's name.
    QString LanguageName() const;
    // The table/list builder while pnl_Table is shown, else null.
    TFrmTables* TablesBuilder() const;

    TDmMain& dm_;
    std::unique_ptr<Ui::TFmMain> ui_;
    TFrmHtml* FrmPreview_ = nullptr;
    TColorButton* btn_Color = nullptr;
    TSplitButton* tableButton_ = nullptr;
    QMenu* pop_Editor = nullptr;
    QMenu* mnu_File_Recent = nullptr;
    // The product's name in the interface language, the end of every title.
    QString productTitle_ = QStringLiteral(QUILLORA_PRODUCT_NAME);
    TSpelling* spelling_ = nullptr;
    // The message's life (open, save, auto-save), and the window's shares
    // that keep a state of their own.
    TMessageKeeper* message_ = nullptr;
    TStatusBar* status_ = nullptr;
    TNoticeBar* notices_ = nullptr;
    TTrayIcon* tray_ = nullptr;
    TLanguagesMenu* languages_ = nullptr;
    TInputOrigin* inputOrigin_ = nullptr;
    THelpWindows* help_ = nullptr;
    QAction* fullScreenItem_ = nullptr;
    QAction* minimizeToTrayItem_ = nullptr;
    QAction* followEditingItem_ = nullptr;
    TPreviewShare* previewShare_ = nullptr;
    bool maximizedBeforeFullScreen_ = false;

    // The smiles frame and the table/list builder frame exist exactly while
    // their panels are shown.
    QPointer<QWidget> FSmiles;
    QPointer<QWidget> FTables;

    // The toolbar layout keeper, and the item group of the Themes submenu.
    std::unique_ptr<TCustomizer> Customizer;
    QActionGroup* grp_Themes = nullptr;
    int editorZoom_ = 100;
    int previewZoom_ = 100;

    // The frame's position and the client area's size the user chose, in the
    // normal state.
    QRect normalPlacement_;
    bool shownOnce_ = false;
    bool paintedOnce_ = false;
    // Last, so that it goes first: no document arrives once the window is going.
    std::unique_ptr<TPreviewRefresh> previewRefresh_;
};
