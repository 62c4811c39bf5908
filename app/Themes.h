#pragma once

#include <optional>

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QStringList>

class TIniFile;

// The visual themes: named looks for every toolbar, menu, dock, panel and the
// status bar, one of them current for the whole application. "Default"
// follows the desktop (its style, palette and icons); every other theme is
// the Fusion style with a palette and a style sheet of its own, kept as data
// in app/themes/ (NAME.theme: palette and colours; NAME.qss: the style sheet,
// in which $(NAME) stands for a colour of the .theme file).

inline const QString kDefaultTheme = QStringLiteral("Default");

// "Default" first, then the other themes by name, letter case ignored.
const QStringList& ThemeNames();
bool IsThemeOnOffer(const QString& name);

// A theme's data as its files give it.
struct TThemeData {
    bool dark = false;
    QPalette palette;
    // Every colour by name: the palette's roles ("Window", "Text" ...) and
    // the theme's own colours ("MenuBarText" ...).
    QHash<QString, QColor> colors;
    // The style sheet with its colours filled in.
    QString styleSheet;
    // The $(NAME) references the style sheet makes to colours the theme
    // does not define; empty for a sound theme.
    QStringList unresolved;
};

// The data of a theme other than "Default"; none for a name not on offer.
std::optional<TThemeData> LoadThemeData(const QString& name);

// A theme as it was read once: its name and, for every theme but "Default",
// its data. Whoever follows the theme takes what it needs from here rather
// than reading the theme's files again.
struct TTheme {
    QString name;
    std::optional<TThemeData> data;

    // A colour of the theme by name; invalid for "Default" and for a name
    // the theme does not define.
    QColor Color(const QString& colorName) const {
        return data ? data->colors.value(colorName) : QColor();
    }
};

// The theme named, read from its files; none for a name not on offer.
std::optional<TTheme> LoadTheme(const QString& name);

// The theme the application has now; "Default" before any switch.
QString CurrentThemeName();

// Makes a theme the application's at once; nothing when it is the current
// one already.
void ApplyTheme(const TTheme& theme);
// The same by name. A name not on offer changes nothing and gives false. The
// splash calls it with "Default" before the data module and its switcher exist.
bool ApplyTheme(const QString& name);

// The data module's theme switcher, the one owner of the theme for the run:
// it reads a theme once, applies it, keeps it, and hands it to whoever
// follows the theme. The theme's name is kept in the settings file under
// "ExtraOptions", "Theme".
class TThemeSwitcher : public QObject {
    Q_OBJECT
public:
    // The theme of a start without a stored one.
    static inline const QString kStartTheme = QStringLiteral("Aluminum");

    explicit TThemeSwitcher(QObject* parent = nullptr) : QObject(parent) {}

    QString Theme() const { return current_.name; }
    const TTheme& Current() const { return current_; }

    // The start of a run: the theme settings name, or kStartTheme where they
    // name none on offer, read and applied once.
    void Start(const TIniFile& settings);
    // Makes name the current theme when it is on offer (false otherwise);
    // raises ThemeChanged when the theme changed.
    bool SetTheme(const QString& name);
    // The theme settings name; a name that is missing or not on offer leaves
    // the current theme.
    void Load(const TIniFile& settings);
    void Save(TIniFile& settings) const;

signals:
    void ThemeChanged(const TTheme& theme);

private:
    TTheme current_;
};
