/*
 * Follows a semicolon-separated table from its bytes to single fields. DecodeCollectionTable turns
 * bytes into text, ParseCollectionTable splits text into column names and records, and
 * TCollectionTable loads bytes or a file and finds fields by record and column number. The parser
 * is checked with a table of small texts and with one very wide header, the loading with a huge
 * table under a memory cap. The last tests go through files on disk and pin the error texts, and
 * that a failed open leaves the loaded table in place.
 */
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

#include "app/AppError.h"
#include "app/TextCodec.h"
#include "smiles/CollectionTable.h"
#include "tests/support/TestSupport.h"

namespace {

using Row = std::vector<const char*>;

// The literals hold characters beyond ASCII, such as typographic quotes, so they are decoded as
// UTF-8. An empty row gives an empty list, as expected for the columns of an empty text.
QStringList Strings(const Row& row) {
    QStringList list;
    for (const char* text : row) {
        list.append(QString::fromUtf8(text));
    }
    return list;
}

// The bars make empty fields visible in a failure message: "1" followed by an empty field shows as
// "[1|]", "1" alone as "[1]". An empty list and a single empty field both show as "[]".
std::string Show(const QStringList& list) {
    return ("[" + list.join(QStringLiteral("|")) + "]").toStdString();
}

// The text is read as a C string and so cannot contain a zero character. A record lists just its
// own fields, without padding to the column count: the line "5" under four columns is expected as
// one field.
struct ParseCase {
    const char* name;
    const char* text;  // UTF-8
    Row columns;
    std::vector<Row> records;
};

// clang-format off
const ParseCase kParseCases[] = {
    {"nominal: a header and two records, CR LF",
     "Group.English;Name.English;Link\r\nFaces;Smile;smile\r\nFaces;Wink;wink\r\n",
     {"Group.English", "Name.English", "Link"}, {{"Faces", "Smile", "smile"}, {"Faces", "Wink", "wink"}}},
    {"nominal: records end at LF, CR or CR LF; the last needs no line break",
     "a;b\n1;2\r3;4\r\n5;6", {"a", "b"}, {{"1", "2"}, {"3", "4"}, {"5", "6"}}},
    {"separators: a separator at the line end adds no field, two give an empty one between",
     "a;b;\r\n1;;\r\n;2;\r\n", {"a", "b"}, {{"1", ""}, {"", "2"}}},
    {"separators: three at the end of the header add two columns",
     "a;;;\r\n1;2;3\r\n", {"a", "Field2", "Field3"}, {{"1", "2", "3"}}},
    {"quotes: a quoted separator belongs to the field",
     "a;b\r\n\"x;y\";z\r\n", {"a", "b"}, {{"x;y", "z"}}},
    {"quotes: two double quotes in a quoted field are one",
     "a;b\r\n\"say \"\"hi\"\"\";\"\"\"\"\r\n", {"a", "b"}, {{"say \"hi\"", "\""}}},
    {"quotes: text after the closing quote is appended, up to the separator",
     "a;b\r\n\"ab\"cd\"e;f\r\n", {"a", "b"}, {{"abcd\"e", "f"}}},
    {"quotes: a quote inside an unquoted field is an ordinary character",
     "a;b\r\nab\"c;d\"\r\n", {"a", "b"}, {{"ab\"c", "d\""}}},
    {"quotes: a field that starts with a space is not quoted",
     "a;b\r\n \"x;y\"\r\n", {"a", "b"}, {{"\"x", "y\""}}},
    {"quotes: a quoted field spans lines, every line break coming out as CR LF",
     "a;b\r\n\"one\ntwo\rthree\r\nfour\u2028five\";x\r\n", {"a", "b"},
     {{"one\r\ntwo\r\nthree\r\nfour\r\nfive", "x"}}},
    {"quotes: an unclosed quote runs to the end of the file",
     "a\r\n\"x;y\r\nz", {"a"}, {{"x;y\r\nz"}}},
    {"cleaning: doubled typographic quotes become single ones",
     "a\r\n\u201c\u201cquoted\u201d\u201d and \u201c\u201c\u201c\r\n", {"a"},
     {{"\u201cquoted\u201d and \u201c\u201c"}}},
    {"cleaning: leading and trailing spaces and control characters go, inner ones stay",
     "  a \t; \x01 b c\x7f\r\n\" \r\n x  y \r\n\";\xc2\xa0z\xc2\x85\r\n", {"a", "b c"},
     {{"x  y", "z"}}},
    {"columns: an empty or repeated name becomes Field and the first free number",
     "Name.English;name.english;;Field3;\"\"\r\n1;2;3;4;5\r\n",
     {"Name.English", "Field2", "Field3", "Field4", "Field5"}, {{"1", "2", "3", "4", "5"}}},
    {"columns: Field numbers count on from the column's position past taken ones",
     "Field2;FIELD3;;x;;field1\r\n", {"Field2", "FIELD3", "Field4", "x", "Field5", "field1"}, {}},
    {"columns: Field names with leading zeros are names like any other",
     "Field02;;Field2\r\n", {"Field02", "Field2", "Field3"}, {}},
    {"columns: extra fields add Field columns, missing fields are empty",
     "a;b\r\n1;2;3;4\r\n5\r\n", {"a", "b", "Field3", "Field4"}, {{"1", "2", "3", "4"}, {"5"}}},
    {"records: blank lines and records of separators or spaces leave no trace",
     "\r\n\r\na;b\r\n\r\n1;2\r\n;;\r\n \t; \r\n\"\";\r\n\n3;4\r\n\r\n", {"a", "b"},
     {{"1", "2"}, {"3", "4"}}},
    {"records: a header only gives columns and no records", "a;b\r\n", {"a", "b"}, {}},
    {"records: an empty text gives nothing", "", {}, {}},
};
// clang-format on

}  // namespace

