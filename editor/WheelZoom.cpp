#include "editor/WheelZoom.h"

#include <QWheelEvent>
#include <QWidget>

#include "app/AppError.h"

namespace {

constexpr int kNotch = 120;

}  // namespace

TWheelZoom::TWheelZoom(QWidget* target, std::function<void(int steps)> zoom)
    : QObject(target), zoom_(std::move(zoom)) {
    target->installEventFilter(this);
}

bool TWheelZoom::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel) {
        return QObject::eventFilter(watched, event);
    }
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier)) {
        pending_ = 0;
        return QObject::eventFilter(watched, event);
    }
    // A read-only text view would change its own font on Ctrl+wheel, and an
    // editor would scroll by pages; the zoom takes the event instead.
    pending_ += wheel->angleDelta().y();
    const int steps = pending_ / kNotch;
    pending_ -= steps * kNotch;
    wheel->accept();
    if (steps != 0) {
        Guarded([this, steps] { zoom_(steps); });
    }
    return true;
}
