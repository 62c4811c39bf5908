#include <climits>
#include <memory>
#include <optional>

#include <QAction>
#include <QActionGroup>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QToolBar>

#include "app/Addresses.h"
#include "app/AppError.h"
#include "app/DataPaths.h"
#include "app/Themes.h"
#include "app/Translator.h"
#include "editor/Dm_Main.h"
#include "editor/Fm_Main.h"
#include "editor/Frm_Find.h"
#include "editor/LanguagesMenu.h"
#include "editor/MessageKeeper.h"
#include "editor/PanelPlacement.h"
#include "editor/PreviewShare.h"
#include "editor/SpellingMenu.h"
#include "markup/Frm_Html.h"
#include "ui_Fm_Main.h"

// The main window's settings: what lasts between runs (placement, options,
// language, toolbar layout, theme), the defaults snapshot and its return, and
// the Themes submenu with what follows the theme.

namespace {

const QString kPropertySet = QStringLiteral("FmMain");
// The theme's colours for misspelled words and for the find bar's matches.
const QString kMisspelledColor = QStringLiteral("Misspelled");
const QString kFindMatchColor = QStringLiteral("FindMatch");

// The stored properties, named by their path from the window ("<P>" is the
// item itself).
const QString kAutoSaveKey =
    QStringLiteral("Dock_Menu.tbar_Menu.mnu_Options.mnu_Opt_AutoSave.<P>.Checked");
const QString kPSelectionKey =
    QStringLiteral("Dock_Menu.tbar_Menu.mnu_Options.mnu_Opt_PSelection.<P>.Checked");
const QString kShortTagsKey =
    QStringLiteral("Dock_Menu.tbar_Menu.mnu_Options.mnu_Opt_ShortTags.<P>.Checked");
const QString kMinimizeToTrayKey =
    QStringLiteral("Dock_Menu.tbar_Menu.mnu_Options.mnu_Opt_MinimizeToTray.<P>.Checked");
const QString kFollowEditingKey =
    QStringLiteral("Dock_Menu.tbar_Menu.mnu_View.mnu_View_FollowEditing.<P>.Checked");
// The preview's share of the height it has with the editor, in thousandths.
const QString kPreviewShareKey = QStringLiteral("pnl_Back.Dock_T2.pnl_Preview.<P>.HeightShare");
constexpr int kShareUnits = 1000;
const QString kLanguageTagKey =
    QStringLiteral("Dock_Menu.tbar_Menu.mnu_View.mnu_View_Languages.<P>.Tag");
// Which language the index stood for: its file's name and its identifier.
const QString kLanguageFileKey =
    QStringLiteral("Dock_Menu.tbar_Menu.mnu_View.mnu_View_Languages.<P>.LangFile");
const QString kLanguageIdKey =
    QStringLiteral("Dock_Menu.tbar_Menu.mnu_View.mnu_View_Languages.<P>.LangId");
// The dictionary chosen, "Off", or empty to follow the interface language.
const QString kSpellingKey =
    QStringLiteral("Dock_Menu.tbar_Menu.mnu_Options.mnu_Opt_Spelling.<P>.Language");

// Points the settings store at another file for as long as it lives; the
// store names the settings file again afterwards, whatever happened between.
class TStoreRedirect {
public:
    TStoreRedirect(TDmMain& dm, const QString& fileName) : dm_(dm) { dm_.PointStoreAt(fileName); }
    ~TStoreRedirect() { dm_.PointStoreAt(DataPath(TDataFile::Settings)); }
    TStoreRedirect(const TStoreRedirect&) = delete;
    TStoreRedirect& operator=(const TStoreRedirect&) = delete;

private:
    TDmMain& dm_;
};

QList<QRect> AvailableScreenAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas.append(screen->availableGeometry());
    }
    return areas;
}

