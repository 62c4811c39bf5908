/*
 * Presents a TGridCells to the view as a flat, editable table. Size changes come in through
 * SetRows and SetColumns, which announce them around the resize, and edited texts through setData,
 * which reports a changed cell.
 */
#include "tables/GridModel.h"

TGridModel::TGridModel(int rows, int columns, QObject* parent)
    : QAbstractTableModel(parent), cells_(rows, columns) {}

// Rows come and go at the end: 3 to 5 inserts rows 3 and 4, and 5 to 2 removes rows 2 to 4. An
// equal count signals nothing.
void TGridModel::SetRows(int rows) {
    const int old = cells_.Rows();
    if (rows > old) {
        beginInsertRows(QModelIndex(), old, rows - 1);
        cells_.Resize(rows, cells_.Columns());
        endInsertRows();
    } else if (rows < old) {
        // The view must hear of the removal before rowCount changes.
        beginRemoveRows(QModelIndex(), rows, old - 1);
        cells_.Resize(rows, cells_.Columns());
        endRemoveRows();
    }
}

void TGridModel::SetColumns(int columns) {
    const int old = cells_.Columns();
    if (columns > old) {
        beginInsertColumns(QModelIndex(), old, columns - 1);
        cells_.Resize(cells_.Rows(), columns);
        endInsertColumns();
    } else if (columns < old) {
        beginRemoveColumns(QModelIndex(), columns, old - 1);
        cells_.Resize(cells_.Rows(), columns);
        endRemoveColumns();
    }
}

int TGridModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells in a table have no children.
    return parent.isValid() ? 0 : cells_.Rows();
}

int TGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cells_.Columns();
}

QVariant TGridModel::data(const QModelIndex& index, int role) const {
    // The edit role gets the same text, so an editor opens with what the cell shows.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return QVariant();
    }
    return cells_.Cell(index.row(), index.column());
}

bool TGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) {
        return false;
    }
    const QString text = value.toString();
    // An unchanged text counts as success but sends no signal.
    if (text != cells_.Cell(index.row(), index.column())) {
        cells_.SetCell(index.row(), index.column(), text);
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    }
    return true;
}

QVariant TGridModel::headerData(int, Qt::Orientation, int) const {
    // The header strips are thin handles for resizing rows and columns.
    return QVariant();
}

Qt::ItemFlags TGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}
