/*
 * Checks the forum markup built from a grid of cell texts, and the grid and model that hold those
 * texts. The table and list cases run as data: a case gives a size and its texts, MakeCells turns
 * them into TGridCells, and the string from BuildTable or BuildList is compared whole, so a
 * changed separator or line break fails a test. The later tests use BuildList, TrimCellText,
 * TGridModel and TGridCells directly. One rule links the grid tests: a text outside the current
 * size is kept but not built, and counts again once the grid grows over it.
 */
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

#include <QSignalSpy>

#include "tables/GridModel.h"
#include "tables/TableMarkup.h"
#include "tests/support/DialogDriver.h"

namespace {

struct TCellText {
    int row;
    int column;
    const char* text;  // UTF-8
};

// Cells without an entry stay empty. Positions outside rows by columns are passed on as well,
// because one table case relies on SetCell taking them.
TGridCells MakeCells(int rows, int columns, const std::vector<TCellText>& texts) {
    TGridCells cells(rows, columns);
    for (const TCellText& t : texts) {
        cells.SetCell(t.row, t.column, QString::fromUtf8(t.text));
    }
    return cells;
}

struct TTableCase {
    // This also becomes the last part of the test's name, so it must be unique among the cases and
    // hold only letters, digits and underscores.
    const char* name;
    int rows;
    int columns;
    std::vector<TCellText> texts;
    const char* expected;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// TTableCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TTableCase& c, std::ostream* os) {
    *os << c.name;
}

class BuildTableCases : public ::testing::TestWithParam<TTableCase> {};

TEST_P(BuildTableCases, MakesTheForumTable) {
    const TTableCase& c = GetParam();
    EXPECT_EQ(BuildTable(MakeCells(c.rows, c.columns, c.texts)), QString::fromUtf8(c.expected));
}

// Rows are joined by \r\n[tr] and cells by [tab], with nothing extra before the first or after the
// last. A 2 by 2 grid gives a[tab]b, then \r\n[tr], then c[tab]d, and a row of three with only its
// middle cell filled still has a [tab] on both sides of x.
INSTANTIATE_TEST_SUITE_P(
    Tables, BuildTableCases,
    ::testing::Values(
        TTableCase{"TwoByTwo",
                   2,
                   2,
                   {{0, 0, "a"}, {0, 1, "b"}, {1, 0, "c"}, {1, 1, "d"}},
                   "[table]a[tab]b\r\n[tr]c[tab]d[/table]"},
        TTableCase{"OneByThreeMiddleCellOnly", 1, 3, {{0, 1, "x"}}, "[table][tab]x[tab][/table]"},
        TTableCase{"OneByOneTrimmed", 1, 1, {{0, 0, " word "}}, "[table]word[/table]"},
        TTableCase{"EmptyRowsKeepTheirSeparators", 3, 1, {}, "[table]\r\n[tr]\r\n[tr][/table]"},
        // Characters of any script stay as typed.
        TTableCase{"CyrillicCell",
                   1,
                   2,
                   {{0, 0, "Привет"}, {0, 1, "мир ✓"}},
                   "[table]Привет[tab]мир ✓[/table]"},
        // Texts outside the size are kept for later but not built.
        TTableCase{"TextsOutsideTheSizeLeftOut",
                   1,
                   1,
                   {{0, 0, "in"}, {0, 1, "right"}, {1, 0, "below"}},
                   "[table]in[/table]"}),
    [](const auto& row) { return std::string(row.param.name); });

struct TListCase {
    const char* name;
    const char* caption;
    // Chooses the opening tag: 1 gives [list=1], 2 gives [list=a], and 0 or an unknown value such
    // as -1 gives a plain [list].
    int typePosition;
    int rows;
    std::vector<TCellText> texts;
    const char* expected;
};

void PrintTo(const TListCase& c, std::ostream* os) {
    *os << c.name;
}

class BuildListCases : public ::testing::TestWithParam<TListCase> {};

TEST_P(BuildListCases, MakesTheForumList) {
    const TListCase& c = GetParam();
    EXPECT_EQ(
        BuildList(QString::fromUtf8(c.caption), c.typePosition, MakeCells(c.rows, 1, c.texts)),
        QString::fromUtf8(c.expected));
}

// A caption that is not empty after trimming is followed by a line break. An empty one adds
// neither text nor break, so the first [*] comes straight after the tag. Every item ends in \r\n,
// including the last, unlike the rows of a table.
INSTANTIATE_TEST_SUITE_P(
    Lists, BuildListCases,
    ::testing::Values(TListCase{"NumberedWithCaption",
                                "Steps",
                                1,
                                2,
                                {{0, 0, "one"}, {1, 0, "two"}},
                                "[list=1]Steps\r\n[*]one\r\n[*]two\r\n[/list]"},
                      TListCase{"BulletedEmpty", "", 0, 2, {}, "[list][*]\r\n[*]\r\n[/list]"},
                      TListCase{"Alphabetic", "", 2, 1, {{0, 0, "x"}}, "[list=a][*]x\r\n[/list]"},
                      TListCase{
                          "CaptionOfBlanksIsNoCaption", " \t ", 0, 1, {}, "[list][*]\r\n[/list]"},
                      TListCase{"CaptionAndItemsTrimmed",
                                "  Шаги\t",
                                0,
                                1,
                                {{0, 0, "\tпервый  "}},
                                "[list]Шаги\r\n[*]первый\r\n[/list]"},
                      TListCase{"UnknownTypeIsBulleted", "", -1, 1, {}, "[list][*]\r\n[/list]"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(BuildList, TakesOnlyTheFirstColumn) {
    TGridCells cells = MakeCells(1, 3, {{0, 0, "item"}, {0, 1, "not"}, {0, 2, "this"}});
    EXPECT_EQ(BuildList(QString(), 0, cells), QStringLiteral("[list][*]item\r\n[/list]"));
}

TEST(TrimCellText, RemovesSpacesAndControlCharactersAtTheEndsOnly) {
    // The two spaces between a and b must survive. QString treats null and empty as equal, so the
    // last two rows do not settle which of them is returned.
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral(" \t\r\n a  b \x01\x7f"), QStringLiteral("a  b")},
        {QString(QChar(0x85)) + u'x', QStringLiteral("x")},                  // a C1 control
        {QStringLiteral("\u00a0x\u00a0"), QStringLiteral("\u00a0x\u00a0")},  // no-break spaces stay
        {QStringLiteral("   "), QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrimCellText(c.text), c.expected) << c.text.toStdString();
    }
}

TEST(GridModel, KeepsTextsWhileTheGridShrinksAndGrowsBack) {
    TGridModel model(3, 3);
    // The corner checks further down need this text, so the test stops here if the model refuses
    // it.
    ASSERT_TRUE(model.setData(model.index(2, 2), QStringLiteral("corner")));
    model.setData(model.index(0, 0), QStringLiteral("first"));

    // Going from 3 rows to 1 must arrive as one removal of two rows, not as one signal per row.
    // The spy watches rows only, so SetColumns adds nothing to its count.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.SetRows(1);
    model.SetColumns(1);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.columnCount(), 1);
    EXPECT_EQ(BuildTable(model.Cells()), QStringLiteral("[table]first[/table]"));

    // Nothing is typed again before the corner is read, so its text can only be what the model
    // kept while it was 1 by 1.
    model.SetRows(3);
    model.SetColumns(3);
    EXPECT_EQ(model.data(model.index(2, 2)).toString(), QStringLiteral("corner"));
    EXPECT_EQ(model.data(model.index(2, 2), Qt::EditRole).toString(), QStringLiteral("corner"));
    // The header strips carry no text.
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal).isValid());
    EXPECT_TRUE(model.flags(model.index(1, 1)).testFlag(Qt::ItemIsEditable));
}

TEST(GridCells, CountsTheTextsOutsideItsSize) {
    TGridCells cells(3, 3);
    cells.SetCell(0, 0, QStringLiteral("inside"));
    cells.SetCell(2, 1, QStringLiteral("last row"));
    cells.SetCell(1, 2, QStringLiteral("last column"));
    cells.SetCell(2, 2, QStringLiteral("typed"));
    cells.SetCell(2, 2, QString());  // and cleared again
    // Resize works on the same object from row to row, so a text lost in an earlier shrink would
    // lower a later count. At 2 by 3 only (2, 1) is outside, at 3 by 2 only (1, 2), and at 2 by 2
    // both are. The cleared (2, 2) counts nowhere.
    const struct {
        int rows;
        int columns;
        int outside;
    } cases[] = {{3, 3, 0}, {2, 3, 1}, {3, 2, 1}, {2, 2, 2}, {1, 1, 2}, {5, 5, 0}};
    for (const auto& c : cases) {
        cells.Resize(c.rows, c.columns);
        EXPECT_EQ(cells.TextsOutside(), c.outside) << c.rows << " x " << c.columns;
    }
}

}  // namespace