// Columns get their names from left to right, and an empty or repeated name tries the number of
// its own position first. In the header with "Name.English;name.english;;Field3" the second column
// repeats the first and becomes Field2, and the empty third takes Field3. The written Field3 is
// then itself a repeat and becomes Field4.
TEST(CollectionTableParse, ReadsTheDialect) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.name);
        const TCollectionRecords table = ParseCollectionTable(QString::fromUtf8(c.text));
        EXPECT_EQ(table.columns, Strings(c.columns)) << Show(table.columns);
        // The loop below reads as many records as are expected, so a wrong count has to stop the
        // test before it. The remaining cases are then not run.
        ASSERT_EQ(table.RecordCount(), static_cast<qsizetype>(c.records.size()));
        for (size_t r = 0; r < c.records.size(); ++r) {
            const QStringList record = table.Record(qsizetype(r));
            EXPECT_EQ(record, Strings(c.records[r])) << Show(record);
        }
    }
}

TEST(CollectionTableParse, EmptyColumnsAfterManyTakenFieldNamesEachGetTheNextFreeOne) {
    // Each empty column's number is taken already, by the header or by the
    // empty column before it.
    const int taken = 3000;
    QString header;
    for (int k = 2; k <= taken + 1; ++k) {
        header += QStringLiteral("Field%1;").arg(k);
    }
    // The loop left 3000 names, Field2 to Field3001, each closed by a separator. The 3000 further
    // separators therefore make 3000 empty columns, and "end" is column 6001.
    header += QString(taken, u';') + QStringLiteral("end");
    const TCollectionRecords table = ParseCollectionTable(header);
    ASSERT_EQ(table.columns.size(), 2 * taken + 1);
    // The first empty column is at position 3001. Field3001 is taken by the header, so it gets
    // Field3002, which in turn takes the number of the next position, and so on down the row.
    EXPECT_EQ(table.columns[taken], QStringLiteral("Field%1").arg(taken + 2));
    // The last empty column, at position 6000, finds Field6000 taken by its neighbour and ends up
    // as Field6001.
    EXPECT_EQ(table.columns[2 * taken - 1], QStringLiteral("Field%1").arg(2 * taken + 1));
    EXPECT_EQ(table.columns.last(), QStringLiteral("end"));
}

