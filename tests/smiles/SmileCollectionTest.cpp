/*
 * Tests the functions that turn a collection's table into picture names, groups, page markup,
 * image tags and the forum's smile map, without a window or files on disk. Tables are written
 * inline as text separated by semicolons and loaded under an invented path, which the error
 * messages then have to name. Expected pages are built from one fixed head, a row for each smile
 * and a closing tag, and are compared as exact strings. Failures come as AppError, and a helper
 * turns them into text so that they compare in the same way.
 */
#include <gtest/gtest.h>

#include "app/AppError.h"
#include "smiles/CollectionTable.h"
#include "smiles/SmileCollection.h"

namespace {

// Ends by opening the table that the rows go into. The comparison is exact, so a changed space or
// quote in the head fails all the page tests.
const QString kHead = QStringLiteral(
    "<head><link rel=\"stylesheet\" href=\"Korvane.css\" type=\"text/css\"></head><body "
    "bgcolor=\"#ffffff\" "
    "alink=\"#333333\" vlink=\"#333333\" link=\"#333333\" topmargin=\"5\" leftmargin=\"0\">"
    "<table align=center width=\"100%\" border=\"0\" cellspacing=\"1\" cellpadding=\"1\" "
    "bgcolor=#999999>");

// Nothing is escaped here, so a caller has to pass values in the form the markup should hold, such
// as &amp; for an ampersand. The arg call with three values fills the places in one pass, so a
// percent sign in a value is not replaced again.
QString Row(const QString& collection, const QString& file, const QString& title) {
    return QStringLiteral(
               "<tr bgcolor=#FFFFFF class=dats align=center><td><img src=\"smiles\\%1\\%2\" "
               "title=\"%3\" border=0></td></tr>")
        .arg(collection, file, title);
}

TCollectionTable Table(const QString& text) {
    TCollectionTable table;
    // The path serves as the name in messages; the content comes from the bytes, here UTF-8
    // without a byte order mark.
    table.Load(text.toUtf8(), QStringLiteral("/p/smiles/T.csv"));
    return table;
}

// An empty result means that nothing was thrown. Exceptions other than AppError pass through and
// fail the test.
QString ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const AppError& error) {
        return error.Text();
    }
    return {};
}

}  // namespace

TEST(SmileCollectionNames, PicturesCodesAndPaths) {
    struct Case {
        const char* link;
        const char* picture;
    };
    // A Link with "://" gives what follows its last slash, with its own suffix and even its query
    // kept. Other Links get .gif added, whether or not they hold a dot already, so big.smile
    // becomes big.smile.gif.
    const Case pictures[] = {
        {"smile", "smile.gif"},
        {"big.smile", "big.smile.gif"},
        {"http://img.korvane.example/s/smile.gif", "smile.gif"},
        {"http://img.korvane.example/s/", ""},  // a Link ending in "/" names no file
        {"ftp://h/p/q.png?v=2", "q.png?v=2"},
        {"a/b", "a/b.gif"},  // without "://" the whole Link is the name
    };
    for (const Case& c : pictures) {
        EXPECT_EQ(PictureFileName(QString::fromUtf8(c.link)), QString::fromUtf8(c.picture))
            << c.link;
    }

    // Here the field link holds a picture reference as clicked on the page. The file name starts
    // after the last backslash, or after the colon of a drive.
    const Case clicked[] = {
        {"smiles\\Korvane\\wink.gif", "wink.gif"},
        {"C:wink.gif", "wink.gif"},
        {"wink.gif", "wink.gif"},
    };
    for (const Case& c : clicked) {
        EXPECT_EQ(ClickedPictureFile(QString::fromUtf8(c.link)), QString::fromUtf8(c.picture))
            << c.link;
    }

    // Only the last suffix goes, so a dot inside the code survives; a name without a dot stays
    // whole.
    EXPECT_EQ(SmileCode(QStringLiteral("big.smile.gif")), QStringLiteral("big.smile"));
    EXPECT_EQ(SmileCode(QStringLiteral("wink")), QStringLiteral("wink"));
    EXPECT_EQ(SmileMarkup(QStringLiteral("wink.gif")), QStringLiteral("[img]wink.gif[/img]"));
    EXPECT_EQ(PictureReference(QStringLiteral("Korvane"), QStringLiteral("wink.gif")),
              QStringLiteral("smiles\\Korvane\\wink.gif"));
    EXPECT_EQ(CollectionTablePath(QStringLiteral("/p/"), QStringLiteral("Extra")),
              QStringLiteral("/p/smiles/Extra.csv"));
}

