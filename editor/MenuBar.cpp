#include "editor/MenuBar.h"

#include <algorithm>

#include <QAction>
#include <QActionEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOption>

namespace {

// The size of every item in Qt's own arrangement, which nobody sees: small
// enough that all of them always fit on its one line.
constexpr int kHiddenItemSize = 1;

}  // namespace

// The style behind the bar: Qt's own arrangement gets items of the hidden
// size; the right-alignment separator and keyboard navigation with Alt are
// switched on for this bar alone.
class TMenuBarStyle : public QProxyStyle {
public:
    explicit TMenuBarStyle(TMenuBar* bar) : bar_(bar) { setParent(bar); }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (type == CT_MenuBarItem && widget == bar_) {
            return QSize(kHiddenItemSize, kHiddenItemSize);
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    // The size an item really takes.
    QSize ItemSize(const QStyleOption* option, const QSize& contents) const {
        return baseStyle()->sizeFromContents(CT_MenuBarItem, option, contents, bar_);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (widget == bar_) {
            switch (hint) {
                case SH_DrawMenuBarSeparator:
                case SH_MenuBar_AltKeyNavigation:
                    return 1;
                case SH_Menu_AllowActiveAndDisabled:
                    return 0;
                default:
                    break;
            }
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    TMenuBar* bar_;
};

TMenuBar::TMenuBar(QWidget* parent) : QMenuBar(parent) {
    // The bar stays inside the window, where its slots can hold widgets.
    setNativeMenuBar(false);
    auto* barStyle = new TMenuBarStyle(this);
    barStyle_ = barStyle;
    setStyle(barStyle);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QAction* TMenuBar::AddSlot(QAction* before, QWidget* widget, const QString& text,
                           const QString& objectName) {
    auto* item = new QAction(text, this);
    item->setObjectName(objectName);
    widget->setParent(this);
    const auto* button = qobject_cast<QToolButton*>(widget);
    slots_.append({item, widget,
                   button != nullptr && button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon});
    insertAction(before, item);
    return item;
}

QAction* TMenuBar::InsertWidgetSlot(QAction* before, QWidget* widget, const QString& objectName) {
    // A private-use character: the item needs a text of its own, and no
    // access key may come from it.
    QAction* item = AddSlot(before, widget, QString(QChar(0xE000)), objectName);
    item->setEnabled(false);
    return item;
}

QAction* TMenuBar::InsertMenuSlot(QAction* before, QWidget* widget, QMenu* menu,
                                  const QString& caption, const QString& objectName) {
    QAction* item = AddSlot(before, widget, caption, objectName);
    item->setMenu(menu);
    menu->installEventFilter(this);
    return item;
}

QAction* TMenuBar::InsertRightAlignment(QAction* before, const QString& objectName) {
    QAction* separator = insertSeparator(before);
    separator->setObjectName(objectName);
    return separator;
}

QWidget* TMenuBar::SlotWidget(const QAction* item) const {
    const Slot* slot = SlotOf(item);
    return slot != nullptr ? slot->widget : nullptr;
}

const TMenuBar::Slot* TMenuBar::SlotOf(const QAction* item) const {
    for (const Slot& slot : slots_) {
        if (slot.item == item) {
            return &slot;
        }
    }
    return nullptr;
}

QSize TMenuBar::ItemSize(QAction* item) const {
    if (const Slot* slot = SlotOf(item)) {
        return slot->widget->sizeHint().expandedTo(slot->widget->minimumSize());
    }
    // As Qt measures a menu bar item: its icon, else its text.
    QStyleOptionMenuItem option;
    initStyleOption(&option, item);
    QSize contents;
    if (!item->icon().isNull()) {
        const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
        contents = QSize(icon, icon);
    } else {
        contents = fontMetrics().size(Qt::TextShowMnemonic, item->text());
    }
    return barStyle_->ItemSize(&option, contents);
}

// The items left to right, a new line where the next one does not fit; the
// items after the right-alignment separator end at the right edge of the
// last line, or of a line of their own when they do not fit beside it.
TMenuBar::Arrangement TMenuBar::Arrange(int width) const {
    const QStyle* s = style();
    const int frame = s->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, this);
    const int hmargin = s->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, this);
    const int vmargin = s->pixelMetric(QStyle::PM_MenuBarVMargin, nullptr, this);
    const int spacing = s->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, this);
    const int start = frame + hmargin + spacing;
    const int end = width - frame - hmargin;

    const QList<QAction*> items = actions();
    Arrangement a;
    a.rects.resize(items.size());
    QList<QSize> sizes(items.size());
    int lineHeight = fontMetrics().height();
    int rightGroup = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        QAction* item = items[i];
        if (!item->isVisible()) {
            continue;
        }
        if (item->isSeparator()) {
            rightGroup = rightGroup < 0 ? int(i) + 1 : rightGroup;
            continue;
        }
        sizes[i] = ItemSize(item);
        lineHeight = std::max(lineHeight, sizes[i].height());
    }

