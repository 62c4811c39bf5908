#pragma once

#include <QList>
#include <QRect>

#include "app/NameValueList.h"

// Where the main window stands: its frame position and client size in the
// normal (not maximized) state, whether it is maximized, and the screen
// resolution the size was measured at.
struct TWindowPlacement {
    QRect geometry;
    bool maximized = false;
    int pixelsPerInch = 96;

    bool operator==(const TWindowPlacement& other) const {
        return geometry == other.geometry && maximized == other.maximized &&
               pixelsPerInch == other.pixelsPerInch;
    }
    bool operator!=(const TWindowPlacement& other) const { return !(*this == other); }
};

// The keys of the main window's own properties in its stored set ("<P>"
// stands for the window itself).
namespace placement_keys {
inline const QString kLeft = QStringLiteral("<P>.Left");
inline const QString kTop = QStringLiteral("<P>.Top");
inline const QString kWidth = QStringLiteral("<P>.Width");
inline const QString kHeight = QStringLiteral("<P>.Height");
inline const QString kWindowState = QStringLiteral("<P>.WindowState");
inline const QString kPixelsPerInch = QStringLiteral("<P>.PixelsPerInch");
}  // namespace placement_keys

// Adds the placement's keys to a stored set.
void WritePlacement(const TWindowPlacement& placement, TNameValueList& set);

// The placement a stored set gives, key by key over current: a key that is
// missing, not a number, or out of range keeps current's value; a size
// measured at another resolution is scaled to currentPixelsPerInch.
TWindowPlacement ReadPlacement(const TNameValueList& set, const TWindowPlacement& current,
                               int currentPixelsPerInch);

// A window rectangle moved (and shrunk where it is larger) onto the screens'
// available areas when too little of its top edge lies on any of them to be
// grabbed; unchanged otherwise. primary is the area to use when the
// rectangle touches no screen at all.
QRect FitOnScreens(const QRect& window, const QList<QRect>& screens, const QRect& primary);
