#include "app/DialogSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

TKeyPreview::TKeyPreview(QWidget* window, Handler handler)
    : QObject(window), window_(window), handler_(std::move(handler)) {
    // Only the application sees a key press before the focused control does.
    qApp->installEventFilter(this);
}

bool TKeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    // A key press the focused control leaves alone travels on to its parents
    // and passes this filter once more at each of them; only the first
    // delivery counts.
    QWidget* focus = window_->focusWidget();
    QWidget* keyTarget = focus != nullptr ? focus : window_;
    if (watched == keyTarget) {
        handler_(static_cast<QKeyEvent*>(event));
    }
    return false;
}

void CenterOnScreen(QWidget* window) {
    const QScreen* screen = window->screen();
    if (screen == nullptr) {
        return;
    }
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

bool IsEnterKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}