// Holds the placer of floating panels for as long as it lives.
class THeldPlacer {
public:
    explicit THeldPlacer(TFloatingPanelPlacer* placer) : placer_(placer) { Hold(true); }
    ~THeldPlacer() { Hold(false); }
    THeldPlacer(const THeldPlacer&) = delete;
    THeldPlacer& operator=(const THeldPlacer&) = delete;

private:
    void Hold(bool held) {
        if (placer_ != nullptr) {
            placer_->Hold(held);
        }
    }
    TFloatingPanelPlacer* placer_;
};

void SpreadFont(QWidget* parent, const QFont& font) {
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child == nullptr || child->isWindow() ||
            (child->testAttribute(Qt::WA_SetFont) && child->font() != font)) {
            continue;
        }
        child->setFont(font);
        SpreadFont(child, font);
    }
}

}  // namespace

void TFmMain::SetUpSettings() {
    Ui::TFmMain& f = *ui_;
    Customizer = std::make_unique<TCustomizer>(TCustomizer::Parts{
        this,
        f.pnl_Back,
        {f.tbar_Files, f.tbar_Editor, f.tbar_Specials, f.tbar_Format, f.tbar_Insert},
        {f.pnl_Preview, f.pnl_Table, f.pnl_Smiles}});
    dm_.Translator().Register(this, Texts(),
                              [this](const TTextLookup& lookup) { ApplyTexts(lookup); });
    SpreadWindowFont();
}

// In this order: a new style sheet hands the parts fonts of its own again,
// and the editor's colours, which it keeps for its selection, are the old
// theme's until it takes the new palette afresh; what is coloured from the
// editor's palette comes after that.
void TFmMain::EOnThemeChanged(const TTheme& theme) {
    SpreadWindowFont();
    ui_->memo_Main->setPalette(QPalette());
    ShowTheme(theme);
}

// What the window shows of the theme beside the style: the markup's
// colours, the find bar's matches and the ticked item of the Themes submenu.
void TFmMain::ShowTheme(const TTheme& theme) {
    spelling_->SetColors(MarkupColors(ui_->memo_Main->palette(), theme.Color(kMisspelledColor)));
    ui_->pnl_Find->SetMatchColor(theme.Color(kFindMatchColor));
    for (QAction* item : grp_Themes->actions()) {
        item->setChecked(item->text() == theme.name);
    }
}

// Under a style sheet (every theme keeps one) Qt hands a window's font on to
// none of its children: each is given it here, whenever widgets were added.
// A widget with a font of its own keeps it, for itself and what it holds.
void TFmMain::SpreadWindowFont() {
    SpreadFont(this, font());
}

void TFmMain::BuildThemesMenu() {
    grp_Themes = new QActionGroup(this);
    grp_Themes->setObjectName(QStringLiteral("grp_Themes"));
    for (const QString& name : ThemeNames()) {
        QAction* item = ui_->mnu_View_Themes->addAction(name);
        item->setCheckable(true);
        grp_Themes->addAction(item);
        connect(item, &QAction::triggered, this,
                GuardedSlot([this, name](auto&&...) { dm_.Switcher().SetTheme(name); }));
    }
}

void TFmMain::LoadWindowState() {
    const TIniFile ini = dm_.PropStorMan().Load();
    {
        // Floating panels come back where they floated, not beside the window.
        THeldPlacer held(findChild<TFloatingPanelPlacer*>());
        Customizer->Load(ini);
    }
    // The theme of the settings file is current already since the start;
    // the defaults file may name another.
    dm_.Switcher().Load(ini);
    PropStorageLoad(ini);
    FindAndZoomLoad(ini);
    message_->LoadRecentFiles(ini);
    EAfterLoadProps();
}

void TFmMain::SaveWindowState() {
    dm_.PropStorMan().Modify([this](TIniFile& ini) {
        Customizer->Save(ini);
        dm_.Switcher().Save(ini);
        PropStorageSave(ini);
        FindAndZoomSave(ini);
        message_->SaveRecentFiles(ini);
    });
}

