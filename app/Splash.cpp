/*
 * Keeps a single splash form for the process and holds it on screen for a minimum time. Showing
 * prepares theme and face before the form is built, then notes the tick count; hiding waits out
 * the remainder, destroys the form and only then withdraws the face. Both read time through the
 * replaceable clock in the shared state.
 */
#include "app/Splash.h"

#include <chrono>
#include <memory>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include "app/Fm_Splash.h"
#include "app/ScriptFont.h"
#include "app/Themes.h"

namespace {

struct SplashState {
    TSplashClock clock = SystemSplashClock();
    std::unique_ptr<TFmSplash> form;
    quint32 shownAt = 0;
};

SplashState& State() {
    static SplashState state;
    return state;
}

}  // namespace

TSplashClock SystemSplashClock() {
    TSplashClock clock;
    clock.Ticks = [] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return quint32(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    };
    clock.Wait = [](quint32 milliseconds) {
        // Without an application object no event loop can run, so the thread just sleeps.
        if (QCoreApplication::instance() == nullptr) {
            QThread::msleep(milliseconds);
            return;
        }
        QEventLoop loop;
        QTimer::singleShot(std::chrono::milliseconds(milliseconds), &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    };
    return clock;
}

TSplashClock SetSplashClock(TSplashClock clock) {
    return std::exchange(State().clock, std::move(clock));
}

quint32 SplashTimeLeft(quint32 shownAt, quint32 now) {
    // Unsigned subtraction survives a wrap: shown at 4294967000 and asked at 704, elapsed is 296 +
    // 704 = 1000, which leaves 1500.
    const quint32 elapsed = now - shownAt;
    return elapsed >= kSplashMinimumMs ? 0 : kSplashMinimumMs - elapsed;
}

void ShowSplash(const QString& caption, const QString& themeName) {
    SplashState& state = State();
    ApplyTheme(themeName);
    InstallScriptFont();
    state.form = std::make_unique<TFmSplash>(caption);
    // Taken before painting, so the time the first paint needs counts towards the minimum.
    state.shownAt = state.clock.Ticks();
    state.form->ShowAndPaint();
}

void HideSplash() {
    SplashState& state = State();
    if (state.form) {
        // Measured again after every wait: a wait may end early or late.
        while (const quint32 left = SplashTimeLeft(state.shownAt, state.clock.Ticks())) {
            state.clock.Wait(left);
        }
        state.form.reset();
    }
    // Also when making the splash failed after the face was installed.
    RemoveScriptFont();
}

TFmSplash* Splash() {
    return State().form.get();
}
