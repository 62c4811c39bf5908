/*
 * Decides when a title's hint appears and goes, as a state machine without timer or window:
 * MouseMoved begins a run, Ticked carries it on, and Stopped ends it.
 */
#include "markup/TitleHint.h"

TTitleHint::Step TTitleHint::MouseMoved(const QString& title) {
    // While the timer runs, its ticks follow the pointer.
    if (timerRunning_) {
        return Step::None;
    }
    if (title.isEmpty()) {
        lastTitle_.clear();
        return Step::None;
    }
    if (title == lastTitle_) {
        return Step::None;
    }
    tickCount_ = 0;
    lastTitle_ = title;
    timerRunning_ = true;
    return Step::StartTimer;
}

TTitleHint::Step TTitleHint::Ticked(const QString& title, bool pointerInView) {
    if (!timerRunning_) {
        return Step::None;
    }
    ++tickCount_;
    if (title.isEmpty() || !pointerInView) {
        lastTitle_.clear();
        Stopped();
        return Step::Stop;
    }
    // The timer runs on with the count at 0, so the new title's hint shows two ticks later.
    if (title != lastTitle_) {
        tickCount_ = 0;
        lastTitle_ = title;
        hintShown_ = false;
        return Step::HideWindow;
    }
    // Tick 21 ends the run but keeps lastTitle_, which makes MouseMoved ignore the same title
    // afterwards.
    if (tickCount_ > kLastTick) {
        Stopped();
        return Step::Stop;
    }
    if (tickCount_ >= kShowAtTick && !hintShown_) {
        hintShown_ = true;
        return Step::Show;
    }
    return Step::None;
}

void TTitleHint::Stopped() {
    timerRunning_ = false;
    hintShown_ = false;
}

TTitleHint::State TTitleHint::CurrentState() const {
    if (!timerRunning_) {
        return State::Idle;
    }
    return hintShown_ ? State::Showing : State::Waiting;
}
