#pragma once

#include <functional>

#include <QString>

class TFmSplash;

// The splash stays up at least this long after it was shown.
constexpr quint32 kSplashMinimumMs = 2500;

// The clock the splash measures its time with: Ticks gives milliseconds of a
// monotonic clock in 32 bits (it may wrap: differences are taken unsigned);
// Wait returns after about the given milliseconds, keeping the windows
// painted meanwhile. Tests put in their own.
struct TSplashClock {
    std::function<quint32()> Ticks;
    std::function<void(quint32 milliseconds)> Wait;
};

// The system's monotonic clock, and a wait that runs the event loop without
// user input, so that the splash is repainted whenever the desktop asks.
TSplashClock SystemSplashClock();

// Replaces the splash's clock; returns the one it replaces.
TSplashClock SetSplashClock(TSplashClock clock);

// How much longer a splash shown at shownAt must stay up at now.
quint32 SplashTimeLeft(quint32 shownAt, quint32 now);

// Makes the named theme current, installs the script face, then makes the
// splash (its title label showing caption, or the application's title when
// caption is empty), shows it and paints it at once.
void ShowSplash(const QString& caption, const QString& themeName);

// Waits until the splash has been up for kSplashMinimumMs, destroys it and
// withdraws the script face.
void HideSplash();

// The splash while it is up, else null.
TFmSplash* Splash();
