#pragma once

#include <QString>
#include <QStringList>

#include "tools/fidelity/FidelityMeasures.h"

// How far the preview is from the browser on one page, as a reader would put
// it: "same" when nothing a reader notices differs, "cosmetic" when the page
// looks different but shows the same message, "misleading" when the preview
// shows the message otherwise than the forum will (text, pictures, boxes,
// bullets or emphasis missing or added, sizes far off, the page recoloured).
enum class TVerdict { Same, Cosmetic, Misleading };

QString VerdictName(TVerdict verdict);

struct TJudgement {
    TVerdict verdict = TVerdict::Same;
    QStringList misleading;  // what misleads, one line each
    QStringList cosmetic;    // what only looks different
    QStringList notes;       // differences a reader does not notice
};

// The tolerances of the judgement, in pixels unless said otherwise.
namespace fidelity {
inline constexpr int kBoldWeight = 600;             // and heavier: bold, as CSS has it
inline constexpr double kSizeRatioMisleads = 1.25;  // text this much bigger or smaller
inline constexpr double kSizeShows = 1.5;
inline constexpr double kBoldInk = 1.12;             // a bold word's ink over its regular face's
inline constexpr double kShiftShows = 6;             // a line or word moved against its neighbours
inline constexpr double kPageShiftShows = 10;        // the whole page moved
inline constexpr double kPlaceShareMisleads = 0.25;  // of the page width: a line elsewhere
inline constexpr double kBoxShows = 8;
inline constexpr double kBoxShareShows = 0.10;  // of a box's size
inline constexpr double kPictureShows = 2;
inline constexpr double kOverflow = 2;             // beyond the window's width
inline constexpr int kColourShows = 48;            // in any of red, green and blue
inline constexpr double kLightnessMisleads = 0.4;  // of 1: dark against light
}  // namespace fidelity

// Compares the preview's rendering of a page with the browser's.
TJudgement Judge(const TMeasures& browser, const TMeasures& preview);