TEST(SmileCollectionGroups, InOrderOfFirstRecordOneTabForNamesThatDifferInCaseOnly) {
    // The header is written group.english and still answers to Group.English. Record C joins the
    // tab of record A, whose spelling is kept, and the empty group of record D becomes a tab of
    // its own in third place.
    const TCollectionTable table = Table(QStringLiteral(
        "Name.English;group.english\r\nA;Faces\r\nB;Animals\r\nC;faces\r\nD;\r\nE;Things\r\n"));
    EXPECT_EQ(CollectionGroups(table, QStringLiteral("English")),
              QStringList({QStringLiteral("Faces"), QStringLiteral("Animals"), QString(),
                           QStringLiteral("Things")}));

    EXPECT_EQ(ErrorOf([&] { CollectionGroups(table, QStringLiteral("Deutsch")); }),
              QStringLiteral("Column \"Group.Deutsch\" not found in \"/p/smiles/T.csv\""));
    // Without records no column is needed.
    EXPECT_TRUE(CollectionGroups(Table(QString()), QStringLiteral("Deutsch")).isEmpty());
}

// Tables the panel could not show without freezing the window: the limits
// hold exactly, and the table's file is named.
TEST(SmileCollectionGroups, MoreGroupsOrALargerGroupThanThePanelShowsAreRefused) {
    // The groups take turns: two groups with two smiles each give Group 0, Group 1, Group 0, Group
    // 1. The smiles of a group are therefore not neighbours, and counting them needs a total for
    // each group rather than the length of a run.
    const auto table = [](int groups, int smilesPerGroup) {
        QString text = QStringLiteral("Group.English;Name.English;Link\r\n");
        for (int s = 0; s < smilesPerGroup; ++s) {
            for (int g = 0; g < groups; ++g) {
                text += QStringLiteral("Group %1;Smile;s\r\n").arg(g);
            }
        }
        return Table(text);
    };
    const QString english = QStringLiteral("English");
    // Both limits are inclusive: 200 groups, or 1000 smiles in one group, still pass, and one more
    // is refused.
    EXPECT_EQ(CollectionGroups(table(kMaxGroups, 1), english).size(), kMaxGroups);
    EXPECT_EQ(CollectionGroups(table(2, kMaxGroupSmiles), english).size(), 2);
    EXPECT_EQ(ErrorOf([&] { CollectionGroups(table(kMaxGroups + 1, 1), english); }),
              QStringLiteral("Cannot open file \"/p/smiles/T.csv\". The table has 201 groups; the "
                             "panel shows at most 200."));
    // The message gives the full number, so the counting of groups may not stop at the limit.
    EXPECT_EQ(ErrorOf([&] { CollectionGroups(table(10000, 1), english); }),
              QStringLiteral("Cannot open file \"/p/smiles/T.csv\". The table has 10000 groups; "
                             "the panel shows at most 200."));
    // This message states no exact size, only that the limit is exceeded; here each of the two
    // groups has 1001 smiles.
    EXPECT_EQ(ErrorOf([&] { CollectionGroups(table(2, kMaxGroupSmiles + 1), english); }),
              QStringLiteral("Cannot open file \"/p/smiles/T.csv\". A group of the table has more "
                             "than 1000 smiles; the panel shows at most 1000 in a group."));
}

TEST(SmileCollectionPage, TheHeadThenOneRowPerSmileOfTheGroupInTableOrder) {
    // FACES belongs to Faces, and the cat between them is left out of that page. For the cat's own
    // page the address is reduced to cat.gif and placed under the folder of the collection passed
    // in.
    const TCollectionTable table =
        Table(QStringLiteral("Group.English;Name.English;Link\r\n"
                             "Faces;Smile;smile\r\n"
                             "Animals;Cat;http://img.korvane.example/x/cat.gif\r\n"
                             "FACES;Wink;wink\r\n"));
    EXPECT_EQ(
        SmilesPage(table, QStringLiteral("Korvane"), QStringLiteral("Faces"),
                   QStringLiteral("English")),
        kHead +
            Row(QStringLiteral("Korvane"), QStringLiteral("smile.gif"), QStringLiteral("Smile")) +
            Row(QStringLiteral("Korvane"), QStringLiteral("wink.gif"), QStringLiteral("Wink")) +
            QStringLiteral("</table>"));
    EXPECT_EQ(SmilesPage(table, QStringLiteral("Korvane"), QStringLiteral("Animals"),
                         QStringLiteral("English")),
              kHead +
                  Row(QStringLiteral("Korvane"), QStringLiteral("cat.gif"), QStringLiteral("Cat")) +
                  QStringLiteral("</table>"));
    // Without records the name and Link columns are not looked for, and the result is a page with
    // an empty table, not an empty string.
    EXPECT_EQ(SmilesPage(Table(QString()), QStringLiteral("Korvane"), QString(),
                         QStringLiteral("English")),
              kHead + QStringLiteral("</table>"));
}

