#include "editor/MenuBar.h"

#include <algorithm>

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QStyleOption>

// The style behind the bar's slots: a slot item is as wide as its widget and
// draws only the bar's background under it; the right-alignment separator
// and keyboard navigation with Alt are switched on for this bar alone.
class TMenuBarStyle : public QProxyStyle {
public:
    explicit TMenuBarStyle(TMenuBar* bar) : bar_(bar) { setParent(bar); }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (type == CT_MenuBarItem && widget == bar_) {
            if (const TMenuBar::Slot* slot = SlotOf(option)) {
                return slot->widget->sizeHint().expandedTo(slot->widget->minimumSize());
            }
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_MenuBarItem && widget == bar_ && SlotOf(option) != nullptr) {
            QProxyStyle::drawControl(CE_MenuBarEmptyArea, option, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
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
    const TMenuBar::Slot* SlotOf(const QStyleOption* option) const {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        return item != nullptr ? bar_->SlotForText(item->text) : nullptr;
    }

    TMenuBar* bar_;
};

TMenuBar::TMenuBar(QWidget* parent) : QMenuBar(parent) {
    // The bar stays inside the window, where its slots can hold widgets.
    setNativeMenuBar(false);
    setStyle(new TMenuBarStyle(this));
}

QAction* TMenuBar::InsertWidgetSlot(QAction* before, QWidget* widget, const QString& objectName) {
    // A private-use character names the slot to the style; it is never drawn.
    const QString marker(QChar(0xE000 + static_cast<int>(slots_.size())));
    auto* item = new QAction(marker, this);
    item->setObjectName(objectName);
    item->setEnabled(false);
    widget->setParent(this);
    slots_.append({item, widget, marker});
    insertAction(before, item);
    return item;
}

QAction* TMenuBar::InsertRightAlignment(QAction* before, const QString& objectName) {
    QAction* separator = insertSeparator(before);
    separator->setObjectName(objectName);
    return separator;
}

QWidget* TMenuBar::SlotWidget(const QAction* item) const {
    for (const Slot& slot : slots_) {
        if (slot.item == item) {
            return slot.widget;
        }
    }
    return nullptr;
}

void TMenuBar::SetCompactible(QToolButton* button) {
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const int iconOnly = button->sizeHint().width();
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const int withText = button->sizeHint().width();
    button->setToolButtonStyle(compact_ ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    compactibles_.append({button, withText - iconOnly});
}

// Compact exactly when the items with the captions would not fit on one line.
bool TMenuBar::ChooseCompact() {
    int extra = 0;
    for (const Compactible& c : std::as_const(compactibles_)) {
        extra += c.extraWidth;
    }
    int leftEnd = 0;
    int rightWidth = 0;
    bool right = false;
    for (QAction* item : actions()) {
        if (item->isSeparator()) {
            right = true;
            continue;
        }
        const QRect rect = actionGeometry(item);
        if (!item->isVisible() || !rect.isValid()) {
            continue;
        }
        if (right) {
            rightWidth += rect.width();
        } else {
            leftEnd = std::max(leftEnd, rect.right());
        }
    }
    const int leftEndCompact = leftEnd - (compact_ ? 0 : extra);
    const int margin = 4 * style()->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, this) +
                       2 * style()->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, this) + 8;
    return leftEndCompact + extra + rightWidth + margin > width();
}

const TMenuBar::Slot* TMenuBar::SlotForText(const QString& text) const {
    for (const Slot& slot : slots_) {
        if (slot.marker == text) {
            return &slot;
        }
    }
    return nullptr;
}

bool TMenuBar::event(QEvent* event) {
    const bool result = QMenuBar::event(event);
    if (placing_) {
        return result;
    }
    switch (event->type()) {
        case QEvent::LayoutRequest:
            // A slot widget changed its size: make the bar measure its items again.
            placing_ = true;
            for (const Slot& slot : std::as_const(slots_)) {
                slot.item->setText(QString());
                slot.item->setText(slot.marker);
            }
            placing_ = false;
            PlaceSlotWidgets();
            break;
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::ActionAdded:
        case QEvent::ActionChanged:
        case QEvent::ActionRemoved:
        case QEvent::StyleChange:
        case QEvent::FontChange:
        case QEvent::Polish:
            PlaceSlotWidgets();
            break;
        default:
            break;
    }
    return result;
}

void TMenuBar::PlaceSlotWidgets() {
    placing_ = true;
    if (!compactibles_.isEmpty() && ChooseCompact() != compact_) {
        // The buttons' new sizes come back here through LayoutRequest.
        compact_ = !compact_;
        for (const Compactible& c : std::as_const(compactibles_)) {
            c.button->setToolButtonStyle(compact_ ? Qt::ToolButtonIconOnly
                                                  : Qt::ToolButtonTextBesideIcon);
        }
    }
    // Items that do not fit go to the bar's extension menu; a slot widget
    // whose item went there is hidden rather than drawn over the extension.
    int limit = width();
    if (const auto* extension = findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button"),
                                                    Qt::FindDirectChildrenOnly)) {
        if (extension->isVisible()) {
            limit = extension->x();
        }
    }
    for (const Slot& slot : std::as_const(slots_)) {
        const QRect rect = actionGeometry(slot.item);
        const bool fits = slot.item->isVisible() && rect.isValid() && rect.right() < limit;
        if (fits) {
            slot.widget->setGeometry(rect);
        }
        slot.widget->setVisible(fits);
    }
    placing_ = false;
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
