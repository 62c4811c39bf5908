#pragma once

#include <functional>

#include <QObject>

class QWidget;

// Turns Ctrl+wheel over a widget into zoom steps: one step in or out per
// notch of the wheel (120 units of angle); the finer units of a touchpad add
// up to a step. The wheel without Ctrl scrolls as it always does.
class TWheelZoom : public QObject {
    Q_OBJECT
public:
    // Watches target (a scroll area's viewport, which gets its wheel events)
    // and calls zoom with the steps, positive to zoom in.
    TWheelZoom(QWidget* target, std::function<void(int steps)> zoom);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(int)> zoom_;
    int pending_ = 0;  // angle units not yet a whole step
};
