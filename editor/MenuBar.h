#pragma once

#include <QList>
#include <QMenuBar>
#include <QToolButton>

class QAction;

// The main menu bar: a real menu bar (access keys, keyboard navigation, the
// shortcuts of its items) that can also hold widgets among its items, each in
// a slot of the widget's width, and that pushes the items after its
// right-alignment separator to the right edge.
class TMenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit TMenuBar(QWidget* parent = nullptr);

    // Inserts before the item before (appends when null) a slot that widget
    // occupies; widget becomes a child of the bar. Returns the slot's item
    // (disabled, so that keyboard navigation passes it by).
    QAction* InsertWidgetSlot(QAction* before, QWidget* widget, const QString& objectName);
    // Inserts the separator after which the items sit at the right edge.
    QAction* InsertRightAlignment(QAction* before, const QString& objectName);

    // The widget in the slot of item, or null.
    QWidget* SlotWidget(const QAction* item) const;

    // A button in a slot that shows its caption beside its icon while the bar
    // is wide enough for every item, and only its icon when it is not.
    void SetCompactible(QToolButton* button);

protected:
    bool event(QEvent* event) override;

private:
    friend class TMenuBarStyle;
    struct Slot {
        QAction* item;
        QWidget* widget;
        QString marker;
    };
    struct Compactible {
        QToolButton* button;
        int extraWidth;  // what the caption adds to the button's width
    };
    const Slot* SlotForText(const QString& text) const;
    void PlaceSlotWidgets();
    bool ChooseCompact();

    QList<Slot> slots_;
    QList<Compactible> compactibles_;
    bool compact_ = false;
    bool placing_ = false;
};

// A tool button with a face and a drop-down arrow, where the arrow raises
// DropDownRequested instead of opening a menu.
class TSplitButton : public QToolButton {
    Q_OBJECT
public:
    explicit TSplitButton(QWidget* parent = nullptr);

signals:
    void DropDownRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
