/*
 * Tracks whether the latest input was a key or a mouse button, and moves the keyboard focus around
 * a ring of widgets. The tracker listens as an event filter on the application object, while the
 * two focus functions keep no state: one picks the stop, the other focuses it.
 */
#include "editor/KeyboardReach.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

TInputOrigin::TInputOrigin(QObject* parent) : QObject(parent) {
    // The application object must exist by now, as its pointer is used unchecked.
    QCoreApplication::instance()->installEventFilter(this);
}

TInputOrigin::~TInputOrigin() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool TInputOrigin::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        // A key taken by a shortcut may never arrive as a KeyPress, but this event precedes it, so
        // such keys count too.
        case QEvent::ShortcutOverride:
            fromKeyboard_ = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            fromKeyboard_ = false;
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

namespace {

bool Holds(const QWidget* stop, const QWidget* focus) {
    return focus != nullptr && (stop == focus || stop->isAncestorOf(focus));
}

bool Reachable(const QWidget* stop) {
    return stop != nullptr && stop->isVisible();
}

}  // namespace

QWidget* NextFocusStop(const QList<QWidget*>& stops, const QWidget* focus, bool forward) {
    const qsizetype count = stops.size();
    qsizetype at = -1;
    for (qsizetype i = 0; i < count; ++i) {
        if (Reachable(stops[i]) && Holds(stops[i], focus)) {
            at = i;
            break;
        }
    }
    // Going back is done by adding count - 1, which avoids a negative remainder: with three stops,
    // from 0 it gives (0 + 2) % 3 = 2.
    const qsizetype step = forward ? 1 : count - 1;
    // Without a focused stop the walk starts one step outside the ring, so the first step lands on
    // 0 going forward and on the last going back. An empty list never enters the loop, so there is
    // no division by zero.
    qsizetype i = at >= 0 ? at : (forward ? count - 1 : 0);
    for (qsizetype tried = 0; tried < count; ++tried) {
        i = (i + step) % count;
        if (Reachable(stops[i]) && i != at) {
            return stops[i];
        }
    }
    // Reached when no other stop is shown: the focused one is then its own successor.
    return at >= 0 ? stops[at] : nullptr;
}

void FocusStop(QWidget* stop) {
    if (stop == nullptr) {
        return;
    }
    QWidget* window = stop->window();
    if (!window->isActiveWindow()) {
        window->raise();
        window->activateWindow();
    }
    stop->setFocus(Qt::TabFocusReason);
}