    int x = start;
    int line = 0;
    const auto place = [&](qsizetype i) {
        if (x > start && x + sizes[i].width() > end) {
            x = start;
            ++line;
        }
        a.rects[i] = QRect(x, frame + vmargin + line * lineHeight, sizes[i].width(), lineHeight);
        x += sizes[i].width() + spacing;
    };
    const qsizetype leftEnd = rightGroup < 0 ? items.size() : rightGroup;
    for (qsizetype i = 0; i < leftEnd; ++i) {
        if (sizes[i].isValid() && !sizes[i].isEmpty()) {
            place(i);
        }
    }
    if (rightGroup >= 0) {
        int groupWidth = 0;
        for (qsizetype i = rightGroup; i < items.size(); ++i) {
            if (sizes[i].isValid() && !sizes[i].isEmpty()) {
                groupWidth += sizes[i].width() + spacing;
            }
        }
        groupWidth -= spacing;
        if (groupWidth > 0) {
            if (x > start && x + groupWidth > end) {
                ++line;
            }
            x = std::max(start, end - groupWidth);
            for (qsizetype i = rightGroup; i < items.size(); ++i) {
                if (sizes[i].isValid() && !sizes[i].isEmpty()) {
                    place(i);
                }
            }
        }
    }
    a.lines = line + 1;
    a.height = 2 * (frame + vmargin) + a.lines * lineHeight;
    return a;
}

QRect TMenuBar::ItemRect(const QAction* item) const {
    const qsizetype index = actions().indexOf(const_cast<QAction*>(item));
    return index < 0 ? QRect() : Arrange(width()).rects.value(index);
}

int TMenuBar::LineCount() const {
    return Arrange(width()).lines;
}

QAction* TMenuBar::ItemAt(const QPoint& pos) const {
    const QList<QAction*> items = actions();
    const Arrangement a = Arrange(width());
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (a.rects[i].contains(pos)) {
            return items[i];
        }
    }
    return nullptr;
}

QSize TMenuBar::sizeHint() const {
    // All on one line: as wide as the items, as high as one line.
    const Arrangement a = Arrange(QWIDGETSIZE_MAX);
    int right = 0;
    for (const QRect& rect : a.rects) {
        if (rect.isValid()) {
            right = std::max(right, rect.right());
        }
    }
    return QSize(right + 1, a.height);
}

QSize TMenuBar::minimumSizeHint() const {
    return QSize(0, Arrange(QWIDGETSIZE_MAX).height);
}

int TMenuBar::heightForWidth(int width) const {
    return Arrange(width).height;
}

bool TMenuBar::event(QEvent* event) {
    const bool result = QMenuBar::event(event);
    switch (event->type()) {
        case QEvent::ActionAdded:
            if (QMenu* menu = static_cast<QActionEvent*>(event)->action()->menu()) {
                menu->installEventFilter(this);
            }
            [[fallthrough]];
        case QEvent::ActionChanged:
        case QEvent::ActionRemoved:
        case QEvent::LayoutRequest:  // a slot widget changed its size
        case QEvent::StyleChange:
        case QEvent::FontChange:
            FitSlotButtons();
            updateGeometry();
            PlaceSlotWidgets();
            update();
            break;
        case QEvent::Resize:
            FitSlotButtons();
            PlaceSlotWidgets();
            break;
        case QEvent::Show:
        case QEvent::Polish:
            PlaceSlotWidgets();
            break;
        default:
            break;
    }
    return result;
}

void TMenuBar::FitSlotButtons() {
    if (fitting_) {
        return;  // the buttons' own changes of size come back here
    }
    fitting_ = true;
    const auto show = [this](Qt::ToolButtonStyle style) {
        for (const Slot& slot : std::as_const(slots_)) {
            if (slot.compactable) {
                static_cast<QToolButton*>(slot.widget)->setToolButtonStyle(style);
            }
        }
    };
    show(Qt::ToolButtonTextBesideIcon);
    const int lines = Arrange(width()).lines;
    show(Qt::ToolButtonIconOnly);
    if (Arrange(width()).lines == lines) {
        show(Qt::ToolButtonTextBesideIcon);
    }
    fitting_ = false;
}

void TMenuBar::PlaceSlotWidgets() {
    for (const Slot& slot : std::as_const(slots_)) {
        const QRect rect = ItemRect(slot.item);
        slot.widget->setVisible(rect.isValid());
        if (rect.isValid()) {
            slot.widget->setGeometry(rect);
        }
    }
}

