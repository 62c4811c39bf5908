/*
 * Checks where a floated panel goes, first as arithmetic on plain rectangles, then with a real
 * dock panel floated from the main window.
 */
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QScreen>

#include "editor/PanelPlacement.h"
#include "tests/editor/MainWindowFixture.h"

TEST(PanelPlacement, BesideTheWindowWhereTheScreenHasRoom) {
    const QRect screen(0, 0, 1280, 900);
    const struct {
        const char* name;
        QRect window;
        QSize panel;
        // Expected top left corner of the panel. In the third case 180 pixels are free on the
        // right and 100 on the left, both short of 300, so the panel ends at the right screen
        // edge, 1280 - 300 = 980, over the window.
        QPoint at;
    } cases[] = {
        {"right", {100, 100, 400, 300}, {300, 200}, {500, 100}},
        {"left when the right has no room", {900, 100, 300, 300}, {300, 200}, {600, 100}},
        {"neither: the roomier edge", {100, 0, 1000, 300}, {300, 200}, {980, 0}},
        {"neither, left roomier", {250, 0, 1000, 300}, {300, 200}, {0, 0}},
        {"low window: kept on the screen", {100, 800, 400, 100}, {300, 200}, {500, 700}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BesideWindow(c.panel, c.window, screen), QRect(c.at, c.panel)) << c.name;
    }
}

using MainWindowPanels = MainWindowFixture;

TEST_F(MainWindowPanels, AFloatedPanelOpensBesideTheWindowNotOverTheEditor) {
    const QRect screen = fm_->screen()->availableGeometry();
    fm_->resize(380, 420);
    // With the window at the screen's left edge, only its right side can take the panel.
    fm_->move(screen.topLeft());
    QCoreApplication::processEvents();
    auto* preview = Find<QDockWidget>("pnl_Preview");
    preview->setFloating(true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return preview->isFloating() && preview->frameGeometry().left() > screen.left(); }));
    EXPECT_FALSE(preview->frameGeometry().intersects(fm_->frameGeometry()));
    // QRect::right() is left + width - 1, hence the 1 for a panel that touches without
    // overlapping.
    EXPECT_EQ(preview->frameGeometry().left(), fm_->frameGeometry().right() + 1);
    EXPECT_EQ(preview->frameGeometry().top(), fm_->frameGeometry().top());
}
