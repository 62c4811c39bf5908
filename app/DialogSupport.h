#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QString>

class QInputDialog;
class QKeyEvent;
class QLineEdit;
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

// Lets a one-line field hold a text of any length: QLineEdit otherwise cuts
// whatever goes past 32,767 characters, a paste included, and says nothing.
void KeepAnyLength(QLineEdit* edit);

// Enter and Return, the keypad's too.
bool IsEnterKey(const QKeyEvent* event);

// The frame of a window that cannot be resized: a title and a close button,
// no minimise or maximise button. kind is Qt::Dialog or Qt::Tool.
Qt::WindowFlags FixedSizeWindowFlags(Qt::WindowType kind = Qt::Dialog);

// The one-line text prompt: captioned caption, label above the field,
// initial in the field (selected), OK and Cancel, in the dialog font; a
// fixed size wide enough to show the whole caption in its title bar.
std::unique_ptr<QInputDialog> MakeTextPrompt(QWidget* parent, const QString& caption,
                                             const QString& label, const QString& initial);
