/*
 * Turns Qt's events into calls on state_, which holds the picked size, the popup's own size and
 * the caption, and paints what state_ then says. ShowForItem places and opens the popup; pointer
 * moves and keys change state_, after which ApplySize brings the widget to the new size and a
 * repaint follows. A button release or a key gives an outcome, which Carry hands to SendInfo
 * unless it is None. SendInfo triggers the item and fills the builder if the size was accepted,
 * and closes the popup either way.
 */
#include "tables/Fm_TblSelect.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>

#include "app/AppError.h"
#include "app/TextTable.h"
#include "tables/Frm_Tables.h"

namespace {

// The button that stands for item among toolbar's children, if it is shown.
QWidget* ButtonForItem(QWidget* toolbar, QAction* item) {
    const auto buttons = toolbar->findChildren<QToolButton*>();
    for (QToolButton* button : buttons) {
        if (button->defaultAction() == item && button->isVisible()) {
            return button;
        }
    }
    // With no visible button, ShowForItem takes the toolbar itself as the anchor.
    return nullptr;
}

// The picker's translatable texts, each wording one of its captions.
const TTextRows<TTblSelTexts> kTexts(
    QStringLiteral("FmTblSelect"),
    {
        {1, TTblSelTexts::kCancel, [](TTblSelTexts& t, const QString& text) { t.cancel = text; }},
        {2, TTblSelTexts::kSize, [](TTblSelTexts& t, const QString& text) { t.size = text; }},
        {3, TTblSelTexts::kSizeAtLimit,
         [](TTblSelTexts& t, const QString& text) { t.sizeAtLimit = text; }},
    });

}  // namespace

TFmTblSelect::TFmTblSelect(TBuilderSource builder, QWidget* parent, const TTextLookup& lookup)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), builder_(std::move(builder)) {
    setObjectName(QStringLiteral("FmTblSelect"));
    // The deletion after close() waits for the event loop, so SendInfo can still finish its work.
    setAttribute(Qt::WA_DeleteOnClose);
    // Every pixel is painted here, so nothing needs clearing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends moves only while a button is held, and a plain sweep would mark
    // no cells.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    QFont face(QStringLiteral("MS Sans Serif"));
    face.setPixelSize(11);
    setFont(face);
    // The texts go in before FormCreate, because Reset takes its caption from them.
    ApplyTexts(lookup);
    FormCreate();
}

const TTextTable& TFmTblSelect::Texts() {
    return kTexts;
}

void TFmTblSelect::ApplyTexts(const TTextLookup& lookup) {
    TTblSelTexts texts;
    kTexts.Apply(lookup, texts);
    state_.SetTexts(texts);
    ApplySize();
}

void TFmTblSelect::FormCreate() {
    state_.Reset();
    ApplySize();
}

// Runs inside show(), by way of showEvent. Clearing tracking_ here makes a release that belongs to
// the opening click count for nothing.
void TFmTblSelect::FormShow() {
    state_.Reset();
    tracking_ = false;
    ApplySize();
}

void TFmTblSelect::ShowForItem(QWidget* toolbar, QAction* item) {
    target_ = item;
    QWidget* button = ButtonForItem(toolbar, item);
    QWidget* anchor = button != nullptr ? button : toolbar;
    const QRect global(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const QScreen* screen = anchor->screen();
    // Without a screen the anchor's own rectangle stands in for the free area.
    const QRect free = screen != nullptr ? screen->availableGeometry() : global;
    state_.Reset();
    // The size has to be settled before the move, since TblSelPosition uses it to see whether the
    // popup fits below the button.
    ApplySize();
    move(TblSelPosition(global, state_.Size(), free));
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
}

void TFmTblSelect::ApplySize() {
    // FitCaption may widen the state's size, so it comes before the comparison with the widget's
    // size.
    state_.FitCaption(QFontMetrics(font()).horizontalAdvance(state_.Caption()));
    if (size() != state_.Size()) {
        setFixedSize(state_.Size());
    }
}

void TFmTblSelect::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TFmTblSelect::paintEvent(QPaintEvent*) {
    TableSelPaint();
}

void TFmTblSelect::TableSelPaint() {
    QPainter painter(this);
    const QColor highlight = palette().color(QPalette::Highlight);
    painter.setPen(highlight);
    painter.setBrush(Qt::white);
    // An outline reaches one pixel past the rectangle's width and height, hence the -1. Outline
    // and white fill together cover the whole popup, as the opaque paint attribute demands.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    const QString caption = state_.Caption();
    const QFontMetrics metrics(font());
    const QSize textSize(metrics.horizontalAdvance(caption), metrics.height());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(state_.CaptionPosition(textSize), textSize), Qt::AlignLeft, caption);

    painter.setPen(highlight);
    for (int row = 0; row < state_.ShownRows(); ++row) {
        for (int column = 0; column < state_.ShownColumns(); ++column) {
            painter.setBrush(state_.CellMarked(column, row) ? highlight : QColor(Qt::white));
            // A one-pixel outline drawn this way covers the cell's last pixels too.
            painter.drawRect(TTblSelState::CellRect(column, row).adjusted(0, 0, -1, -1));
        }
    }
}

