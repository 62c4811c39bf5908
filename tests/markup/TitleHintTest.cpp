/*
 * Drives the state machine of TTitleHint by hand, with no real timer or window: each MouseMoved or
 * Ticked call returns the step its caller would have to carry out, and the tests check that step
 * with the state it leaves behind. A move over a title goes from Idle to Waiting, the second tick
 * to Showing, and the tick after the twentieth back to Idle. The remembered title decides whether
 * a later move counts as new, so the order of the calls in a test matters.
 */
#include <gtest/gtest.h>

#include "markup/TitleHint.h"

namespace {

using Step = TTitleHint::Step;
using State = TTitleHint::State;

// Ticks with the pointer resting inside the view over title, checking each
// tick's step against "show at 2, hide after 20".
void RestOn(TTitleHint& hint, const QString& title) {
    // The hint must have just entered Waiting with a count of 0, or TickCount would not match
    // tick. Afterwards it is still Showing at 20, so the next tick is the one that times out.
    for (int tick = 1; tick <= 20; ++tick) {
        const Step step = hint.Ticked(title, true);
        EXPECT_EQ(step, tick == 2 ? Step::Show : Step::None) << "tick " << tick;
        EXPECT_EQ(hint.TickCount(), tick);
        EXPECT_EQ(hint.CurrentState(), tick >= 2 ? State::Showing : State::Waiting)
            << "tick " << tick;
    }
}

}  // namespace

TEST(TitleHint, ShowsAtTheSecondTickAndStopsAfterTheTwentieth) {
    TTitleHint hint;
    EXPECT_EQ(hint.CurrentState(), State::Idle);

    EXPECT_EQ(hint.MouseMoved(QStringLiteral("Tip")), Step::StartTimer);
    EXPECT_EQ(hint.CurrentState(), State::Waiting);
    EXPECT_EQ(hint.TickCount(), 0);
    EXPECT_EQ(hint.LastTitle(), QStringLiteral("Tip"));

    RestOn(hint, QStringLiteral("Tip"));
    EXPECT_EQ(hint.Ticked(QStringLiteral("Tip"), true), Step::Stop);  // the 21st
    EXPECT_EQ(hint.CurrentState(), State::Idle);
    EXPECT_FALSE(hint.HintShown());
    // A late tick of a stopped timer changes nothing.
    EXPECT_EQ(hint.Ticked(QStringLiteral("Tip"), true), Step::None);
}

TEST(TitleHint, AfterATimeOutTheSameTitleComesBackOnlyAfterAPlaceWithoutOne) {
    TTitleHint hint;
    hint.MouseMoved(QStringLiteral("Tip"));
    RestOn(hint, QStringLiteral("Tip"));
    hint.Ticked(QStringLiteral("Tip"), true);
    ASSERT_EQ(hint.CurrentState(), State::Idle);

    // A time out keeps the last title, so moving over it again starts nothing. The empty title
    // then clears it, also without a step, and only after that is "Tip" new.
    EXPECT_EQ(hint.MouseMoved(QStringLiteral("Tip")), Step::None);
    EXPECT_EQ(hint.LastTitle(), QStringLiteral("Tip"));
    EXPECT_EQ(hint.MouseMoved(QString()), Step::None);
    EXPECT_EQ(hint.LastTitle(), QString());
    EXPECT_EQ(hint.MouseMoved(QStringLiteral("Tip")), Step::StartTimer);

    // ...or a different title, which is new at once.
    TTitleHint other;
    other.MouseMoved(QStringLiteral("Tip"));
    RestOn(other, QStringLiteral("Tip"));
    other.Ticked(QStringLiteral("Tip"), true);
    EXPECT_EQ(other.MouseMoved(QStringLiteral("Else")), Step::StartTimer);
}

TEST(TitleHint, ANewTitleHidesTheHintAndStartsTheCountAgain) {
    TTitleHint hint;
    hint.MouseMoved(QStringLiteral("One"));
    hint.Ticked(QStringLiteral("One"), true);
    ASSERT_EQ(hint.Ticked(QStringLiteral("One"), true), Step::Show);
    hint.Ticked(QStringLiteral("One"), true);

    // The pointer rests, so the change arrives through a tick. The step is HideWindow and not Stop
    // because the ticks go on: RestOn follows directly, without another StartTimer.
    EXPECT_EQ(hint.Ticked(QStringLiteral("Two"), true), Step::HideWindow);
    EXPECT_EQ(hint.CurrentState(), State::Waiting);
    EXPECT_EQ(hint.TickCount(), 0);
    EXPECT_EQ(hint.LastTitle(), QStringLiteral("Two"));
    RestOn(hint, QStringLiteral("Two"));
}

TEST(TitleHint, MouseMovesAreIgnoredWhileTheTimerRuns) {
    TTitleHint hint;
    hint.MouseMoved(QStringLiteral("One"));
    EXPECT_EQ(hint.MouseMoved(QStringLiteral("Two")), Step::None);
    EXPECT_EQ(hint.MouseMoved(QString()), Step::None);
    EXPECT_EQ(hint.LastTitle(), QStringLiteral("One"));
    EXPECT_EQ(hint.CurrentState(), State::Waiting);
}

TEST(TitleHint, AnEmptyTitleOrThePointerOutsideEndsTheHintWhileWaitingOrShowing) {
    struct Case {
        const char* name;
        int ticksFirst;  // 1: still waiting; 2: showing
        const char* title;
        bool inside;
    };
    // Each row breaks one condition only, the title or the pointer's place, so either must be
    // enough to end the hint.
    const Case cases[] = {
        {"no title while waiting", 1, "", true},
        {"no title while showing", 2, "", true},
        {"pointer left while waiting", 1, "Tip", false},
        {"pointer left while showing", 2, "Tip", false},
    };
    for (const Case& c : cases) {
        TTitleHint hint;
        hint.MouseMoved(QStringLiteral("Tip"));
        for (int i = 0; i < c.ticksFirst; ++i) {
            hint.Ticked(QStringLiteral("Tip"), true);
        }
        // Unlike a time out, this end also forgets the title.
        EXPECT_EQ(hint.Ticked(QString::fromUtf8(c.title), c.inside), Step::Stop) << c.name;
        EXPECT_EQ(hint.CurrentState(), State::Idle) << c.name;
        EXPECT_EQ(hint.LastTitle(), QString()) << c.name;
        // So the same title counts as new when the pointer comes back.
        EXPECT_EQ(hint.MouseMoved(QStringLiteral("Tip")), Step::StartTimer) << c.name;
    }
}
