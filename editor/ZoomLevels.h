#pragma once

#include <QString>

// The zoom levels of the editor and the preview, in percent of the normal
// size: Zoom In and Zoom Out go from step to step, as web browsers do.

inline constexpr int kNormalZoom = 100;
inline constexpr int kZoomSteps[] = {50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};

// The level steps further in (steps > 0) or out (steps < 0) from percent; a
// level between two steps goes to the nearer one in that direction. The
// smallest and largest steps are never passed.
int ZoomBySteps(int percent, int steps);

// A level as the settings store keeps it: a whole number within the steps'
// range; anything else (missing, not a number, out of range) is the normal size.
int ZoomFromText(const QString& text);
