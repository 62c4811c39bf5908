#pragma once

#include <map>
#include <utility>

#include <QString>

// The most rows, and the most columns, a table or list is built with: a grid
// larger than that is slow to lay out and scroll, and no forum table needs it.
constexpr int kMaxGridCount = 100;

// The texts of the builder's grid, editable cells only, row and column both
// counted from 0. Texts outside the current size are kept, so a grid made
// smaller and then larger again shows what was typed before.
class TGridCells {
public:
    TGridCells(int rows, int columns) : rows_(rows), columns_(columns) {}

    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    void Resize(int rows, int columns) {
        rows_ = rows;
        columns_ = columns;
    }

    // Empty for a cell nobody has typed into.
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString& text);
    // The cells outside the current size that keep a text.
    int TextsOutside() const;

private:
    int rows_;
    int columns_;
    std::map<std::pair<int, int>, QString> texts_;
};

// The text with its leading and trailing spaces and control characters
// removed; everything else, other blanks included, stays as typed.
QString TrimCellText(const QString& text);

// What follows "[list" in the opening tag of a list, by the position of the
// list type among "Bulleted", "Numbered" and "Alphabetic"; it goes by the
// position so that it holds in every interface language. A position outside
// the three (an empty type list) gives a bulleted list.
QString ListTypeSuffix(int typePosition);

// A forum list: "[list", the suffix, "]", the caption (if any) and a line
// break, then "[*]" and the text of the first column's cell for every row,
// each followed by a line break, then "[/list]". Line breaks are CR LF.
QString BuildList(const QString& caption, int typePosition, const TGridCells& cells);

// A forum table: "[table]", the cells of a row separated by "[tab]", rows
// separated by CR LF and "[tr]", then "[/table]". The converter opens the
// first row itself, so no "[tr]" comes before it.
QString BuildTable(const TGridCells& cells);
