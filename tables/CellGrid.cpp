#include "tables/CellGrid.h"

#include <QLineEdit>
#include <QStyledItemDelegate>

#include "app/DialogSupport.h"

namespace {

// Its editors take a pasted text whole, however long.
class TCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            KeepAnyLength(line);
        }
        return editor;
    }
};

}  // namespace

TCellGrid::TCellGrid(QWidget* parent) : QTableView(parent) {
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setTabKeyNavigation(true);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setItemDelegate(new TCellDelegate(this));
}

void TCellGrid::CommitOpenEditor() {
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
    }
}

QModelIndex TCellGrid::StepIndex(bool forward) const {
    const QModelIndex current = currentIndex();
    if (model() == nullptr || !current.isValid()) {
        return current;
    }
    const int columns = model()->columnCount(rootIndex());
    const int cells = model()->rowCount(rootIndex()) * columns;
    const int at = current.row() * columns + current.column();
    const int next = forward ? at + 1 : at - 1;
    if (next < 0 || next >= cells) {
        return current;
    }
    return model()->index(next / columns, next % columns, rootIndex());
}

QModelIndex TCellGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    if (cursorAction == MoveNext || cursorAction == MovePrevious) {
        return StepIndex(cursorAction == MoveNext);
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}

bool TCellGrid::focusNextPrevChild(bool next) {
    // Tab on the grid itself (no editor open) stays in the grid too.
    if (tabKeyNavigation() && currentIndex().isValid()) {
        setCurrentIndex(StepIndex(next));
        EditCurrent();
        return true;
    }
    return QTableView::focusNextPrevChild(next);
}

void TCellGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // Coming to a grid that has no current cell yet, the typing goes to the first.
    if (!currentIndex().isValid() && model() != nullptr && model()->rowCount(rootIndex()) > 0 &&
        model()->columnCount(rootIndex()) > 0) {
        setCurrentIndex(model()->index(0, 0, rootIndex()));
    }
    if (!closing_) {
        EditCurrent();
    }
}

void TCellGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    closing_ = true;
    QTableView::closeEditor(editor, hint);
    closing_ = false;
    // The item delegate ends an edit with Enter by submitting it.
    if (hint == QAbstractItemDelegate::SubmitModelCache && currentIndex().isValid()) {
        const QModelIndex current = currentIndex();
        if (current.row() + 1 < model()->rowCount(rootIndex())) {
            setCurrentIndex(model()->index(current.row() + 1, current.column(), rootIndex()));
        } else {
            emit PastLastRow();
        }
    }
    // Escape, Tab in the last cell, or Enter in the last row leave the focus
    // on the grid; the current cell's editor opens again.
    if (hasFocus()) {
        EditCurrent();
    }
}

void TCellGrid::EditCurrent() {
    if (currentIndex().isValid() && state() != EditingState) {
        edit(currentIndex());
    }
}
