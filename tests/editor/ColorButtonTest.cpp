/*
 * Checks how a colour turns into text and how the colour button reports its choices. The text
 * tests call the free functions directly. The button tests trigger the palette, custom and default
 * actions as a user would, and count signals with spies made before the first trigger. The rule
 * behind the counts is that ColorChanged comes only when the stored colour differs from the one
 * before.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>

#include "editor/ColorButton.h"

TEST(ColorValueText, NamesTheSixteenExactColoursAndWritesOthersAsUpperCaseHex) {
    struct Case {
        QRgb rgb;
        const char* expected;
    };
    // QColor::fromRgb ignores the alpha byte, so plain 0xRRGGBB values do. 0x808081 is one step
    // away from Gray and must come out as hex, because a near match gets no name.
    const Case cases[] = {
        {0xFF0000, "Red"},     {0x808080, "Gray"},    {0x00FFFF, "Aqua"},    {0xC0C0C0, "Silver"},
        {0xFFFFFF, "White"},   {0x000000, "Black"},   {0x808081, "#808081"}, {0x123456, "#123456"},
        {0xABCDEF, "#ABCDEF"}, {0x0000FE, "#0000FE"}, {0x000001, "#000001"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorValueText(QColor::fromRgb(c.rgb)), QLatin1String(c.expected)) << c.expected;
    }
}

TEST(ColorValueText, EveryIdentifierWritesItsNameWithoutThePrefix) {
    ASSERT_EQ(W3ColorIdentifiers().size(), 16);
    EXPECT_EQ(W3ColorIdentifiers().first(), QStringLiteral("clAqua"));
    EXPECT_EQ(W3ColorIdentifiers().last(), QStringLiteral("clYellow"));
    for (const QString& id : W3ColorIdentifiers()) {
        // mid(2) drops the "cl", so clAqua must be written as "Aqua".
        EXPECT_EQ(ColorValueText(W3Color(id)), id.mid(2));
    }
}

TEST(ColorButton, RaisesChangeOnlyWhenTheColourReallyChanges) {
    TColorButton button;
    QSignalSpy changed(&button, &TColorButton::ColorChanged);
    EXPECT_FALSE(button.SelectedColor().has_value());

    button.PaletteAction(QStringLiteral("clRed"))->trigger();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(button.SelectedColor(), QColor(Qt::red));

    button.PaletteAction(QStringLiteral("clRed"))->trigger();
    EXPECT_EQ(changed.count(), 1);

    // An empty optional means no colour; going from red to none counts as a change, a second none
    // does not.
    button.SetSelectedColor(std::nullopt);
    EXPECT_EQ(changed.count(), 2);
    button.SetSelectedColor(std::nullopt);
    EXPECT_EQ(changed.count(), 2);
}

TEST(ColorButton, DefaultAndCustomEntries) {
    TColorButton button;
    QSignalSpy defaults(&button, &TColorButton::DefaultSelected);
    QSignalSpy changed(&button, &TColorButton::ColorChanged);
    std::optional<QColor> answer = QColor(0x12, 0x34, 0x56);
    // The chooser captures answer by reference, so resetting it later changes what the next
    // trigger gets.
    button.SetColorChooser([&](const QColor&, QWidget*) { return answer; });

    button.CustomAction()->trigger();
    EXPECT_EQ(button.SelectedColor(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(changed.count(), 1);

    answer.reset();  // the colour dialog cancelled
    button.CustomAction()->trigger();
    EXPECT_EQ(button.SelectedColor(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(changed.count(), 1);

    button.DefaultAction()->trigger();
    EXPECT_EQ(defaults.count(), 1);
}
