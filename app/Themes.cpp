/*
 * Reads the themes from the program's resources and puts one of them on the whole application. A
 * theme's colours go into one table by name, which fills both the palette and the $(NAME)
 * references of the style sheet. TThemeSwitcher checks a name, loads the theme, hands it to
 * ApplyTheme and then raises ThemeChanged. The applied name and the desktop's style and icon theme
 * sit in function statics shared by the process, so the first ApplyTheme must run while the
 * desktop's own style is still in place.
 */
#include "app/Themes.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>

#include "app/IniFile.h"

// Q_INIT_RESOURCE declares the registration function where it is used, so it
// must be used outside any namespace.
static void InitThemeResources() {
    // The static's initializer runs once, however often the function is called, so ResourceText
    // can call it before each read.
    static const bool registered = [] {
        Q_INIT_RESOURCE(themes);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

const QString kFusion = QStringLiteral("Fusion");
const QString kDarkIconTheme = QStringLiteral("breeze-dark");

struct TPaletteRole {
    const char* name;
    QPalette::ColorRole role;
};

// The names are the entry names looked up in the theme's colours. A colour whose name has no row
// here still serves the style sheet but leaves the palette alone; DisabledText is handled apart in
// MakePalette.
constexpr TPaletteRole kPaletteRoles[] = {
    {"Window", QPalette::Window},
    {"WindowText", QPalette::WindowText},
    {"Base", QPalette::Base},
    {"AlternateBase", QPalette::AlternateBase},
    {"ToolTipBase", QPalette::ToolTipBase},
    {"ToolTipText", QPalette::ToolTipText},
    {"PlaceholderText", QPalette::PlaceholderText},
    {"Text", QPalette::Text},
    {"Button", QPalette::Button},
    {"ButtonText", QPalette::ButtonText},
    {"BrightText", QPalette::BrightText},
    {"Light", QPalette::Light},
    {"Midlight", QPalette::Midlight},
    {"Mid", QPalette::Mid},
    {"Dark", QPalette::Dark},
    {"Shadow", QPalette::Shadow},
    {"Highlight", QPalette::Highlight},
    {"HighlightedText", QPalette::HighlightedText},
    {"Link", QPalette::Link},
    {"LinkVisited", QPalette::LinkVisited},
};

QString ResourceText(const QString& path) {
    InitThemeResources();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

// Writes a colour as a Qt style sheet takes it. #80FF0000 has alpha 128 and becomes rgba(255, 0,
// 0, 128); the HexRgb form would lose that alpha, so it is kept for opaque colours.
QString ColorText(const QColor& color) {
    if (color.alpha() == 255) {
        return color.name(QColor::HexRgb);
    }
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

QPalette MakePalette(const QHash<QString, QColor>& colors) {
    const QColor window = colors.value(QStringLiteral("Window"), Qt::lightGray);
    // The constructor works out the other roles from the button and window colours, so a role the
    // theme leaves out still gets a related colour.
    QPalette palette(colors.value(QStringLiteral("Button"), window), window);
    for (const TPaletteRole& entry : kPaletteRoles) {
        const auto color = colors.constFind(QString::fromLatin1(entry.name));
        if (color != colors.constEnd()) {
            palette.setColor(QPalette::All, entry.role, *color);
        }
    }
    // Must follow the loop: setColor with QPalette::All also writes the disabled group and would
    // undo the colours set from here on.
    const QColor disabledText =
        colors.value(QStringLiteral("DisabledText"), palette.color(QPalette::Mid));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, palette.color(QPalette::Window));
    return palette;
}

// The style sheet with every $(NAME) replaced by that colour.
QString FillIn(const QString& sheet, const QHash<QString, QColor>& colors,
               QStringList& unresolved) {
    static const QRegularExpression reference(QStringLiteral("\\$\\(([A-Za-z0-9_]+)\\)"));
    QString filled;
    // End of the part of sheet already copied. With Text as #102030, "a: $(Text);" copies "a: ",
    // adds the colour and moves this to 10, so the tail copied after the loop is ";".
    qsizetype done = 0;
    for (auto it = reference.globalMatch(sheet); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        filled += QStringView(sheet).mid(done, match.capturedStart() - done);
        const QString name = match.captured(1);
        const auto color = colors.constFind(name);
        if (color == colors.constEnd()) {
            // The reference stays in the sheet as written, and its name is listed once for each
            // place it occurs.
            unresolved.append(name);
            filled += match.captured(0);
        } else {
            filled += ColorText(*color);
        }
        done = match.capturedEnd();
    }
    filled += QStringView(sheet).mid(done);
    return filled;
}

// Dark themes need the icons drawn for dark backgrounds; the icon theme the
// desktop gave comes back with the first light theme.
void UseDarkIcons(bool dark) {
    static bool darkIcons = false;
    static QString lightIconTheme;
    // The name is noted only on the step from light to dark; going from one dark theme to another
    // must not store the dark icon theme as the one to bring back.
    if (dark && !darkIcons) {
        lightIconTheme = QIcon::themeName();
        QIcon::setThemeName(kDarkIconTheme);
        darkIcons = true;
    } else if (!dark && darkIcons) {
        QIcon::setThemeName(lightIconTheme);
        darkIcons = false;
    }
}

struct TDesktopLook {
    QString styleName;
};

// What "Default" brings back: the style the desktop gave the application,
// noted before the first switch replaced it.
const TDesktopLook& DesktopLook() {
    static const TDesktopLook look{
        QApplication::style()->name().isEmpty() ? kFusion : QApplication::style()->name()};
    return look;
}

// Where the settings file keeps the theme's name.
const QString kThemeSection = QStringLiteral("ExtraOptions");
const QString kThemeKey = QStringLiteral("Theme");

QString StoredThemeName(const TIniFile& settings) {
    return settings.Value(kThemeSection, kThemeKey).trimmed();
}

QString& Current() {
    static QString current = kDefaultTheme;
    return current;
}

}  // namespace

const QStringList& ThemeNames() {
    static const QStringList names = [] {
        QStringList others = {
            QStringLiteral("Aluminum"), QStringLiteral("Athen"),   QStringLiteral("Eos"),
            QStringLiteral("Nexos2"),   QStringLiteral("Nexos3"),  QStringLiteral("Office2003"),
            QStringLiteral("OfficeXP"), QStringLiteral("Roma"),    QStringLiteral("SentimoX"),
            QStringLiteral("Tristan2"), QStringLiteral("Whidbey"), QStringLiteral("Zezio"),
        };
        others.sort(Qt::CaseInsensitive);
        return QStringList{kDefaultTheme} + others;
    }();
    return names;
}

// The match is exact in letter case: "aluminum" is not on offer.
bool IsThemeOnOffer(const QString& name) {
    return ThemeNames().contains(name);
}

std::optional<TThemeData> LoadThemeData(const QString& name) {
    if (!IsThemeOnOffer(name) || name == kDefaultTheme) {
        return std::nullopt;
    }
    const TIniFile file =
        TIniFile::Parse(ResourceText(QStringLiteral(":/themes/%1.theme").arg(name)));
    TThemeData data;
    data.dark =
        file.Value(QStringLiteral("Theme"), QStringLiteral("Dark")) == QLatin1String("true");
    // Colors is read after Palette into the same hash, so a name in both keeps its Colors value. A
    // value that is no colour is left out, and a style sheet reference to it ends in unresolved.
    for (const QString& section : {QStringLiteral("Palette"), QStringLiteral("Colors")}) {
        const TNameValueList colors = file.Section(section);
        for (const auto& entry : colors.Entries()) {
            const QColor color = QColor::fromString(entry.value);
            if (color.isValid()) {
                data.colors.insert(entry.name, color);
            }
        }
    }
    data.palette = MakePalette(data.colors);
    data.styleSheet = FillIn(ResourceText(QStringLiteral(":/themes/%1.qss").arg(name)), data.colors,
                             data.unresolved);
    return data;
}

std::optional<TTheme> LoadTheme(const QString& name) {
    if (!IsThemeOnOffer(name)) {
        return std::nullopt;
    }
    return TTheme{name, LoadThemeData(name)};
}

QString CurrentThemeName() {
    return Current();
}

void ApplyTheme(const TTheme& theme) {
    static bool applied = false;
    // Current() starts as Default before anything was applied, so the name alone would make the
    // first ApplyTheme of Default skip its style sheet; applied lets that first call through.
    if (applied && theme.name == Current()) {
        return;
    }
    const TDesktopLook& desktop = DesktopLook();
    if (const std::optional<TThemeData>& data = theme.data) {
        QApplication::setStyle(QStyleFactory::create(kFusion));
        QApplication::setPalette(data->palette);
        UseDarkIcons(data->dark);
        qApp->setStyleSheet(data->styleSheet);
    } else {
        // create gives null for a style it does not know; the present style then stays.
        if (QStyle* style = QStyleFactory::create(desktop.styleName)) {
            QApplication::setStyle(style);
        }
        // An empty palette lets the application follow the desktop's again,
        // light or dark, also when the desktop changes it later.
        QApplication::setPalette(QPalette());
        UseDarkIcons(false);
        qApp->setStyleSheet(ResourceText(QStringLiteral(":/themes/Default.qss")));
    }
    applied = true;
    Current() = theme.name;
}

bool ApplyTheme(const QString& name) {
    const std::optional<TTheme> theme = LoadTheme(name);
    if (!theme) {
        return false;
    }
    ApplyTheme(*theme);
    return true;
}

void TThemeSwitcher::Start(const TIniFile& settings) {
    if (!SetTheme(StoredThemeName(settings))) {
        SetTheme(kStartTheme);
    }
}

bool TThemeSwitcher::SetTheme(const QString& name) {
    if (!IsThemeOnOffer(name)) {
        return false;
    }
    // Both names must match. After a start-up ApplyTheme("Default") the switcher's own name is
    // still empty, so SetTheme("Default") goes on: ApplyTheme returns early, but current_ is
    // filled and ThemeChanged is raised.
    if (name == current_.name && name == CurrentThemeName()) {
        return true;
    }
    current_ = *LoadTheme(name);
    ApplyTheme(current_);
    emit ThemeChanged(current_);
    return true;
}

void TThemeSwitcher::Load(const TIniFile& settings) {
    SetTheme(StoredThemeName(settings));
}

// The name written is the switcher's, not that of a theme applied past it with ApplyTheme.
void TThemeSwitcher::Save(TIniFile& settings) const {
    settings.SetValue(kThemeSection, kThemeKey, current_.name);
}
