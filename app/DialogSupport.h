#pragma once

#include <functional>

#include <QObject>

class QKeyEvent;
class QWidget;

// Lets a window see every key press meant for it before the control that has
// the focus does. The handler runs once per key press, with the window's focus
// widget (or the window itself when nothing in it has the focus) as the
// receiver; the key then goes on to that control as usual, it is never
// swallowed.
class TKeyPreview : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(QKeyEvent* event)>;
    // Lives as long as window, whose child it becomes.
    TKeyPreview(QWidget* window, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    Handler handler_;
};

// Places window in the middle of the available area of its screen.
void CenterOnScreen(QWidget* window);

// Enter and Return, the keypad's too.
bool IsEnterKey(const QKeyEvent* event);
