#pragma once

#include <QAbstractTableModel>

#include "tables/TableMarkup.h"

// The builder's grid as the view sees it: one editable text per cell and no
// header texts, over cell texts that outlive a smaller grid.
class TGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TGridModel(int rows, int columns, QObject* parent = nullptr);

    const TGridCells& Cells() const { return cells_; }
    void SetRows(int rows);
    void SetColumns(int columns);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    TGridCells cells_;
};
