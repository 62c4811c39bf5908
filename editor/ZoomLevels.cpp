/*
 * Moves between zoom steps by binary search, which needs kZoomSteps in ascending order, and checks
 * stored levels against its two ends.
 */
#include "editor/ZoomLevels.h"

#include <algorithm>
#include <iterator>

int ZoomBySteps(int percent, int steps) {
    const int* first = std::begin(kZoomSteps);
    const int* last = std::end(kZoomSteps);
    for (; steps > 0; --steps) {
        const int* next = std::upper_bound(first, last, percent);
        percent = next == last ? *(last - 1) : *next;
    }
    for (; steps < 0; ++steps) {
        // Finds the first step not below percent, then takes the one before: both 105 and 110 give
        // 100.
        const int* next = std::lower_bound(first, last, percent);
        percent = next == first ? *first : *(next - 1);
    }
    return percent;
}

int ZoomFromText(const QString& text) {
    bool ok = false;
    const int percent = text.trimmed().toInt(&ok);
    const bool inRange =
        percent >= *std::begin(kZoomSteps) && percent <= *(std::end(kZoomSteps) - 1);
    return ok && inRange ? percent : kNormalZoom;
}
