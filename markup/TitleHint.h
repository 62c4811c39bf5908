#pragma once

#include <QString>

// What the preview's title hint does with the title text under the pointer: a
// hint shows at the second timer tick after a title was first seen and goes
// after the twentieth; a new title starts the count again; an empty title or
// the pointer leaving the view ends it. After a time-out the same title does
// not come back until the pointer has been over a place without one.
//
// The class decides; the frame owns the timer and the hint window and does
// what each step returns.
class TTitleHint {
public:
    enum class Step {
        None,        // nothing to do
        StartTimer,  // a new title: start the tick timer
        Show,        // show the hint for LastTitle() at the pointer
        HideWindow,  // hide the hint window; the timer keeps running
        Stop,        // stop the timer and hide the hint window
    };
    enum class State { Idle, Waiting, Showing };

    static constexpr int kShowAtTick = 2;
    static constexpr int kLastTick = 20;

    // A mouse move over the view found title (empty where there is none).
    Step MouseMoved(const QString& title);

    // A tick of the timer; title is what lies under the pointer now. A tick
    // that arrives while the timer is not running changes nothing.
    Step Ticked(const QString& title, bool pointerInView);

    // The timer has stopped and the window is hidden, whoever stopped them.
    void Stopped();

    State CurrentState() const;
    int TickCount() const { return tickCount_; }
    const QString& LastTitle() const { return lastTitle_; }
    bool HintShown() const { return hintShown_; }

private:
    QString lastTitle_;
    int tickCount_ = 0;
    bool hintShown_ = false;
    bool timerRunning_ = false;
};