void TFmMain::SaveDefaultsOnce() {
    const QString defaults = DataPath(TDataFile::Defaults);
    if (QFileInfo::exists(defaults)) {
        return;
    }
    TStoreRedirect redirect(dm_, defaults);
    SaveWindowState();
}

void TFmMain::LoadDefaults() {
    const QString defaults = DataPath(TDataFile::Defaults);
    if (!QFileInfo::exists(defaults)) {
        return;
    }
    QString failure;
    try {
        ForgetSettings();
    } catch (const AppError& e) {
        failure = e.Text();  // the defaults come back all the same
    }
    {
        TStoreRedirect redirect(dm_, defaults);
        LoadWindowState();
    }
    if (!failure.isEmpty()) {
        throw AppError(failure);
    }
}

// The settings file goes, and the dialogs' sections with it; it is made again
// when the window is destroyed. The addresses stay: the settings file is the
// only place they are set, and the defaults file never holds them.
void TFmMain::ForgetSettings() {
    const QString fileName = DataPath(TDataFile::Settings);
    const TNameValueList addresses = TIniFile::Read(fileName).Section(TAddresses::kSection);
    if (!addresses.Entries().isEmpty()) {
        TIniFile kept;
        for (const auto& entry : addresses.Entries()) {
            kept.SetValue(TAddresses::kSection, entry.name, entry.value);
        }
        kept.Write(fileName);
        return;
    }
    QFile settings(fileName);
    if (settings.exists() && !settings.remove()) {
        throw AppError(QStringLiteral("Cannot delete file \"%1\". %2")
                           .arg(settings.fileName(), settings.errorString()));
    }
}

void TFmMain::PropStorageLoad(const TIniFile& ini) {
    const TNameValueList set = ini.Section(kPropertySet);
    // The window took its stored place before it was first shown; it moves
    // here only when the file names another (the defaults).
    const TWindowPlacement current = Placement();
    if (const TWindowPlacement stored = ReadPlacement(set, current, current.pixelsPerInch);
        stored != current) {
        ApplyPlacement(stored);
    }
    const std::pair<QAction*, const QString*> options[] = {
        {ui_->mnu_Opt_AutoSave, &kAutoSaveKey},   {ui_->mnu_Opt_PSelection, &kPSelectionKey},
        {ui_->mnu_Opt_ShortTags, &kShortTagsKey}, {minimizeToTrayItem_, &kMinimizeToTrayKey},
        {followEditingItem_, &kFollowEditingKey},
    };
    for (const auto& [item, key] : options) {
        if (const std::optional<bool> checked = set.BoolValue(*key)) {
            item->setChecked(*checked);
        }
    }
    // The three keys are one choice: a set from before the file's name and
    // identifier were kept gives the index alone.
    if (const std::optional<int> tag = set.IntValue(kLanguageTagKey, 0, INT_MAX)) {
        languages_->SetChoice({*tag, set.Value(kLanguageFileKey).trimmed(),
                               set.IntValue(kLanguageIdKey, 1, INT_MAX).value_or(0)});
    }
    spelling_->SetChoice(set.Value(kSpellingKey).trimmed());
    previewShare_->SetShare(set.IntValue(kPreviewShareKey, 1, kShareUnits - 1).value_or(0) /
                            double(kShareUnits));
}