void TMenuBar::paintEvent(QPaintEvent* event) {
    // Qt's menu bar repaints only its own places of an item that changed;
    // the item as drawn here is elsewhere, so the whole bar is drawn again.
    if (event->rect() != rect()) {
        if (!fullRepaintAsked_) {
            fullRepaintAsked_ = true;
            update();
        }
    } else {
        fullRepaintAsked_ = false;
    }

    QPainter painter(this);
    QStyleOptionMenuItem empty;
    empty.initFrom(this);
    empty.menuRect = rect();
    empty.rect = rect();
    empty.state = QStyle::State_None;
    empty.menuItemType = QStyleOptionMenuItem::EmptyArea;
    empty.checkType = QStyleOptionMenuItem::NotCheckable;
    style()->drawControl(QStyle::CE_MenuBarEmptyArea, &empty, &painter, this);

    const QList<QAction*> items = actions();
    const Arrangement a = Arrange(width());
    for (qsizetype i = 0; i < items.size(); ++i) {
        QAction* item = items[i];
        if (!a.rects[i].isValid() || SlotOf(item) != nullptr) {
            continue;
        }
        QStyleOptionMenuItem option;
        initStyleOption(&option, item);
        option.rect = a.rects[i];
        option.menuRect = rect();
        painter.setClipRect(a.rects[i]);
        style()->drawControl(QStyle::CE_MenuBarItem, &option, &painter, this);
    }
}

// Qt's menu bar finds the item under the pointer in its own places; it is
// told the place of the item drawn under the pointer here, or none.
QPoint TMenuBar::HiddenPlace(const QPoint& pos) const {
    QAction* item = ItemAt(pos);
    return item != nullptr ? actionGeometry(item).center() : QPoint(-1, -1);
}

namespace {

QMouseEvent MovedTo(const QMouseEvent* event, const QPoint& pos, const QWidget* widget) {
    return QMouseEvent(event->type(), pos, widget->mapTo(widget->window(), pos),
                       event->globalPosition(), event->button(), event->buttons(),
                       event->modifiers(), event->pointingDevice());
}

}  // namespace

void TMenuBar::mousePressEvent(QMouseEvent* event) {
    QMouseEvent moved = MovedTo(event, HiddenPlace(event->position().toPoint()), this);
    QMenuBar::mousePressEvent(&moved);
}

void TMenuBar::mouseReleaseEvent(QMouseEvent* event) {
    QMouseEvent moved = MovedTo(event, HiddenPlace(event->position().toPoint()), this);
    QMenuBar::mouseReleaseEvent(&moved);
}

void TMenuBar::mouseMoveEvent(QMouseEvent* event) {
    QMouseEvent moved = MovedTo(event, HiddenPlace(event->position().toPoint()), this);
    QMenuBar::mouseMoveEvent(&moved);
}

bool TMenuBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            PlaceMenu(menu);
        }
    }
    return QMenuBar::eventFilter(watched, event);
}

// A menu the bar opened goes under its item as drawn here, or above it where
// the screen has no room below.
void TMenuBar::PlaceMenu(QMenu* menu) const {
    QAction* item = activeAction();
    if (item == nullptr || item->menu() != menu) {
        return;  // opened by something else (a slot's own button)
    }
    const QRect rect = ItemRect(item);
    if (!rect.isValid()) {
        return;
    }
    QPoint pos = mapToGlobal(rect.bottomLeft() + QPoint(0, 1));
    const QSize size = menu->size();
    if (const QScreen* display = screen()) {
        const QRect area = display->availableGeometry();
        if (pos.y() + size.height() > area.bottom() + 1) {
            pos.setY(std::max(area.top(), mapToGlobal(rect.topLeft()).y() - size.height()));
        }
        pos.setX(std::clamp(pos.x(), area.left(),
                            std::max(area.left(), area.right() + 1 - size.width())));
    }
    menu->move(pos);
}

TSplitButton::TSplitButton(QWidget* parent) : QToolButton(parent) {
    setPopupMode(QToolButton::MenuButtonPopup);
    // An empty menu gives the button its arrow; the arrow itself never opens it.
    setMenu(new QMenu(this));
}

void TSplitButton::mousePressEvent(QMouseEvent* event) {
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QRect arrow =
        style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
    if (event->button() == Qt::LeftButton && arrow.contains(event->position().toPoint())) {
        emit DropDownRequested();
        event->accept();
        return;
    }
    QToolButton::mousePressEvent(event);
}

void TSplitButton::keyPressEvent(QKeyEvent* event) {
    const bool altDown =
        event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier);
    if (altDown || (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)) {
        emit DropDownRequested();
        event->accept();
        return;
    }
    QToolButton::keyPressEvent(event);
}
