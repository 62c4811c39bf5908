/*
 * Holds the preview at a fixed fraction of the height it shares with the central widget. Apply
 * turns the fraction into a dock height and NoteShare reads it back from the current heights; both
 * record the area's height. The event filter compares against that record to tell a resized area,
 * which calls for Apply, from a dragged dividing line, which calls for NoteShare.
 */
#include "editor/PreviewShare.h"

#include <algorithm>

#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QTimer>

namespace {

// Neither part may vanish by a share.
constexpr double kLeastShare = 0.05;
constexpr double kMostShare = 0.95;

}  // namespace

TPreviewShare::TPreviewShare(QMainWindow* area, QDockWidget* preview)
    : QObject(area), area_(area), preview_(preview) {
    area_->installEventFilter(this);
    preview_->installEventFilter(this);
}

bool TPreviewShare::Sharing() const {
    return preview_->isVisible() && !preview_->isFloating() && area_->centralWidget() != nullptr &&
           area_->centralWidget()->isVisible();
}

void TPreviewShare::SetShare(double share) {
    if (share <= 0) {
        NoteShare();
        return;
    }
    share_ = std::clamp(share, kLeastShare, kMostShare);
    Apply();
}

void TPreviewShare::NoteShare() {
    if (!Sharing()) {
        return;
    }
    const int together = preview_->height() + area_->centralWidget()->height();
    if (together > 0) {
        // A preview 300 high beside an editor of 700 gives 0.3.
        share_ = std::clamp(double(preview_->height()) / together, kLeastShare, kMostShare);
        areaHeight_ = area_->height();
    }
}

void TPreviewShare::Apply() {
    if (share_ <= 0 || !Sharing()) {
        return;
    }
    const int together = preview_->height() + area_->centralWidget()->height();
    // Resizes of the preview made by this call must not be taken for a drag and noted as a new
    // share.
    applying_ = true;
    area_->resizeDocks({preview_}, {qRound(share_ * together)}, Qt::Vertical);
    applying_ = false;
    areaHeight_ = area_->height();
}

bool TPreviewShare::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        // A change of width alone leaves the heights as they are and is passed over.
        if (watched == area_ && area_->height() != areaHeight_) {
            // The area's layout places its parts after this event; the share
            // is given once it has.
            QTimer::singleShot(0, this, [this] { Apply(); });
        } else if (watched == preview_ && !applying_ && area_->height() == areaHeight_ &&
                   QGuiApplication::mouseButtons() != Qt::NoButton) {
            NoteShare();  // the line between the two is being dragged
        }
    }
    return QObject::eventFilter(watched, event);
}