void TFmMain::PropStorageSave(TIniFile& ini) const {
    TNameValueList set = ini.Section(kPropertySet);
    WritePlacement(Placement(), set);
    set.SetValue(kAutoSaveKey, TPropStorMan::FromBool(ui_->mnu_Opt_AutoSave->isChecked()));
    set.SetValue(kPSelectionKey, TPropStorMan::FromBool(ui_->mnu_Opt_PSelection->isChecked()));
    set.SetValue(kShortTagsKey, TPropStorMan::FromBool(ui_->mnu_Opt_ShortTags->isChecked()));
    set.SetValue(kMinimizeToTrayKey, TPropStorMan::FromBool(minimizeToTrayItem_->isChecked()));
    set.SetValue(kFollowEditingKey, TPropStorMan::FromBool(followEditingItem_->isChecked()));
    if (previewShare_->Share() > 0) {
        set.SetValue(kPreviewShareKey,
                     QString::number(qRound(previewShare_->Share() * kShareUnits)));
    }
    const TLanguageChoice& language = languages_->Choice();
    set.SetValue(kLanguageTagKey, QString::number(language.tag));
    set.SetValue(kLanguageFileKey, language.file);
    set.SetValue(kLanguageIdKey, QString::number(language.langId));
    set.SetValue(kSpellingKey, spelling_->Choice());
    for (const auto& entry : set.Entries()) {
        ini.SetValue(kPropertySet, entry.name, entry.value);
    }
}

void TFmMain::EAfterLoadProps() {
    languages_->SwitchToChosen(DataPath(TDataFile::LanguagesFolder));
}

TWindowPlacement TFmMain::Placement() const {
    TWindowPlacement placement;
    placement.maximized = windowState().testFlag(Qt::WindowMaximized);
    placement.geometry = InNormalState() ? QRect(pos(), normalPlacement_.size()) : normalPlacement_;
    if (const QScreen* display = screen()) {
        placement.pixelsPerInch = qRound(display->logicalDotsPerInch());
    }
    return placement;
}

// 650 by 500 in the middle of the screen, unless the settings say otherwise.
void TFmMain::PlaceBeforeShowing() {
    resize(650, 500);
    if (const QScreen* display = screen()) {
        move(display->availableGeometry().center() - rect().center());
    }
    normalPlacement_ = QRect(pos(), size());
    Guarded([this] {
        const TWindowPlacement current = Placement();
        ApplyPlacement(ReadPlacement(dm_.PropStorMan().Load().Section(kPropertySet), current,
                                     current.pixelsPerInch));
    });
}

bool TFmMain::InNormalState() const {
    return (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) ==
           Qt::WindowNoState;
}

// Where the window stands in the normal state, and the size the user gave
// it, kept for when it is maximised or minimised: Qt's own record is the
// client area's, taken while the frame may not be known yet. A window grown
// to a minimum that rose above its size (a panel shown that needs more room,
// a menu bar that wraps) did not get that size from the user: the size
// chosen before stays.
void TFmMain::NoteNormalPlacement(const QSize& before) {
    if (!InNormalState()) {
        return;
    }
    const auto chosen = [](int now, int was, int minimum, int kept) {
        return was >= 0 && was < minimum && now == minimum ? kept : now;
    };
    normalPlacement_ =
        QRect(pos(),
              QSize(chosen(width(), before.width(), minimumWidth(), normalPlacement_.width()),
                    chosen(height(), before.height(), minimumHeight(), normalPlacement_.height())));
}

void TFmMain::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (InNormalState()) {
        normalPlacement_.moveTopLeft(pos());
    }
}

void TFmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    NoteNormalPlacement(event->oldSize());
}

// Before the window is first shown, the window system has not framed it yet:
// a position given then is the frame's, as stored, while one given after it
// was made but before it is framed would be taken for the client area's.
void TFmMain::ApplyPlacement(const TWindowPlacement& placement) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    // The whole window, its frame too where the frame is known, goes on a screen.
    const QSize frame = frameGeometry().size() - size();
    const QRect fitted = FitOnScreens(
        QRect(placement.geometry.topLeft(), placement.geometry.size() + frame),
        AvailableScreenAreas(), primary != nullptr ? primary->availableGeometry() : QRect());
    setWindowState(windowState() & ~Qt::WindowMaximized);
    resize(fitted.size() - frame);
    move(fitted.topLeft());
    normalPlacement_ = QRect(fitted.topLeft(), fitted.size() - frame);
    if (placement.maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}
