/*
 * Moves a dock panel that has just come loose to a free spot beside the window. Floated decides
 * when: on the next turn of the event loop if no mouse button is down, else after the release that
 * eventFilter waits for. Place then measures the frames and BesideWindow does the arithmetic.
 */
#include "editor/PanelPlacement.h"

#include <algorithm>

#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

QRect BesideWindow(const QSize& panel, const QRect& window, const QRect& screen) {
    // QRect's bottom is its last row, hence the + 1: on rows 0 to 999 a panel 300 high starts at
    // 700 at the lowest. One 1200 high would give -200; the max raises that to 0, as std::clamp
    // needs its limits in order.
    const int top = std::clamp(window.top(), screen.top(),
                               std::max(screen.top(), screen.bottom() + 1 - panel.height()));
    int left = window.right() + 1;
    if (left + panel.width() > screen.right() + 1) {
        left = window.left() - panel.width();
        if (left < screen.left()) {
            const int roomRight = screen.right() - window.right();
            const int roomLeft = window.left() - screen.left();
            left = roomRight >= roomLeft ? screen.right() + 1 - panel.width() : screen.left();
        }
    }
    return QRect(QPoint(left, top), panel);
}

TFloatingPanelPlacer::TFloatingPanelPlacer(QWidget* window) : QObject(window), window_(window) {}

void TFloatingPanelPlacer::Watch(QDockWidget* panel) {
    connect(panel, &QDockWidget::topLevelChanged, this, [this, panel](bool floating) {
        if (floating) {
            Floated(panel);
        }
    });
}

void TFloatingPanelPlacer::Floated(QDockWidget* panel) {
    if (held_) {
        return;
    }
    if (QGuiApplication::mouseButtons() == Qt::NoButton) {
        // Once the panel has its floating frame.
        QTimer::singleShot(0, panel, [this, panel] { Place(panel); });
        return;
    }
    pending_ = panel;
    pendingPos_ = panel->pos();
    // The release may go to any widget, so the whole application is watched until it comes.
    qApp->installEventFilter(this);
}

bool TFloatingPanelPlacer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && pending_ != nullptr) {
        qApp->removeEventFilter(this);
        QTimer::singleShot(0, this, [this, panel = pending_, from = pendingPos_] {
            // The panel may be gone by now, which the QPointer shows; a changed position means it
            // was dragged.
            if (panel != nullptr && panel->pos() == from) {
                Place(panel);
            }
        });
        pending_ = nullptr;
    }
    return QObject::eventFilter(watched, event);
}

void TFloatingPanelPlacer::Place(QDockWidget* panel) const {
    // Place runs from a timer, and the panel may have been docked again meanwhile.
    if (!panel->isFloating() || window_->screen() == nullptr) {
        return;
    }
    const QRect spot = BesideWindow(panel->frameGeometry().size(), window_->frameGeometry(),
                                    window_->screen()->availableGeometry());
    panel->move(spot.topLeft());
}
