#pragma once

#include <optional>

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QStringList>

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

// The theme the application has now; "Default" before any switch.
QString CurrentThemeName();

// Makes name the application's theme at once. A name not on offer changes
// nothing and gives false. The splash calls it with "Default" before the
// data module and its switcher exist.
bool ApplyTheme(const QString& name);

// The data module's theme switcher: the current theme, switched from the
// Themes menu and the settings, with a signal for whoever shows which one is
// current.
class TThemeSwitcher : public QObject {
    Q_OBJECT
public:
    // The theme that is current once the data module is loaded.
    static inline const QString kStartTheme = QStringLiteral("Aluminum");

    explicit TThemeSwitcher(QObject* parent = nullptr) : QObject(parent) {}

    QString Theme() const { return CurrentThemeName(); }
    // As ApplyTheme; raises ThemeChanged when the theme changed.
    bool SetTheme(const QString& name);

signals:
    void ThemeChanged(const QString& name);
};