// A table file of 14 MB in two million short records is read in little more
// memory than its text takes: as lists of strings it took over a gigabyte.
// The test runs in a child process with a cap on its memory.
TEST(CollectionTableParse, TwoMillionRecordsFitInLittleMoreThanTheirText) {
    if (UnderAddressSanitizer()) {
        GTEST_SKIP() << "AddressSanitizer's shadow memory needs an unlimited address space";
    }
    // In this style the child starts the test program afresh instead of being a forked copy, so
    // memory used by tests that ran earlier does not count in its figures.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The cap is set once the input bytes exist, so the 400 MB on top have to cover just the
    // loading. The parent wants both exit code 0 and the "read whole" text; a child that dies for
    // lack of memory gives neither.
    EXPECT_EXIT(
        {
            constexpr int kRecords = 2000000;
            QByteArray bytes = "Group.English;Name.English;Link\r\n";
            bytes.reserve(14 << 20);
            for (int i = 0; i < kRecords; ++i) {
                // The first field cycles through g0 to g3. The last record has number 1999999,
                // which leaves 3 when divided by 4, hence the g3 checked after loading.
                bytes += "g" + QByteArray::number(i % 4) + ";n;l\r\n";
            }
            LimitMemoryToCurrentPlus(qint64(400) << 20);
            TCollectionTable table;
            table.Load(bytes, QStringLiteral("big.csv"));
            const bool read = table.RecordCount() == kRecords &&
                              table.Value(kRecords - 1, 0) == QStringLiteral("g3") &&
                              table.Value(kRecords - 1, 2) == QStringLiteral("l");
            std::fprintf(stderr, read ? "read whole\n" : "read wrong\n");
            std::_Exit(read ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "read whole");
}

TEST(CollectionTableDecode, AByteOrderMarkDecidesElseUtf8ElseOneBytePerCharacter) {
    const QString text = QStringLiteral(u"Gruppe;Lächeln;Улыбка");
    QByteArray utf16be("\xFE\xFF");
    // Writes each UTF-16 unit with its high byte first, so U+00E4 becomes 00 E4. The bytes are
    // appended one at a time because many of them are zero, which would end a C string.
    for (QChar c : text) {
        utf16be.append(static_cast<char>(c.unicode() >> 8));
        utf16be.append(static_cast<char>(c.unicode() & 0xFF));
    }
    struct Case {
        const char* name;
        QByteArray bytes;
        QString expected;
    };
    // The Latin-1 bytes have no mark, and E4 followed by "c" is not valid UTF-8, so each byte
    // becomes the character of the same number, 80 giving U+0080. That literal is split after \xE4
    // because the "c" would otherwise be read as another hex digit.
    const Case cases[] = {
        {"UTF-16 LE with its mark", EncodeUtf16LeWithBom(text), text},
        {"UTF-16 BE with its mark", utf16be, text},
        {"UTF-8 with its mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8(), text},
        {"UTF-8 without a mark", text.toUtf8(), text},
        {"ASCII", QByteArray("a;b\r\n"), QStringLiteral("a;b\r\n")},
        {"Latin-1: bytes that are no UTF-8",
         QByteArray("L\xE4"
                    "cheln;\x80\x9F\xFF"),
         QStringLiteral(u"Lächeln;\u0080\u009F\u00FF")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeCollectionTable(c.bytes), c.expected) << c.name;
    }
}

TEST(CollectionTableFile, OpensATableAndReadsFieldsByColumnNameInAnyCase) {
    TempProgramFolder folder;
    const QString path = folder.File(QStringLiteral("smiles/Korvane.csv"));
    // Stored as UTF-16 with its mark, so opening the file also takes in the decoding.
    folder.Write(QStringLiteral("smiles/Korvane.csv"),
                 EncodeUtf16LeWithBom(QStringLiteral(
                     u"Group.English;Name.English;Group.Deutsch;Name.Deutsch;Link\r\n"
                     u"Faces;Smile;Gesichter;Lächeln;smile\r\n"
                     u"Animals;Cat;Tiere;Katze;cat\r\n")));
    TCollectionTable table;
    table.Open(path);
    EXPECT_EQ(table.Path(), path);
    ASSERT_EQ(table.RecordCount(), 2);
    // Records count from 0 and the header is not one of them, so record 0 is the "Faces" line.
    EXPECT_EQ(table.Value(0, table.Column(QStringLiteral("NAME.DEUTSCH"))),
              QStringLiteral(u"Lächeln"));
    EXPECT_EQ(table.Value(1, table.Column(QStringLiteral("group.english"))),
              QStringLiteral("Animals"));
    EXPECT_EQ(table.Value(1, table.Column(QStringLiteral("Link"))), QStringLiteral("cat"));
}

TEST(CollectionTableFile, AMissingFileOrColumnIsReportedByNameAndTheTableKeepsItsRecords) {
    TempProgramFolder folder;
    folder.Write(QStringLiteral("smiles/Extra.csv"),
                 "Group.English;Name.English;Link\r\nA;B;c\r\n");
    TCollectionTable table;
    // Opened first so that the failing open below has a path and a record to lose.
    table.Open(folder.File(QStringLiteral("smiles/Extra.csv")));

    const QString missing = folder.File(QStringLiteral("smiles/Gone.csv"));
    try {
        table.Open(missing);
        // FAIL leaves the test by returning, not by throwing, so it cannot land in the catch block
        // below.
        FAIL() << "a missing table opened";
    } catch (const AppError& error) {
        EXPECT_EQ(
            error.Text(),
            QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(missing));
    }
    // The path must stay as well as the records: the error for a missing column, checked next,
    // names the file by it.
    EXPECT_EQ(table.Path(), folder.File(QStringLiteral("smiles/Extra.csv")));
    ASSERT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.Value(0, 2), QStringLiteral("c"));

    try {
        table.Column(QStringLiteral("Group.Deutsch"));
        FAIL() << "a missing column was found";
    } catch (const AppError& error) {
        EXPECT_EQ(error.Text(), QStringLiteral("Column \"Group.Deutsch\" not found in \"%1\"")
                                    .arg(folder.File(QStringLiteral("smiles/Extra.csv"))));
    }
    // A record shorter than the header reads empty beyond its end.
    table.Load("a;b;c\r\n1\r\n", QStringLiteral("short.csv"));
    // Load replaced the earlier records: field 0 of record 0 is now "1", no longer "A".
    EXPECT_EQ(table.Value(0, 0), QStringLiteral("1"));
    EXPECT_EQ(table.Value(0, 2), QString());
}
