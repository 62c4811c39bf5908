#pragma once

#include <QList>
#include <QObject>

class QWidget;

// Whether the latest press came from the keyboard or from the pointer. A panel
// opened from the keyboard takes the focus, so that its keys work at once; one
// opened with the mouse leaves it where the typing goes on.
class TInputOrigin : public QObject {
    Q_OBJECT
public:
    // Watches every press of the application while it lives.
    explicit TInputOrigin(QObject* parent = nullptr);
    ~TInputOrigin() override;

    bool FromKeyboard() const { return fromKeyboard_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool fromKeyboard_ = false;
};

// The stop after (forward) or before the one that holds focus, among stops in
// their cycling order; a stop holds the focus when it is focus or one of its
// ancestors. Hidden stops and null ones are passed by; with focus in none of
// them the cycle starts at the first (or the last). Null when no stop is shown.
QWidget* NextFocusStop(const QList<QWidget*>& stops, const QWidget* focus, bool forward);

// Gives stop the keyboard, bringing its window (a floating panel's) forward first.
void FocusStop(QWidget* stop);
