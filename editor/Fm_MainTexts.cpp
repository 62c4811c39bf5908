/*
 * Puts the main window's translatable texts on the menus, items, panels and messages that show
 * them. Each table row joins a number and its English wording to a small setter, and the setters
 * capture nothing, so whatever they touch has to reach them through TWindowParts. SetUpSettings
 * registers Texts() and ApplyTexts with the translator; ApplyTexts then gathers the parts, hands
 * them to the table with the lookup, and takes the product title back out. Rows with the same
 * English stay separate because they serve different places: "Preview" is a menu item in row 20
 * and a panel title in row 30.
 */
#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QToolButton>

#include "app/TextTable.h"
#include "app/Version.h"
#include "editor/ActionTable.h"
#include "editor/ColorButton.h"
#include "editor/Fm_Main.h"
#include "editor/HelpWindows.h"
#include "editor/MenuBar.h"
#include "editor/NoticeBar.h"
#include "editor/StatusBar.h"
#include "editor/TrayIcon.h"
#include "ui_Fm_Main.h"

// The main window's translatable texts. The numbers are the ones language
// files know them by: a number is never reused, and a new text takes the
// next free one. The items that show commands take their texts from the
// data module's actions; theme names are never translated.

namespace {

// What a text of the window is set on; the window's parts by their documented
// names, with the few that the form does not hold.
struct TWindowParts {
    // Needed by SetItemText, which searches the window's children for the actions that have no
    // member in the form.
    TFmMain& window;
    // Reached by reference, so the struct must not outlive the window; ApplyTexts keeps it only
    // for the length of its own call.
    Ui::TFmMain& f;
    // Two of its actions have texts of their own, set by rows 45 and 46.
    TColorButton* btn_Color;
    // Its tooltip is the product name from row 47, a separate number from the title in row 1, so a
    // language file can word the two differently.
    QSystemTrayIcon* TrayIcon;
    // Takes wordings rather than finished messages: "Ln %1, Col %2" is handed over with its place
    // markers still in it, as are the length and zoom texts. A translation has to keep the
    // markers, or the values have nowhere to go.
    TStatusBar& status;
    // One wording for each topic, AutoSave from row 56 and Preview from row 57, both with a %1
    // left to be filled in later.
    TNoticeBar& notices;
    THelpWindows& help;
    // A menu made outside the form, so it is passed in as a pointer and titled by row 73.
    QMenu* recent;
    // The one member that carries a result out: row 1 writes it here, and ApplyTexts copies it to
    // the window after the table has been applied. Every other member is something the setters act
    // on.
    QString productTitle;
};

// An item the form does not hold, found by its name.
void SetItemText(TWindowParts& p, const char* name, const QString& text) {
    // The search goes through all levels below the window and its result is used at once, so the
    // action must exist under exactly this object name before texts are applied. Whoever renames
    // such an action must change its row too, since the compiler cannot connect the two.
    p.window.findChild<QAction*>(QLatin1String(name))->setText(text);
}

// The text goes on unchanged, ampersand included, because Qt reads the access key from it:
// "T&hemes" underlines the h and answers to that letter. A translation may move the ampersand to
// another letter.
void SetMenuTitle(QMenu* menu, const QString& text) {
    menu->setTitle(text);
}

// A command on the menu bar shows its caption with the access key beside its
// icon; the menu and tooltip show the same text.
void SetBarButtonText(QAction* item, const QString& text) {
    item->setText(text);
    // Left unset, the icon text would be derived by Qt from the text with the ampersand stripped,
    // "&List" becoming "List", and the button would lose its access key. Setting it explicitly
    // keeps the ampersand.
    item->setIconText(text);
}

// One translated text serves both the tooltip and the status bar. Row 50 shows the form with two
// parts, "Exit|Quits the application", while row 14 is a single phrase; both pass through the same
// two functions.
void SetHint(QAction* item, const QString& hint) {
    item->setToolTip(ShortHint(hint));
    item->setStatusTip(LongHint(hint));
}

// The chevron that a toolbar shows when its items do not fit.
void SetChevronHint(QWidget* bar, const char* buttonName, const QString& hint) {
    // The names searched for are the ones Qt itself gives its extension buttons,
    // "qt_menubar_ext_button" on a menu bar and "qt_toolbar_ext_button" on a toolbar. If there is
    // no such button the hint is skipped and the rest of the texts still apply. The bar is taken
    // as a plain QWidget so that both kinds fit.
    if (auto* chevron = bar->findChild<QToolButton*>(QLatin1String(buttonName))) {
        chevron->setToolTip(ShortHint(hint));
    }
}

// Shared by rows 40 to 44; the menu's bar in row 39 calls SetChevronHint directly because its
// button has another name.
void SetToolbarChevron(QToolBar* bar, const QString& hint) {
    SetChevronHint(bar, "qt_toolbar_ext_button", hint);
}

// clang-format off
const TTextRows<TWindowParts> kTexts(QStringLiteral("FmMain"), {
    {1, QUILLORA_PRODUCT_NAME, [](TWindowParts& p, const QString& t) { p.productTitle = t; }},
    {2, "&File", [](TWindowParts& p, const QString& t) { SetMenuTitle(p.f.mnu_File, t); }},
    {3, "&Edit", [](TWindowParts& p, const QString& t) { SetMenuTitle(p.f.mnu_Edit, t); }},
    {4, "&View", [](TWindowParts& p, const QString& t) { SetMenuTitle(p.f.mnu_View, t); }},
    {5, "&Toolbars", [](TWindowParts& p, const QString& t) { SetMenuTitle(p.f.mnu_View_ToolBars, t); }},
    {6, "T&hemes", [](TWindowParts& p, const QString& t) { SetMenuTitle(p.f.mnu_View_Themes, t); }},
    {7, "&Languages", [](TWindowParts& p, const QString& t) { SetMenuTitle(p.f.mnu_View_Languages, t); }},
    {8, "F&ormat", [](TWindowParts& p, const QString& t) { SetMenuTitle(p.f.mnu_Format, t); }},
    {9, "&Insert", [](TWindowParts& p, const QString& t) { SetMenuTitle(p.f.mnu_Insert, t); }},
    {10, "&Specials", [](TWindowParts& p, const QString& t) { SetMenuTitle(p.f.mnu_Specials, t); }},
    {11, "O&ptions", [](TWindowParts& p, const QString& t) { SetMenuTitle(p.f.mnu_Options, t); }},
    {12, "AutoSave", [](TWindowParts& p, const QString& t) { p.f.mnu_Opt_AutoSave->setText(t); }},
    {13, "Short tags", [](TWindowParts& p, const QString& t) { p.f.mnu_Opt_ShortTags->setText(t); }},
    {14, "Use Short tags when possible", [](TWindowParts& p, const QString& t) { SetHint(p.f.mnu_Opt_ShortTags, t); }},
    {15, "Persistent selection", [](TWindowParts& p, const QString& t) { p.f.mnu_Opt_PSelection->setText(t); }},
    {16, "Load Defaults", [](TWindowParts& p, const QString& t) { p.f.mnu_Opt_Defaults->setText(t); }},
    {17, "Tools", [](TWindowParts& p, const QString& t) { SetMenuTitle(p.f.mnu_Tools, t); }},
    {18, "&Help", [](TWindowParts& p, const QString& t) { SetMenuTitle(p.f.mnu_Help, t); }},
    {19, "Links", [](TWindowParts& p, const QString& t) { SetMenuTitle(p.f.mnu_Links, t); }},
    {20, "Preview", [](TWindowParts& p, const QString& t) { p.f.vis_Preview->setText(t); }},
    {21, "Files Toolbar", [](TWindowParts& p, const QString& t) { p.f.vis_Files->setText(t); }},
    {22, "Editor Toolbar", [](TWindowParts& p, const QString& t) { p.f.vis_Editor->setText(t); }},
    {23, "Formats Toolbar", [](TWindowParts& p, const QString& t) { p.f.vis_Formats->setText(t); }},
    {24, "Insert Toolbar", [](TWindowParts& p, const QString& t) { p.f.vis_Insert->setText(t); }},
    {25, "Special Functions", [](TWindowParts& p, const QString& t) { p.f.vis_Specials->setText(t); }},
    {26, "Status Bar", [](TWindowParts& p, const QString& t) { p.f.vis_StatusBar->setText(t); }},
    {27, "S&miles Panel", [](TWindowParts& p, const QString& t) { SetBarButtonText(p.f.vis_Smiles, t); }},
    {28, "&List", [](TWindowParts& p, const QString& t) { SetBarButtonText(p.f.mnu_List, t); }},
    {29, "&Table", [](TWindowParts& p, const QString& t) { SetBarButtonText(p.f.mnu_Table, t); }},
    {30, "Preview", [](TWindowParts& p, const QString& t) { p.f.pnl_Preview->setWindowTitle(t); }},
    {31, "Create Table/List", [](TWindowParts& p, const QString& t) { p.f.pnl_Table->setWindowTitle(t); }},
    {32, "Smiles", [](TWindowParts& p, const QString& t) { p.f.pnl_Smiles->setWindowTitle(t); }},
    {33, "Main Menu", [](TWindowParts& p, const QString& t) { p.f.tbar_Menu->setWindowTitle(t); }},
    {34, "Files Toolbar", [](TWindowParts& p, const QString& t) { p.f.tbar_Files->setWindowTitle(t); }},
    {35, "Editor Toolbar", [](TWindowParts& p, const QString& t) { p.f.tbar_Editor->setWindowTitle(t); }},
    {36, "Special Functions", [](TWindowParts& p, const QString& t) { p.f.tbar_Specials->setWindowTitle(t); }},
    {37, "Formats Toolbar", [](TWindowParts& p, const QString& t) { p.f.tbar_Format->setWindowTitle(t); }},
    {38, "Insert Toolbar", [](TWindowParts& p, const QString& t) { p.f.tbar_Insert->setWindowTitle(t); }},
    {39, "More Buttons", [](TWindowParts& p, const QString& t) { SetChevronHint(p.f.tbar_Menu, "qt_menubar_ext_button", t); }},
    {40, "More Buttons", [](TWindowParts& p, const QString& t) { SetToolbarChevron(p.f.tbar_Files, t); }},
    {41, "More Buttons", [](TWindowParts& p, const QString& t) { SetToolbarChevron(p.f.tbar_Editor, t); }},
    {42, "More Buttons", [](TWindowParts& p, const QString& t) { SetToolbarChevron(p.f.tbar_Specials, t); }},
    {43, "More Buttons", [](TWindowParts& p, const QString& t) { SetToolbarChevron(p.f.tbar_Format, t); }},
    {44, "More Buttons", [](TWindowParts& p, const QString& t) { SetToolbarChevron(p.f.tbar_Insert, t); }},
    {45, "Custom ...", [](TWindowParts& p, const QString& t) { p.btn_Color->CustomAction()->setText(t); }},
    {46, "Default", [](TWindowParts& p, const QString& t) { p.btn_Color->DefaultAction()->setText(t); }},
    {47, QUILLORA_PRODUCT_NAME, [](TWindowParts& p, const QString& t) { p.TrayIcon->setToolTip(t); }},
    {48, "Show", [](TWindowParts& p, const QString& t) { p.f.mnu_Tray_Show->setText(t); }},
    {49, "E&xit", [](TWindowParts& p, const QString& t) { p.f.mnu_Tray_Exit->setText(t); }},
    {50, "Exit|Quits the application", [](TWindowParts& p, const QString& t) { SetHint(p.f.mnu_Tray_Exit, t); }},
    {51, "AutoSave failed", [](TWindowParts& p, const QString& t) { p.status.SetAutoSaveFailedText(t); }},
    {52, "Preview failed", [](TWindowParts& p, const QString& t) { p.status.SetPreviewFailedText(t); }},
    {53, "Formatting commands insert nothing: no tags in \"%1\".", [](TWindowParts& p, const QString& t) { p.status.SetMissingTagsText(t); }},
    {54, "The earlier auto-saved message could not be read; it is kept as \"%1\".", [](TWindowParts& p, const QString& t) { p.status.SetPreviousKeptText(t); }},
    {55, "&Table Size...", [](TWindowParts& p, const QString& t) { SetItemText(p, "mnu_Ins_TableSize", t); }},
    {56, "The message could not be auto-saved; it is still here in the editor, and AutoSave tries again at your next change. %1", [](TWindowParts& p, const QString& t) { p.notices.SetWording(TNoticeBar::TTopic::AutoSave, t); }},
    {57, "The preview cannot be updated. %1", [](TWindowParts& p, const QString& t) { p.notices.SetWording(TNoticeBar::TTopic::Preview, t); }},
    {58, "Ln %1, Col %2", [](TWindowParts& p, const QString& t) { p.status.SetPositionText(t); }},
    {59, "%1 characters", [](TWindowParts& p, const QString& t) { p.status.SetLengthText(t); }},
    {60, "Zoom %1%", [](TWindowParts& p, const QString& t) { p.status.SetZoomText(t); }},
    {61, "AutoSave on", [](TWindowParts& p, const QString& t) { p.status.SetAutoSaveOnText(t); }},
    {62, "AutoSave off", [](TWindowParts& p, const QString& t) { p.status.SetAutoSaveOffText(t); }},
    {63, "&Full Screen", [](TWindowParts& p, const QString& t) { SetItemText(p, "mnu_View_FullScreen", t); }},
    {64, "&Minimise to Tray", [](TWindowParts& p, const QString& t) { SetItemText(p, "mnu_Opt_MinimizeToTray", t); }},
    {65, "&Keyboard Shortcuts", [](TWindowParts& p, const QString& t) { SetItemText(p, "mnu_Help_Shortcuts", t); }},
    {66, "&Welcome Text", [](TWindowParts& p, const QString& t) { SetItemText(p, "mnu_Help_Welcome", t); }},
    {67, "Command", [](TWindowParts& p, const QString& t) { p.help.SetCommandHeading(t); }},
    {68, "Keys", [](TWindowParts& p, const QString& t) { p.help.SetKeysHeading(t); }},
    {69, "Next Pane", [](TWindowParts& p, const QString& t) { SetItemText(p, "act_View_NextPane", t); }},
    {70, "Previous Pane", [](TWindowParts& p, const QString& t) { SetItemText(p, "act_View_PrevPane", t); }},
    {71, "Preview Follows &Editing", [](TWindowParts& p, const QString& t) { SetItemText(p, "mnu_View_FollowEditing", t); }},
    {72, "&Color", [](TWindowParts& p, const QString& t) { SetItemText(p, "mnu_Color", t); }},
    {73, "Open &Recent", [](TWindowParts& p, const QString& t) { SetMenuTitle(p.recent, t); }},
    // Read when they are said, at the end of a run.
    {74, kKeptElsewhereText, [](TWindowParts&, const QString&) {}},
    {75, kKeptNowhereText, [](TWindowParts&, const QString&) {}},
});
// clang-format on

}  // namespace

// The table is a constant of the whole program, so the reference stays valid however long the
// translator keeps it.
const TTextTable& TFmMain::Texts() {
    return kTexts;
}

// Runs with the lookup the translator supplies, and can run again for another language, so it only
// overwrites texts and adds nothing. The tray, status, notices and help objects are dereferenced
// here, so they have to be created before the first call.
void TFmMain::ApplyTexts(const TTextLookup& lookup) {
    // The values are matched to the struct's members by position, so a member added or moved there
    // needs the same change here. The last pair of braces starts the product title empty, for row
    // 1 to fill.
    TWindowParts parts{*this,    *ui_,      btn_Color, tray_->TrayIcon(),
                       *status_, *notices_, *help_,    mnu_File_Recent,
                       {}};
    kTexts.Apply(lookup, parts);
    productTitle_ = parts.productTitle;
    // Last, so that it runs with the new texts and the new productTitle_ already in place.
    ShowFileState();
}