TEST(SmileCollectionPage, TheValuesInARowShowAsWrittenAndKeepCyrillic) {
    // Inside a quoted field a doubled quote stands for one quote and a semicolon does not end the
    // field, so the name reads "Улыбка" <b>&amp; once loaded. Escaping must then turn its
    // ampersand into &amp; as well, giving &amp;amp;, or the page would show a bare ampersand
    // instead of the text as written.
    const TCollectionTable table =
        Table(QStringLiteral(u"Group.Russian;Name.Russian;Link\r\n"
                             u"Лица;\"\"\"Улыбка\"\" <b>&amp;\";a&b<c\r\n"));
    // The collection's name goes into the src attribute, so it needs the same escaping; an
    // unescaped quote would end the attribute early.
    EXPECT_EQ(SmilesPage(table, QStringLiteral("Q&\"<>"), QStringLiteral(u"Лица"),
                         QStringLiteral("Russian")),
              kHead +
                  Row(QStringLiteral("Q&amp;&quot;&lt;&gt;"), QStringLiteral("a&amp;b&lt;c.gif"),
                      QStringLiteral(u"&quot;Улыбка&quot; &lt;b&gt;&amp;amp;")) +
                  QStringLiteral("</table>"));
}

TEST(SmileCollectionPage, AColumnTheRowsNeedIsReportedByName) {
    // Link is present, so the error can only come from the missing name column. The table below
    // has it the other way round.
    const TCollectionTable noName =
        Table(QStringLiteral("Group.English;Link\r\nFaces;smile\r\nAnimals;cat\r\n"));
    EXPECT_EQ(ErrorOf([&] {
                  SmilesPage(noName, QStringLiteral("K"), QStringLiteral("Faces"),
                             QStringLiteral("English"));
              }),
              QStringLiteral("Column \"Name.English\" not found in \"/p/smiles/T.csv\""));
    const TCollectionTable noLink =
        Table(QStringLiteral("Group.English;Name.English\r\nFaces;Smile\r\n"));
    EXPECT_EQ(ErrorOf([&] {
                  SmilesPage(noLink, QStringLiteral("K"), QStringLiteral("Faces"),
                             QStringLiteral("English"));
              }),
              QStringLiteral("Column \"Link\" not found in \"/p/smiles/T.csv\""));
    // A group without smiles needs neither.
    EXPECT_EQ(SmilesPage(noName, QStringLiteral("K"), QStringLiteral("Things"),
                         QStringLiteral("English")),
              kHead + QStringLiteral("</table>"));
}

TEST(SmileCollectionClick, TheFirstRecordWhoseLinkHoldsThePictureGivesTheImageTag) {
    const TCollectionTable table =
        Table(QStringLiteral("Group.English;Name.English;Link\r\n"
                             "Animals;Big cat;http://img.korvane.example/x/bigcat.gif\r\n"
                             "Animals;Cat;http://img.korvane.example/x/cat.gif\r\n"
                             "Animals;Dog;dog\r\n"));
    struct Case {
        const char* picture;
        const char* inserted;
    };
    // For cat.gif the search ends at the first record, because its address contains bigcat.gif and
    // so cat.gif too; the exact match in the second record is never reached.
    const Case cases[] = {
        {"cat.gif", "[img]http://img.korvane.example/x/bigcat.gif[/img]"},
        {"bigcat.gif", "[img]http://img.korvane.example/x/bigcat.gif[/img]"},
        {"CAT.gif", ""},  // the test is case-sensitive
        {"dog.gif", ""},  // a Link without "://" does not hold its picture's name
        {"", ""},         // every Link holds the empty name, which names no picture
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImageTagFor(table, QString::fromUtf8(c.picture)), QString::fromUtf8(c.inserted))
            << c.picture;
    }
}

TEST(SmileCollectionForumMap, EveryRecordsCodeWithItsPictureInTableOrder) {
    // The last Link gives the code WINK, which counts as the wink already listed: its picture
    // replaces wink.gif, while the entry keeps its first spelling and its place. The Link ending
    // in a slash and the empty one add no entry.
    const TCollectionTable table =
        Table(QStringLiteral("Group.English;Name.English;Link\r\n"
                             "Faces;Wink;wink\r\n"
                             "Faces;Big smile;big.smile\r\n"
                             "Faces;Cool;http://img.korvane.example/s/cool.png\r\n"
                             "Faces;No file;http://img.korvane.example/s/\r\n"
                             "Faces;No link;\r\n"
                             "Faces;Wink again;http://img.korvane.example/t/WINK.png\r\n"));
    EXPECT_EQ(ForumSmileMap(table).Lines(),
              QStringList({QStringLiteral("wink=[img]WINK.png[/img]"),
                           QStringLiteral("big.smile=[img]big.smile.gif[/img]"),
                           QStringLiteral("cool=[img]cool.png[/img]")}));

    // A header without records gives an empty map. With a record present, a missing Link column is
    // an error that names the table's path.
    EXPECT_TRUE(ForumSmileMap(Table(QStringLiteral("Link\r\n"))).IsEmpty());
    EXPECT_EQ(ErrorOf([] { ForumSmileMap(Table(QStringLiteral("Name.English\r\nWink\r\n"))); }),
              QStringLiteral("Column \"Link\" not found in \"/p/smiles/T.csv\""));
}
