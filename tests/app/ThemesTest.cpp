#include <cmath>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyle>

#include "app/IniFile.h"
#include "app/Themes.h"

namespace {

double Luminance(const QColor& color) {
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Text on its background wherever every theme shows text: the palette's pairs
// and those of the menus, bars, docks and status bar.
const std::pair<const char*, const char*> kTextPairs[] = {
    {"WindowText", "Window"},
    {"Text", "Base"},
    {"Text", "AlternateBase"},
    {"ButtonText", "Button"},
    {"HighlightedText", "Highlight"},
    {"ToolTipText", "ToolTipBase"},
    {"PlaceholderText", "Base"},
    {"Link", "Base"},
    {"LinkVisited", "Base"},
    {"Misspelled", "Base"},
    {"MenuBarText", "MenuBarTop"},
    {"MenuBarText", "MenuBarBottom"},
    {"MenuBarText", "Button"},
    {"MenuBarSelText", "MenuBarSel"},
    {"MenuText", "Menu"},
    {"MenuSelText", "MenuSel"},
    {"DockTitleText", "DockTitleTop"},
    {"DockTitleText", "DockTitleBottom"},
    {"StatusText", "Status"},
    {"WindowText", "BarTop"},
    {"WindowText", "BarBottom"},
};

QString ThemeFile(const QString& name) {
    QFile file(QStringLiteral(":/themes/%1.theme").arg(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The style sheet's declarations, without its comments.
QString SheetDeclarations(const QString& name) {
    QFile file(QStringLiteral(":/themes/%1.qss").arg(name));
    QString sheet = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    static const QRegularExpression comment(QStringLiteral("/\\*.*?\\*/"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return sheet.remove(comment);
}

}  // namespace

TEST(Themes, DefaultFirstThenTheOthersByName) {
    EXPECT_EQ(ThemeNames(),
              (QStringList{"Default", "Aluminum", "Athen", "Eos", "Nexos2", "Nexos3", "Office2003",
                           "OfficeXP", "Roma", "SentimoX", "Tristan2", "Whidbey", "Zezio"}));
}

// Every theme but Default is a whole look of its own: all its colours are
// defined, its text is legible (WCAG AA, 4.5:1) wherever it shows text, and
// no two themes share a palette or a style sheet.
TEST(Themes, EachThemeIsCompleteLegibleAndDistinct) {
    QList<TThemeData> seen;
    ASSERT_FALSE(ApplyTheme(QStringLiteral("NoSuchTheme")));
    for (const QString& name : ThemeNames().mid(1)) {
        SCOPED_TRACE(name.toStdString());
        const std::optional<TThemeData> data = LoadThemeData(name);
        ASSERT_TRUE(data);
        EXPECT_TRUE(data->unresolved.isEmpty()) << data->unresolved.join(u' ').toStdString();
        // Colours come from the .theme file only, where the pairs below check them.
        EXPECT_FALSE(SheetDeclarations(name).contains(
            QRegularExpression(QStringLiteral("#[0-9a-fA-F]{3}|rgba?\\(|\\b(black|white)\\b"))));

        QList<std::pair<QString, QString>> pairs;
        for (const auto& [text, background] : kTextPairs) {
            pairs.append({QString::fromLatin1(text), QString::fromLatin1(background)});
        }
        const TNameValueList extraPairs =
            TIniFile::Parse(ThemeFile(name)).Section(QStringLiteral("Pairs"));
        for (const auto& entry : extraPairs.Entries()) {
            const QStringList pair = entry.value.split(u',');
            ASSERT_EQ(pair.size(), 2) << entry.value.toStdString();
            pairs.append({pair[0].trimmed(), pair[1].trimmed()});
        }
        for (const auto& [text, background] : pairs) {
            ASSERT_TRUE(data->colors.contains(text)) << text.toStdString();
            ASSERT_TRUE(data->colors.contains(background)) << background.toStdString();
            EXPECT_GE(ContrastRatio(data->colors[text], data->colors[background]), 4.5)
                << text.toStdString() << " on " << background.toStdString();
        }
        // Dark themes are dark and light ones light, so that the icons fit.
        EXPECT_EQ(data->dark, Luminance(data->palette.color(QPalette::Window)) < 0.2);
        for (const TThemeData& other : seen) {
            EXPECT_NE(data->palette, other.palette);
            EXPECT_NE(data->styleSheet, other.styleSheet);
        }
        seen.append(*data);
    }
}

TEST(Themes, SwitcherMakesAThemeCurrentForTheWholeApplication) {
    TThemeSwitcher switcher;
    QSignalSpy changed(&switcher, &TThemeSwitcher::ThemeChanged);

    ASSERT_TRUE(switcher.SetTheme(QStringLiteral("Zezio")));
    EXPECT_EQ(switcher.Theme(), QStringLiteral("Zezio"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(QStringLiteral("#121416")));
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("QMenuBar")));

    // A name not on offer leaves the current theme.
    EXPECT_FALSE(switcher.SetTheme(QStringLiteral("Luna")));
    EXPECT_FALSE(switcher.SetTheme(QString()));
    EXPECT_EQ(switcher.Theme(), QStringLiteral("Zezio"));

    // Default gives the look back to the desktop: its style, a palette that
    // follows the desktop's, and a sheet without rules.
    ASSERT_TRUE(switcher.SetTheme(QStringLiteral("Default")));
    EXPECT_FALSE(QApplication::testAttribute(Qt::AA_SetPalette));
    EXPECT_FALSE(qApp->styleSheet().contains(u'{'));
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(0).value<TTheme>().name, QStringLiteral("Default"));
}
