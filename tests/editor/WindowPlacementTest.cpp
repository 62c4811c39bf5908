/*
 * Checks how a window's place, size and state are stored as names and values, and how a window is
 * brought back onto a screen. Reading starts from a fallback placement and replaces what the list
 * validly supplies, scaling the size to the resolution asked for. Fitting to the screens is a
 * separate step that works on plain rectangles.
 */
#include <gtest/gtest.h>

#include "editor/WindowPlacement.h"

namespace {

namespace k = placement_keys;

// The fallback for the reading tests. Its numbers differ from the stored ones, so a 315 or 650 in
// a result shows that the stored value was missing or refused.
const TWindowPlacement kBuiltIn{QRect(315, 200, 650, 500), false, 96};

TNameValueList Set(std::initializer_list<std::pair<QString, QString>> values) {
    TNameValueList set;
    for (const auto& [key, value] : values) {
        set.Append(key, value);
    }
    return set;
}

}  // namespace

TEST(WindowPlacement, WrittenPlacementReadsBack) {
    // Differs from the fallback in geometry and state, so values that were not read would show.
    // The negative left edge must survive, as a screen can lie left of the main one.
    const TWindowPlacement moved{QRect(-40, 12, 800, 640), true, 96};
    TNameValueList set;
    WritePlacement(moved, set);
    EXPECT_EQ(set.Value(k::kWindowState), QStringLiteral("Maximized"));
    EXPECT_EQ(ReadPlacement(set, kBuiltIn, 96), moved);
}

// Each junk value is passed over on its own; the keys around it still count.
TEST(WindowPlacement, MissingOrJunkValuesKeepTheCurrentOnes) {
    // In the last case the resolution 0 is refused and 96 is kept, so the width of 700 is taken
    // without scaling.
    const struct {
        const char* what;
        TNameValueList set;
        TWindowPlacement expected;
    } cases[] = {
        {"nothing stored", {}, kBuiltIn},
        {"letters",
         Set({{k::kLeft, "left"}, {k::kTop, "7"}}),
         {QRect(315, 7, 650, 500), false, 96}},
        {"too small",
         Set({{k::kWidth, "12"}, {k::kHeight, "480"}}),
         {QRect(315, 200, 650, 480), false, 96}},
        {"too large", Set({{k::kWidth, "900000"}, {k::kLeft, "99999999"}}), kBuiltIn},
        {"a number with junk", Set({{k::kHeight, "480px"}}), kBuiltIn},
        {"unknown state", Set({{k::kWindowState, "Sideways"}}), kBuiltIn},
        {"minimized is not restored", Set({{k::kWindowState, "Minimized"}}), kBuiltIn},
        {"resolution out of range",
         Set({{k::kPixelsPerInch, "0"}, {k::kWidth, "700"}}),
         {QRect(315, 200, 700, 500), false, 96}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadPlacement(c.set, kBuiltIn, 96), c.expected) << c.what;
    }
}

TEST(WindowPlacement, ASizeMeasuredAtAnotherResolutionKeepsItsSizeInInches) {
    const TNameValueList set =
        Set({{k::kWidth, "650"}, {k::kHeight, "500"}, {k::kPixelsPerInch, "96"}});
    // The factor is 144 / 96 = 1.5, which turns 650 by 500 into 975 by 750. The result carries the
    // new resolution, so the size is not scaled again when it is stored and read back.
    const TWindowPlacement scaled = ReadPlacement(set, kBuiltIn, 144);
    EXPECT_EQ(scaled.geometry.size(), QSize(975, 750));
    EXPECT_EQ(scaled.pixelsPerInch, 144);
}

TEST(WindowPlacement, AWindowComesBackOntoAVisibleScreen) {
    const QRect left(0, 0, 1280, 1000);
    const QRect right(1280, 0, 1920, 1040);
    const QList<QRect> screens = {left, right};
    const struct {
        const char* what;
        QRect window;
        QRect expected;
    } cases[] = {
        {"inside", QRect(100, 100, 650, 500), QRect(100, 100, 650, 500)},
        {"on the second screen", QRect(2000, 300, 650, 500), QRect(2000, 300, 650, 500)},
        {"title bar grabbable, rest beyond the edge", QRect(1100, 900, 650, 500),
         QRect(1100, 900, 650, 500)},
        {"off every screen to the right", QRect(5000, 100, 650, 500), QRect(630, 100, 650, 500)},
        {"above the screens", QRect(300, -700, 650, 500), QRect(300, 0, 650, 500)},
        {"only its bottom shows", QRect(1500, -480, 650, 500), QRect(1500, 0, 650, 500)},
        {"larger than its screen", QRect(10, 10, 3000, 2000), QRect(0, 0, 1280, 1000)},
    };
    for (const auto& c : cases) {
        // The last argument is the screen for a window that touches none: from 5000 the left edge
        // goes to 1280 - 650 = 630, although the other screen is nearer. A window with only its
        // lowest 20 rows showing stays on its own screen and moves down to 0.
        EXPECT_EQ(FitOnScreens(c.window, screens, left), c.expected) << c.what;
    }
}
