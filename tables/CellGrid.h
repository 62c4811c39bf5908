#pragma once

#include <QTableView>

// A grid of text cells edited in place: while the grid has the focus the
// current cell's editor is open, and Tab and Shift+Tab step through the cells
// row by row without leaving the grid at either end. Enter takes the cell's
// text and goes on to the next row, as in a list being typed; Enter in the
// last row raises PastLastRow.
class TCellGrid : public QTableView {
    Q_OBJECT
public:
    explicit TCellGrid(QWidget* parent = nullptr);

    // Writes what the open editor holds into the model, so a reader of the
    // model sees the cell as it is shown.
    void CommitOpenEditor();

signals:
    void PastLastRow();

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    // The cell after (or before) the current one in reading order; the
    // current one itself at the end (or start) of the grid.
    QModelIndex StepIndex(bool forward) const;
    void EditCurrent();

    bool closing_ = false;  // the focus comes back from an editor being closed
};
