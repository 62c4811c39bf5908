/*
 * Stores cell texts by row and column and writes them out as list or table markup. Both builders
 * walk the current size, so texts kept outside it are left out, and pass what they read through
 * TrimCellText.
 */
#include "tables/TableMarkup.h"

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

bool IsTrimmed(QChar c) {
    // Control characters include tab, CR and LF; a no-break space is not among them and stays.
    return c == u' ' || c.category() == QChar::Other_Control;
}

}  // namespace

QString TGridCells::Cell(int row, int column) const {
    // Looking up with [] would add an empty entry for the cell.
    const auto found = texts_.find({row, column});
    return found == texts_.end() ? QString() : found->second;
}

void TGridCells::SetCell(int row, int column, const QString& text) {
    if (text.isEmpty()) {
        // No empty text is stored, so TextsOutside can count entries without looking at them.
        texts_.erase({row, column});
    } else {
        texts_[{row, column}] = text;
    }
}

int TGridCells::TextsOutside() const {
    int count = 0;
    for (const auto& [cell, text] : texts_) {
        count += cell.first >= rows_ || cell.second >= columns_ ? 1 : 0;
    }
    return count;
}

QString TrimCellText(const QString& text) {
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && IsTrimmed(text[first])) {
        ++first;
    }
    while (end > first && IsTrimmed(text[end - 1])) {
        --end;
    }
    // Two spaces, "a b" and one space give first 2 and end 5, hence "a b". In a blank text first
    // reaches end and the result is empty.
    return text.mid(first, end - first);
}

QString ListTypeSuffix(int typePosition) {
    switch (typePosition) {
        case 1:
            return QStringLiteral("=1");
        case 2:
            return QStringLiteral("=a");
        default:
            return QString();
    }
}

QString BuildList(const QString& caption, int typePosition, const TGridCells& cells) {
    QString result = QStringLiteral("[list") + ListTypeSuffix(typePosition) + u']';
    const QString title = TrimCellText(caption);
    if (!title.isEmpty()) {
        result += title + kLineBreak;
    }
    for (int row = 0; row < cells.Rows(); ++row) {
        // An empty cell still gives its list item.
        result += QStringLiteral("[*]") + TrimCellText(cells.Cell(row, 0)) + kLineBreak;
    }
    return result + QStringLiteral("[/list]");
}

QString BuildTable(const TGridCells& cells) {
    QString result = QStringLiteral("[table]");
    for (int row = 0; row < cells.Rows(); ++row) {
        for (int column = 0; column < cells.Columns(); ++column) {
            result += TrimCellText(cells.Cell(row, column));
            // The last cell of the last row gets no separator.
            if (column + 1 < cells.Columns()) {
                result += QStringLiteral("[tab]");
            } else if (row + 1 < cells.Rows()) {
                result += kLineBreak + QStringLiteral("[tr]");
            }
        }
    }
    return result + QStringLiteral("[/table]");
}
