/*
 * Converts a window placement to and from named text values, and moves a rectangle to where its
 * title bar can be reached. ReadPlacement checks each value by itself and knows nothing of
 * screens, so a position it accepts may still lie off all of them; FitOnScreens settles that as a
 * separate step. Both work on plain values and leave applying the result to the caller.
 */
#include "editor/WindowPlacement.h"

#include <algorithm>
#include <optional>

namespace {

namespace k = placement_keys;

const QString kNormal = QStringLiteral("Normal");
const QString kMaximized = QStringLiteral("Maximized");

// Bounds outside which a stored value is taken for junk.
constexpr int kMaxCoordinate = 100000;
constexpr int kMinSize = 100;
constexpr int kMaxSize = 32000;
constexpr int kMinPixelsPerInch = 24;
constexpr int kMaxPixelsPerInch = 960;

// How much of the window's top strip must lie on a screen for the user to
// grab the title bar.
constexpr int kGrabHeight = 30;
constexpr int kGrabWidth = 100;

qint64 Area(const QRect& rect) {
    // An empty intersection counts as 0, so a screen the window does not touch cannot become the
    // best one.
    return rect.isValid() ? qint64(rect.width()) * rect.height() : 0;
}

}  // namespace

void WritePlacement(const TWindowPlacement& placement, TNameValueList& set) {
    set.SetValue(k::kLeft, QString::number(placement.geometry.left()));
    set.SetValue(k::kTop, QString::number(placement.geometry.top()));
    set.SetValue(k::kWidth, QString::number(placement.geometry.width()));
    set.SetValue(k::kHeight, QString::number(placement.geometry.height()));
    set.SetValue(k::kWindowState, placement.maximized ? kMaximized : kNormal);
    set.SetValue(k::kPixelsPerInch, QString::number(placement.pixelsPerInch));
}

TWindowPlacement ReadPlacement(const TNameValueList& set, const TWindowPlacement& current,
                               int currentPixelsPerInch) {
    TWindowPlacement placement = current;
    QRect& g = placement.geometry;
    // moveLeft and moveTop shift the rectangle and keep its size; setLeft and setTop would move
    // one edge and change the size.
    g.moveLeft(set.IntValue(k::kLeft, -kMaxCoordinate, kMaxCoordinate).value_or(g.left()));
    g.moveTop(set.IntValue(k::kTop, -kMaxCoordinate, kMaxCoordinate).value_or(g.top()));
    const std::optional<int> width = set.IntValue(k::kWidth, kMinSize, kMaxSize);
    const std::optional<int> height = set.IntValue(k::kHeight, kMinSize, kMaxSize);
    const std::optional<int> pixelsPerInch =
        set.IntValue(k::kPixelsPerInch, kMinPixelsPerInch, kMaxPixelsPerInch);
    // A size measured at another resolution keeps its size in inches.
    const auto scaled = [&](int size) {
        // Without a usable stored resolution the size is taken as it stands.
        if (!pixelsPerInch || *pixelsPerInch == currentPixelsPerInch) {
            return size;
        }
        // 800 stored at 96 becomes 800 * 144 / 96 = 1200 at 144. Scaling can leave the accepted
        // range, hence the clamp: 100 stored at 192 gives 50 at 96 and is raised to 100.
        return std::clamp(int(qint64(size) * currentPixelsPerInch / *pixelsPerInch), kMinSize,
                          kMaxSize);
    };
    if (width) {
        g.setWidth(scaled(*width));
    }
    if (height) {
        g.setHeight(scaled(*height));
    }
    placement.pixelsPerInch = currentPixelsPerInch;
    const QString state = set.Value(k::kWindowState).trimmed();
    // Any other word, or none, keeps the current state.
    if (state.compare(kMaximized, Qt::CaseInsensitive) == 0) {
        placement.maximized = true;
    } else if (state.compare(kNormal, Qt::CaseInsensitive) == 0) {
        placement.maximized = false;
    }
    return placement;
}

QRect FitOnScreens(const QRect& window, const QList<QRect>& screens, const QRect& primary) {
    const QRect grip(window.left(), window.top(), window.width(), kGrabHeight);
    const QRect* best = nullptr;
    qint64 bestArea = 0;
    for (const QRect& screen : screens) {
        const QRect onScreen = grip.intersected(screen);
        if (onScreen.width() >= std::min(kGrabWidth, window.width()) &&
            onScreen.height() >= std::min(kGrabHeight, window.height())) {
            // The title bar can be grabbed; a window larger than its screen
            // still loses its far edges, so it is shrunk to fit.
            if (window.width() <= screen.width() && window.height() <= screen.height()) {
                return window;
            }
            // The screen holding the title bar wins, even if another shows more of the window.
            best = &screen;
            break;
        }
        const qint64 area = Area(window.intersected(screen));
        if (area > bestArea) {
            bestArea = area;
            best = &screen;
        }
    }
    const QRect target = best != nullptr ? *best : primary;
    QRect fitted(window.topLeft(), window.size().boundedTo(target.size()));
    // On a screen from 0 to 1919, a window 800 wide gets at most 1919 - 800 + 1 = 1120 as its
    // left. Bounding the size first keeps the upper limit from falling below the lower, which
    // std::clamp requires.
    fitted.moveLeft(std::clamp(fitted.left(), target.left(), target.right() - fitted.width() + 1));
    fitted.moveTop(std::clamp(fitted.top(), target.top(), target.bottom() - fitted.height() + 1));
    return fitted;
}
