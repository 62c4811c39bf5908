#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

class QDockWidget;
class QWidget;

// Where a panel of size panel goes when it comes off its dock: beside window,
// right of it where the screen has room, else left of it, top edges level;
// where neither side has room, against the screen's edge on the roomier
// side. All rectangles are frames on the screen.
QRect BesideWindow(const QSize& panel, const QRect& window, const QRect& screen);

// Puts a panel that is floated (its float button, a double click on its
// title, or the program) beside the window instead of over the editor. A
// panel the user drags off stays where it is dropped.
class TFloatingPanelPlacer : public QObject {
    Q_OBJECT
public:
    explicit TFloatingPanelPlacer(QWidget* window);

    void Watch(QDockWidget* panel);
    // While held, a panel that floats stays where the program puts it: a
    // layout brought back from the settings has its places already.
    void Hold(bool held) { held_ = held; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Floated(QDockWidget* panel);
    void Place(QDockWidget* panel) const;

    QWidget* window_;
    // A panel floated while a mouse button was down, and where it was then:
    // placed when the button comes up, unless the mouse has dragged it away.
    QPointer<QDockWidget> pending_;
    QPoint pendingPos_;
    bool held_ = false;
};
