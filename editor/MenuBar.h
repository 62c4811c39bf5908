#pragma once

#include <QList>
#include <QMenuBar>
#include <QToolButton>

class QAction;
class QMenu;

// The main menu bar: a real menu bar (access keys, keyboard navigation, the
// shortcuts of its items) that can also hold widgets among its items, each in
// a slot of the widget's width, that puts the items after its right-alignment
// separator at the right edge, and that wraps its items onto more lines when
// it is too narrow for them, so that every item stays in reach.
//
// The items are laid out and drawn here. Qt's own menu bar knows no wrapping
// (it hides what does not fit behind an extension button), so it is left to
// keep its state (the current item, keyboard mode, open menus) over places of
// its own that nobody sees; mouse positions are handed to it translated to
// those places, and a menu it opens is moved under the item as drawn here.
class TMenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit TMenuBar(QWidget* parent = nullptr);

    // Inserts before the item before (appends when null) a slot that widget
    // occupies; widget becomes a child of the bar. Returns the slot's item
    // (disabled, so that keyboard navigation passes it by).
    QAction* InsertWidgetSlot(QAction* before, QWidget* widget, const QString& objectName);
    // The same for a widget with a drop-down menu: the slot's item carries
    // caption (its "&" marks the access key) and menu, so that the access key
    // and the bar's keyboard navigation open menu as they open the menus.
    QAction* InsertMenuSlot(QAction* before, QWidget* widget, QMenu* menu, const QString& caption,
                            const QString& objectName);
    // Inserts the separator after which the items sit at the right edge.
    QAction* InsertRightAlignment(QAction* before, const QString& objectName);

    // The widget in the slot of item, or null.
    QWidget* SlotWidget(const QAction* item) const;
    // Where item is drawn; invalid for separators and hidden items.
    QRect ItemRect(const QAction* item) const;
    // The lines the items take at the bar's width.
    int LineCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct Slot {
        QAction* item;
        QWidget* widget;
        // A button that shows its text beside its icon, which it drops while
        // the bar would need more lines for it.
        bool compactable;
    };
    struct Arrangement {
        QList<QRect> rects;  // by index in actions(); invalid where nothing is drawn
        int height = 0;
        int lines = 0;
    };
    QAction* AddSlot(QAction* before, QWidget* widget, const QString& text,
                     const QString& objectName);
    Arrangement Arrange(int width) const;
    QSize ItemSize(QAction* item) const;
    const Slot* SlotOf(const QAction* item) const;
    QAction* ItemAt(const QPoint& pos) const;
    QPoint HiddenPlace(const QPoint& pos) const;
    void PlaceSlotWidgets();
    // The slot buttons show their texts where the items fit on one line with
    // them, and their icons alone where that takes a line less.
    void FitSlotButtons();
    void PlaceMenu(QMenu* menu) const;

    QList<Slot> slots_;
    bool fullRepaintAsked_ = false;
    bool fitting_ = false;
    // The bar's own style. style() gives it only while no style sheet is set:
    // under one it gives the sheet's style, which wraps this one.
    const class TMenuBarStyle* barStyle_ = nullptr;
};

// A tool button with a face and a drop-down arrow, where the arrow (or Alt+Down
// and F4 while the button has the focus) raises DropDownRequested instead of
// opening a menu.
class TSplitButton : public QToolButton {
    Q_OBJECT
public:
    explicit TSplitButton(QWidget* parent = nullptr);

signals:
    void DropDownRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