void TFmTblSelect::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

void TFmTblSelect::FormResize() {
    update();
}

void TFmTblSelect::mousePressEvent(QMouseEvent* event) {
    if (rect().contains(event->position().toPoint())) {
        tracking_ = true;
    }
    // A popup closes itself on a press outside it.
    QWidget::mousePressEvent(event);
}

void TFmTblSelect::mouseMoveEvent(QMouseEvent* event) {
    TableSelMouseMove(event->position().toPoint(), event->buttons());
}

void TFmTblSelect::TableSelMouseMove(QPoint at, Qt::MouseButtons buttons) {
    if (rect().contains(at)) {
        tracking_ = true;
    }
    // During a drag the position may lie outside the popup. It is passed on all the same, because
    // moving past the edge is what makes the grid grow.
    state_.MouseMove(at, buttons.testFlag(Qt::LeftButton));
    ApplySize();
    update();
}

void TFmTblSelect::mouseReleaseEvent(QMouseEvent* event) {
    FormMouseUp(event->button(), event->position().toPoint());
}

void TFmTblSelect::FormMouseUp(Qt::MouseButton button, QPoint) {
    if (!tracking_) {
        return;
    }
    // A release of another button than the left gives None and leaves the popup open.
    Carry(state_.MouseUp(button == Qt::LeftButton));
}

void TFmTblSelect::keyPressEvent(QKeyEvent* event) {
    FormKeyDown(event->key());
}

void TFmTblSelect::FormKeyDown(int key) {
    // The outcome is carried out last, as it may close the popup.
    const TTblSelState::TOutcome outcome = state_.KeyDown(key);
    ApplySize();
    update();
    Carry(outcome);
}

void TFmTblSelect::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // While a button is held the picker follows the drag outside it.
    if (QGuiApplication::mouseButtons() == Qt::NoButton) {
        CMMouseLeave();
    }
}

void TFmTblSelect::CMMouseLeave() {
    state_.MouseLeave();
    update();
}

void TFmTblSelect::Carry(TTblSelState::TOutcome outcome) {
    if (outcome != TTblSelState::TOutcome::None) {
        SendInfo(outcome == TTblSelState::TOutcome::Accept);
    }
}

void TFmTblSelect::SendInfo(bool accept) {
    QPointer<TFrmTables> filled;
    if (accept) {
        Guarded([this, &filled] {
            if (target_ != nullptr) {
                // The trigger comes before builder_ is asked, because the item is what brings the
                // builder up. target_ is empty if the action has been destroyed meanwhile.
                target_->trigger();
            }
            if (TFrmTables* frame = builder_ ? builder_() : nullptr) {
                // Setting the fields is enough to size the grid: their valueChanged signal reaches
                // EOnValueChange in the builder.
                frame->RowsEdit()->setValue(state_.PickedRows());
                frame->ColumnsEdit()->setValue(state_.PickedColumns());
                filled = frame;
            }
        });
    }
    close();
    // Closing hands the keyboard back to where it was before the picker;
    // after a size is picked, the cells to fill are next.
    if (filled != nullptr) {
        // filled stays null after a cancel or when no builder was found, and focus is then left
        // alone. The builder passes the focus on to its grid through its focus proxy.
        filled->activateWindow();
        filled->setFocus(Qt::OtherFocusReason);
    }
}
