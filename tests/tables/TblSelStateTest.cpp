/*
 * Drives a TTblSelState with mouse and key events and checks the caption, picked counts, marked
 * cells and window size that result. In the table of cases, Apply turns each TEvent into one call
 * on the state, and the test reads the state after the last event. Events build on each other, so
 * their order matters and each sequence starts with a new or reset state. Captions and picks name
 * rows first, while CellRect and CellMarked take the column first. TblSelPosition is checked apart
 * from the state, from rectangles alone.
 */
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

#include "tables/TblSelState.h"
#include "tests/support/DialogDriver.h"

namespace {

using TOutcome = TTblSelState::TOutcome;

// One thing that happens to a picker.
struct TEvent {
    // The kinds are scoped to TEvent, so the helper functions Move, Drag and Key below can share
    // their names. Drag is a move with the button held.
    enum Kind { Move, Drag, Key, Leave, LeftUp, RightUp } kind;
    int x = 0;  // the key for Key
    int y = 0;
};

TEvent Move(int x, int y) {
    return {TEvent::Move, x, y};
}
TEvent Drag(int x, int y) {
    return {TEvent::Drag, x, y};
}
TEvent Key(int key) {
    return {TEvent::Key, key, 0};
}
const TEvent kLeave{TEvent::Leave};
const TEvent kLeftUp{TEvent::LeftUp};
const TEvent kRightUp{TEvent::RightUp};
const TEvent kRight = Key(Qt::Key_Right);
const TEvent kLeft = Key(Qt::Key_Left);
const TEvent kDown = Key(Qt::Key_Down);
const TEvent kUp = Key(Qt::Key_Up);

// Moves and leaving have no outcome here and give None, so a case that ends with one of them
// expects None. Accept and Cancel come from keys and button releases.
TOutcome Apply(TTblSelState& state, const TEvent& e) {
    switch (e.kind) {
        case TEvent::Move:
        case TEvent::Drag:
            // Move and Drag differ only in this flag. It decides whether a pointer past the cells
            // may grow the grid.
            state.MouseMove(QPoint(e.x, e.y), e.kind == TEvent::Drag);
            return TOutcome::None;
        case TEvent::Key:
            return state.KeyDown(e.x);
        case TEvent::Leave:
            state.MouseLeave();
            return TOutcome::None;
        case TEvent::LeftUp:
            return state.MouseUp(true);
        case TEvent::RightUp:
            return state.MouseUp(false);
    }
    return TOutcome::None;
}

struct TPickCase {
    const char* name;
    std::vector<TEvent> events;
    // The default English text, rows before columns. It reads Cancel whenever the state is in its
    // cancel state, even if picks are left over.
    const char* caption;
    int rows;
    int columns;
    // The window size after the events. 89 by 95 is 5 columns and 4 rows, since 5 * 17 + 4 = 89
    // and 4 * 17 + 27 = 95. Each added column or row adds 17, giving 106 or 112.
    int width;
    int height;
    TOutcome last = TOutcome::None;  // what the last event gave
};

void PrintTo(const TPickCase& c, std::ostream* os) {
    *os << c.name;
}

class PickerEvents : public ::testing::TestWithParam<TPickCase> {};

// The key cases rest on both counts having to be above 0 before the cancel state ends. Right then
// Down goes from 0 by 0 to 0 by 1, still Cancel, and then to 1 by 1. Left from 1 by 1 gives 1 by 0
// and is back in the cancel state.
TEST_P(PickerEvents, LeaveTheCaptionPicksAndSize) {
    const TPickCase& c = GetParam();
    TTblSelState state;
    TOutcome last = TOutcome::None;
    for (const TEvent& e : c.events) {
        last = Apply(state, e);
    }
    EXPECT_EQ(state.Caption(), QString::fromLatin1(c.caption));
    // The picks cannot stand in for this check: after BandCancels they are still 2 by 3 although
    // the release cancels. Code that uses the picks has to look at the cancel state first.
    EXPECT_EQ(state.CancelState(), state.Caption() == QStringLiteral("Cancel"));
    EXPECT_EQ(state.PickedRows(), c.rows);
    EXPECT_EQ(state.PickedColumns(), c.columns);
    EXPECT_EQ(state.Size(), QSize(c.width, c.height));
    // The shown counts follow from the size and not from the picks. In
    // MovingWithoutTheButtonNeverGrows 6 columns are picked while the 89-pixel window still shows
    // 5.
    EXPECT_EQ(state.ShownColumns(), (c.width - 4) / 17);
    EXPECT_EQ(state.ShownRows(), (c.height - 27) / 17);
    EXPECT_EQ(last, c.last);
}

// Point (40, 25) lies in the third column, whose cell starts at x = 37, and in the second row,
// starting at y = 20, hence 2 by 3. Growing differs by direction. A drag to x = 95 widens the
// window and picks column 6 in the same move. A drag to y = 75 adds a row but leaves the pick at
// 4; the band then starts 17 lower, so a second move to the same point lands on the new row and
// picks 5.
INSTANTIATE_TEST_SUITE_P(
    Picker, PickerEvents,
    ::testing::Values(
        TPickCase{"Opening", {}, "Cancel", 0, 0, 89, 95},
        TPickCase{"PointerAt40And25", {Move(40, 25)}, "2 by 3 Table", 2, 3, 89, 95},
        TPickCase{"ReleaseAccepts",
                  {Move(40, 25), kLeftUp},
                  "2 by 3 Table",
                  2,
                  3,
                  89,
                  95,
                  TOutcome::Accept},
        TPickCase{"RightReleaseIgnored", {Move(40, 25), kRightUp}, "2 by 3 Table", 2, 3, 89, 95},
        // Y of 72 or more is the caption band of a fresh picker.
        TPickCase{"BandCancels",
                  {Move(40, 25), Move(40, 72), kLeftUp},
                  "Cancel",
                  2,
                  3,
                  89,
                  95,
                  TOutcome::Cancel},
        // From Y = 69 the rows stay as they were, but the band starts at 72.
        TPickCase{
            "RowsHeldAboveTheBand", {Move(40, 25), Move(60, 70)}, "2 by 4 Table", 2, 4, 89, 95},
        TPickCase{"PointerAtTheLeftEdge", {Move(1, 25)}, "Cancel", 2, 1, 89, 95},
        // Division drops the fraction towards zero, so -2 still picks column 1.
        TPickCase{"LeftOfTheWindowWhileDragging", {Drag(-2, 25)}, "Cancel", 2, 1, 89, 95},
        TPickCase{"AboveAndLeftWhileDragging", {Drag(-20, -20)}, "Cancel", 0, 0, 89, 95},
        TPickCase{"RightThenDown", {kRight, kDown}, "1 by 1 Table", 1, 1, 89, 95},
        // Each Right in the cancel state starts again from 0.
        TPickCase{"RightTwiceWithoutDown", {kRight, kRight}, "Cancel", 0, 1, 89, 95},
        TPickCase{"DownFiveTimesGrowsOneRow",
                  {kRight, kDown, kDown, kDown, kDown, kDown},
                  "5 by 1 Table",
                  5,
                  1,
                  89,
                  112},
        TPickCase{"SixColumnsByKeysWidens",
                  {kDown, kRight, kRight, kRight, kRight, kRight, kRight},
                  "1 by 6 Table",
                  1,
                  6,
                  106,
                  95},
        TPickCase{"LeftAndUpStepBack",
                  {kDown, kRight, kRight, kDown, kLeft, kUp},
                  "1 by 1 Table",
                  1,
                  1,
                  89,
                  95},
        TPickCase{"LeftPastTheFirstColumnCancels", {kDown, kRight, kLeft}, "Cancel", 1, 0, 89, 95},
        TPickCase{"UpInTheCancelStateDoesNothing", {kUp}, "Cancel", 0, 0, 89, 95},
        TPickCase{"DragIntoTheBandGrowsARow",
                  {Drag(40, 54), Drag(40, 68), Drag(40, 75)},
                  "4 by 3 Table",
                  4,
                  3,
                  89,
                  112},
        TPickCase{"NextMoveAfterGrowingPicksTheNewRow",
                  {Drag(40, 60), Drag(40, 75), Drag(40, 75), kLeftUp},
                  "5 by 3 Table",
                  5,
                  3,
                  89,
                  112,
                  TOutcome::Accept},
        TPickCase{"OneGrowthPerMove",
                  {Drag(40, 60), Drag(40, 90), Drag(40, 92)},
                  "4 by 3 Table",
                  4,
                  3,
                  89,
                  129},
        TPickCase{"MovingWithoutTheButtonNeverGrows",
                  {Move(40, 60), Move(40, 75), Move(100, 25)},
                  "2 by 6 Table",
                  2,
                  6,
                  89,
                  95},
        TPickCase{"DragPastTheRightEdgeWidens",
                  {Drag(80, 25), Drag(95, 25)},
                  "2 by 6 Table",
                  2,
                  6,
                  106,
                  95},
        TPickCase{"MouseLeaveResets", {Move(40, 25), kLeave}, "Cancel", 0, 0, 89, 95},
        TPickCase{"EnterAtOnceAcceptsNothingPicked",
                  {Key(Qt::Key_Return)},
                  "Cancel",
                  0,
                  0,
                  89,
                  95,
                  TOutcome::Accept},
        TPickCase{"KeypadEnterAccepts",
                  {kRight, kDown, Key(Qt::Key_Enter)},
                  "1 by 1 Table",
                  1,
                  1,
                  89,
                  95,
                  TOutcome::Accept},
        TPickCase{"EscapeCancels",
                  {Move(40, 25), Key(Qt::Key_Escape)},
                  "2 by 3 Table",
                  2,
                  3,
                  89,
                  95,
                  TOutcome::Cancel},
        TPickCase{
            "OtherKeysIgnored", {Move(40, 25), Key(Qt::Key_A)}, "2 by 3 Table", 2, 3, 89, 95}),
    [](const auto& row) { return std::string(row.param.name); });

// The marked block starts at the top-left cell and is exactly the size the
// caption reads, whichever way it was picked.
TEST(PickerMarking, MarksExactlyThePickedBlock) {
    // In order these give 2 by 3, 1 by 1, 3 by 2, 6 by 1, 5 by 6 and nothing. The fourth and fifth
    // grow the grid, so cells that were not there at the start are checked too.
    const std::vector<std::vector<TEvent>> ways = {
        {Move(40, 25)},
        {Move(3, 3)},
        {kRight, kDown, kRight, kDown, kDown},
        {kRight, kDown, kDown, kDown, kDown, kDown, kDown},
        {Drag(80, 25), Drag(95, 25), Drag(100, 60), Drag(100, 75), Drag(100, 75)},
        {Move(40, 25), kLeave},
    };
    for (const auto& events : ways) {
        TTblSelState state;
        for (const TEvent& e : events) {
            Apply(state, e);
        }
        // Picks can outlast the cancel state, where no cell may be marked, so both counts are
        // taken as 0 then.
        const int rows = state.CancelState() ? 0 : state.PickedRows();
        const int columns = state.CancelState() ? 0 : state.PickedColumns();
        for (int r = 0; r < state.ShownRows(); ++r) {
            for (int c = 0; c < state.ShownColumns(); ++c) {
                // Indexes start at 0 and counts at 1, so a pick of 2 rows marks rows 0 and 1.
                // Cells outside the block are checked as well and must be unmarked.
                EXPECT_EQ(state.CellMarked(c, r), r < rows && c < columns)
                    << state.Caption().toStdString() << " cell " << c << "," << r;
            }
        }
    }
}

TEST(PickerGeometry, CellsAndCaptionSitWhereTheLayoutSays) {
    EXPECT_EQ(TTblSelState::kInitialSize, QSize(89, 95));
    EXPECT_EQ(TTblSelState::CellRect(0, 0), QRect(3, 3, 15, 15));
    // Column 2 and row 1: x = 3 + 2 * 17 = 37 and y = 3 + 17 = 20. A cell is 15 wide on a pitch of
    // 17, which leaves a gap of 2.
    EXPECT_EQ(TTblSelState::CellRect(2, 1), QRect(37, 20, 15, 15));
    TTblSelState state;
    // Centred across, and in the 25-pixel band below the cells.
    EXPECT_EQ(state.CaptionPosition(QSize(60, 13)), QPoint(14, 75));
    // An odd remainder would be halved with its fraction dropped, as for the width of 60 above,
    // where (89 - 60) / 2 gives 14. Here (89 - 33) / 2 is exactly 28. Heights 13 and 14 share the
    // same y.
    EXPECT_EQ(state.CaptionPosition(QSize(33, 14)), QPoint(28, 75));
}

TEST(PickerPosition, UnderTheButtonAndAlwaysOnTheScreen) {
    const QRect screen(0, 0, 1280, 900);
    const QSize size(89, 95);
    // Below the button comes first, then above it, and if neither fits the window is pushed up to
    // end at the screen's bottom edge. With the button at 783, 783 + 22 + 95 = 900 just fits. At
    // 850 it goes above, to 850 - 95 = 755. On the screen 120 high neither side has room, so y is
    // 120 - 95 = 25. Across, x starts at the button's left edge and is held on the screen: 1280 -
    // 89 = 1191.
    const struct {
        const char* name;
        QRect button;
        QRect screen;
        QPoint expected;
    } cases[] = {
        {"room below", QRect(100, 20, 60, 22), screen, QPoint(100, 42)},
        {"just room below", QRect(100, 783, 60, 22), screen, QPoint(100, 805)},
        {"no room below: above", QRect(100, 850, 60, 22), screen, QPoint(100, 755)},
        {"past the right edge", QRect(1250, 20, 60, 22), screen, QPoint(1191, 42)},
        {"past the left edge", QRect(-30, 20, 60, 22), screen, QPoint(0, 42)},
        {"room neither below nor above", QRect(10, 50, 40, 22), QRect(0, 0, 200, 120),
         QPoint(10, 25)},
        {"second screen", QRect(1300, 740, 60, 22), QRect(1280, 0, 1024, 768), QPoint(1300, 645)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TblSelPosition(c.button, size, c.screen), c.expected) << c.name;
    }
}

// Neither count goes past the builder's limit, by keys or by a drag past the
// edge: the grid stops growing there and the caption names the limit, so the
// builder gets the very numbers the caption shows.
TEST(PickerLimit, TheGridStopsGrowingAtTheLimitAndTheCaptionSaysSo) {
    const int limit = TTblSelState::kMaxCount;
    // The window around a full grid: 100 * 17 + 4 = 1704 wide, and 100 * 17 + 27 = 1727 high in
    // the line below.
    const int widest = limit * TTblSelState::kPitch + 4;
    const int tallest = limit * TTblSelState::kPitch + 27;
    const auto keys = [](TTblSelState& state, int key, int times) {
        for (int i = 0; i < times; ++i) {
            state.KeyDown(key);
        }
    };
    // The right edge moves away with each added column, so the pointer is placed 5 past the
    // current width every time. Y = 25 keeps the second row picked. The grid opens with 5 columns
    // and needs 95 more, so 150 moves go well past the limit.
    const auto dragRight = [](TTblSelState& state, int times) {
        for (int i = 0; i < times; ++i) {
            state.MouseMove(QPoint(state.Size().width() + 5, 25), true);
        }
    };
    // Rows are picked over the cells and the grid grows in the band below
    // them, so a drag down goes back and forth between the two.
    const auto dragDown = [](TTblSelState& state, int times) {
        // Measured anew on each call because the grid grows in between. With 4 rows it gives 63,
        // inside the last row, and 15 more is 78, inside the band that starts at 72.
        const auto lastRow = [&state] { return TTblSelState::kPitch * state.ShownRows() - 5; };
        for (int i = 0; i < times; ++i) {
            state.MouseMove(QPoint(40, lastRow()), true);
            state.MouseMove(QPoint(40, lastRow() + 15), true);
        }
        // The loop ends in the band, where no row is picked. This move returns the pointer to the
        // last row so that it is the one read by the checks.
        state.MouseMove(QPoint(40, lastRow()), true);
    };
    const struct {
        const char* name;
        // Each lambda has its own type, so std::function is what lets them share one array.
        std::function<void(TTblSelState&)> pick;
        int rows;
        int columns;
        QSize size;
        const char* caption;
    } cases[] = {
        {"2 by 120 by keys",
         [&](TTblSelState& s) {
             // The first Right and Down leave the cancel state together.
             keys(s, Qt::Key_Right, 1);
             // Right gave 0 by 1, and these two give 1 by 1 and 2 by 1. The 119 further Rights ask
             // for column 120 and stop at 100.
             keys(s, Qt::Key_Down, 2);
             keys(s, Qt::Key_Right, 119);
         },
         2, limit, QSize(widest, 95), "2 by 100 Table (100 at most)"},
        {"150 by 1 by keys",
         [&](TTblSelState& s) {
             keys(s, Qt::Key_Right, 1);
             keys(s, Qt::Key_Down, 150);
         },
         limit, 1, QSize(89, tallest), "100 by 1 Table (100 at most)"},
        {"one short of the limit",
         [&](TTblSelState& s) {
             keys(s, Qt::Key_Right, 1);
             keys(s, Qt::Key_Down, 1);
             // One column is picked already, so 98 more make 99. The caption must not yet carry
             // the note about the limit, and the window is one pitch narrower than the widest.
             keys(s, Qt::Key_Right, limit - 2);
         },
         1, limit - 1, QSize(widest - TTblSelState::kPitch, 95), "1 by 99 Table"},
        {"a drag far past the right edge", [&](TTblSelState& s) { dragRight(s, 150); }, 2, limit,
         QSize(widest, 95), "2 by 100 Table (100 at most)"},
        {"a drag far past the bottom edge", [&](TTblSelState& s) { dragDown(s, 150); }, limit, 3,
         QSize(89, tallest), "100 by 3 Table (100 at most)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTblSelState state;
        c.pick(state);
        EXPECT_EQ(state.PickedRows(), c.rows);
        EXPECT_EQ(state.PickedColumns(), c.columns);
        EXPECT_EQ(state.Size(), c.size);
        EXPECT_EQ(state.Caption(), QString::fromLatin1(c.caption));
        // Reaching the limit does not block accepting. This comes last so that the checks above
        // read the state as the picking left it.
        EXPECT_EQ(state.KeyDown(Qt::Key_Return), TOutcome::Accept);
    }
}

TEST(PickerTexts, CaptionsComeInTheLanguageGivenAndAlwaysFit) {
    TTblSelState state;
    // The order is the cancel text, the size text, and the size text used at the limit. %1 takes
    // the rows, %2 the columns and %3 the limit.
    state.SetTexts({QStringLiteral("Abbrechen"), QStringLiteral("Tabelle %1 × %2"),
                    QStringLiteral("Tabelle %1 × %2 (höchstens %3)")});
    EXPECT_EQ(state.Caption(), QStringLiteral("Abbrechen"));
    state.KeyDown(Qt::Key_Right);
    state.KeyDown(Qt::Key_Down);
    EXPECT_EQ(state.Caption(), QStringLiteral("Tabelle 1 × 1"));
    // A fresh picker keeps its language.
    state.Reset();
    // The cancel text also shows that the 1 by 1 pick is gone, so only the texts outlive Reset.
    EXPECT_EQ(state.Caption(), QStringLiteral("Abbrechen"));

    // A caption wider than the band widens the window by whole pitches.
    const struct {
        // The caption needs 8 pixels besides its own width. 81 + 8 = 89 just fits, and 82 + 8 = 90
        // takes one more pitch, giving 106. 150 + 8 = 158 is just over 157, so five pitches are
        // added to reach 174.
        int textWidth;
        int width;
    } fits[] = {{81, 89}, {82, 106}, {150, 174}};
    for (const auto& fit : fits) {
        // Brings the width back to 89, so each row measures its own widening and not what the row
        // before left.
        state.Reset();
        state.FitCaption(fit.textWidth);
        EXPECT_EQ(state.Size().width(), fit.width) << fit.textWidth;
        EXPECT_EQ(state.Size().height(), 95);
    }
}

}  // namespace
