/*
 * Drives a TFrmSmiles panel as a user would, through its list of collections, its tabs and its
 * page, and compares what it shows and inserts with small tables written to a temporary program
 * folder. The fixture first writes two default tables with their pictures; a test may then replace
 * or add files, but must do so before Make, because the frame reads its first table while it is
 * constructed. A click comes back along two paths: the inserted text through a spy on InsertText,
 * and a smile's code and markup through a callback that fills the fixture's map. Reported failures
 * gather in the error recorder, which the tests check for an exact message or for silence.
 */
#include <gtest/gtest.h>
#include <memory>

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include "app/AppError.h"
#include "app/Caption.h"
#include "app/NameValueList.h"
#include "app/TextCodec.h"
#include "markup/Frm_Html.h"
#include "smiles/Frm_Smiles.h"
#include "smiles/SmileCollection.h"
#include "tests/support/TestSupport.h"

namespace {

// Captions come in tab order, so comparing the lists checks the order of the groups as well as
// their names.
QStringList TabCaptions(const QTabBar* tabs) {
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i) {
        captions.append(tabs->tabText(i));
    }
    return captions;
}

// The image sources of a document with their titles, in document order.
QStringList ImagesOf(const QTextDocument* document) {
    QStringList images;
    // The text of a table cell lies in blocks of its own, so going from block to block also
    // reaches the pictures inside the page's table.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) {
                // Source and title are joined by a bar, as in smiles\Korvane\wink.gif|Wink, so
                // that one string comparison checks both. Qt keeps the title of an img tag as the
                // tooltip of its character format.
                images.append(format.toImageFormat().name() + u'|' + format.toolTip());
            }
        }
    }
    return images;
}

// A collection of three smiles in two groups, and its pictures.
const QString kKorvaneTable = QStringLiteral(
    u"Group.English;Name.English;Group.Russian;Name.Russian;Link\r\n"
    u"Faces;Wink;Лица;Подмигивание;wink\r\n"
    u"Animals;Cat;Животные;Кошка;cat\r\n"
    u"Faces;Big smile;Лица;Улыбка до ушей;big.smile\r\n");
// The order of the records matters: the address of the big cat comes first and contains "cat.gif",
// so a search for cat.gif stops there. The dog's Link is a bare word without an address. The table
// has no Russian columns, unlike the one above.
const QString kExtraTable = QStringLiteral(
    "Group.English;Name.English;Link\r\n"
    "Animals;Big cat;http://img.korvane.example/x/bigcat.gif\r\n"
    "Animals;Cat;http://img.korvane.example/x/cat.gif\r\n"
    "Animals;Dog;dog\r\n");

}  // namespace

// gtest builds a new fixture for each TEST_F, so a table or picture that one test overwrites or
// removes is back in place for the next.
class FrmSmilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The default tables go out as UTF-16 with a byte order mark, while the tables that tests
        // write themselves are plain ASCII bytes. The panel has to read both.
        folder.Write(QStringLiteral("smiles/Korvane.csv"), EncodeUtf16LeWithBom(kKorvaneTable));
        folder.Write(QStringLiteral("smiles/Extra.csv"), EncodeUtf16LeWithBom(kExtraTable));
        // The picture names follow from the Links: the bare word wink gives wink.gif, big.smile
        // gives big.smile.gif, and an address gives its last segment, so the Link ending in
        // /x/cat.gif needs Extra/cat.gif.
        for (const char* picture : {"Korvane/wink.gif", "Korvane/cat.gif", "Korvane/big.smile.gif",
                                    "Extra/bigcat.gif", "Extra/cat.gif", "Extra/dog.gif"}) {
            folder.Write(QStringLiteral("smiles/") + QString::fromUtf8(picture), PngPicture(20));
        }
    }

    // Makes the frame as the main window does, in a parent of the panel's size.
    void Make(const QStringList& collections) {
        // The parent owns the frame, so the frame pointer stays valid only as long as this parent
        // lives.
        parent = std::make_unique<QWidget>();
        parent->resize(178, 420);
        frame = new TFrmSmiles(
            collections,
            [this](const QString& code, const QString& markup) {
                // An entry already in the map is kept and not appended again, so clicking the same
                // smile twice leaves one line for its code.
                if (!smiles.Contains(code)) {
                    smiles.Append(code, markup);
                }
            },
            [this] { return language; }, parent.get());
        // The parent has no layout that would size its child, so the frame is given the full size
        // by hand.
        frame->resize(parent->size());
        // The spy is attached after the constructor has run, so it records only signals sent from
        // here on.
        inserted = std::make_unique<QSignalSpy>(frame, &TFrmSmiles::InsertText);
        parent->show();
        // The clicks need positions of tabs and pictures in a window that is really shown, hence
        // the wait. A failed assertion here returns from Make only; the test that called it goes
        // on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(parent.get()));
    }

    // The document is fetched anew on each call, so a test always looks at the one the viewer
    // holds at that moment.
    QTextDocument* Page() const { return frame->FrmHtml->html_Viewer->document(); }
    QStringList Images() const { return ImagesOf(Page()); }

    void ClickPicture(const QString& source) {
        // The source is the reference as the page holds it, with backslashes, and not a path on
        // disk. A false result marks the test as failed but lets it continue.
        EXPECT_TRUE(ClickImage(frame->FrmHtml->html_Viewer, source)) << source.toStdString();
    }

    QStringList Inserted() const {
        QStringList texts;
        // Each recorded call is one signal with its arguments in order, and the text is the first
        // of them. Repeated clicks stay as repeated entries.
        for (const QList<QVariant>& call : *inserted) {
            texts.append(call.at(0).toString());
        }
        return texts;
    }

    void ChooseCollection(const QString& name) {
        // The index changes from code here, yet the combo box still sends its change signal as it
        // would for a user's choice. It sends none when the collection is already the current one.
        // A name the list lacks gives -1, which clears the choice.
        frame->cmb_Collection->setCurrentIndex(frame->cmb_Collection->findText(name));
    }

    // Members are destroyed in reverse order: first the spy, then the parent with its frame, and
    // only then the map, the language, the recorder and the folder. The frame's callbacks use the
    // map and the language, so those two must stay declared before the parent.
    TempProgramFolder folder;
    ErrorRecorder errors;
    // The frame asks for this through a callback. A test that changes it must call
    // EOnLanguageChanged for a panel already made to follow.
    QString language = QStringLiteral("English");
    TNameValueList smiles;
    std::unique_ptr<QWidget> parent;
    TFrmSmiles* frame = nullptr;  // owned by parent
    std::unique_ptr<QSignalSpy> inserted;
};

TEST_F(FrmSmilesTest, OpensOnTheAlphabeticallyFirstCollectionWithItsGroupsInFirstRecordOrder) {
    // Alphabetical order would put Animals before Faces, so this table tells the two orders apart:
    // Faces has records one and three, Animals record two. The collections, on the other hand, are
    // passed to Make with Korvane first and must come out sorted.
    folder.Write(QStringLiteral("smiles/Extra.csv"),
                 "Group.English;Name.English;Link\r\n"
                 "Faces;One;http://i.example/1.gif\r\n"
                 "Animals;Two;http://i.example/2.gif\r\n"
                 "Faces;Three;http://i.example/3.gif\r\n");
    Make({QStringLiteral("Korvane"), QStringLiteral("Extra")});

    EXPECT_EQ(frame->objectName(), QStringLiteral("TFrmSmiles"));
    // Looking a part up by its object name has to give back that very widget, so the names must be
    // set and must differ from one another.
    for (QWidget* part : std::initializer_list<QWidget*>{
             frame->pnl_Collection, frame->lbl_Collection, frame->cmb_Collection,
             frame->pCtrl_Smiles, frame->FrmHtml}) {
        EXPECT_EQ(frame->findChild<QWidget*>(part->objectName()), part);
    }
    EXPECT_EQ(frame->lbl_Collection->text(), QStringLiteral("Collection"));
    EXPECT_FALSE(frame->cmb_Collection->isEditable());
    EXPECT_EQ(frame->pCtrl_Smiles->shape(), QTabBar::RoundedEast);

    EXPECT_EQ(frame->cmb_Collection->currentText(), QStringLiteral("Extra"));
    EXPECT_EQ(frame->cmb_Collection->itemText(1), QStringLiteral("Korvane"));
    EXPECT_EQ(TabCaptions(frame->pCtrl_Smiles),
              QStringList({QStringLiteral("Faces"), QStringLiteral("Animals")}));
    EXPECT_EQ(frame->pCtrl_Smiles->currentIndex(), 0);
    EXPECT_EQ(Images(), QStringList({QStringLiteral("smiles\\Extra\\1.gif|One"),
                                     QStringLiteral("smiles\\Extra\\3.gif|Three")}));
    EXPECT_TRUE(errors.Errors().isEmpty()) << errors.Errors().join(u'\n').toStdString();
}

TEST_F(FrmSmilesTest, ATabSwitchRebuildsThePageFromTheRecordsAlreadyRead) {
    Make({QStringLiteral("Korvane")});
    EXPECT_EQ(Images(), QStringList({QStringLiteral(u"smiles\\Korvane\\wink.gif|Wink"),
                                     QStringLiteral(u"smiles\\Korvane\\big.smile.gif|Big smile")}));
    // The picture is kept in the document under the img source exactly as written, backslashes
    // included, so the lookup has to use the same form.
    EXPECT_FALSE(Page()
                     ->resource(QTextDocument::ImageResource,
                                QUrl(QStringLiteral("smiles\\Korvane\\wink.gif")))
                     .value<QPixmap>()
                     .isNull());

    // With the table gone from the disk, another read would fail and be reported. The new page and
    // the empty error list below together show that the tab switch worked from memory.
    QFile::remove(folder.File(QStringLiteral("smiles/Korvane.csv")));
    QTabBar* tabs = frame->pCtrl_Smiles;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(Images(), QStringList({QStringLiteral("smiles\\Korvane\\cat.gif|Cat")}));
    EXPECT_TRUE(errors.Errors().isEmpty()) << errors.Errors().join(u'\n').toStdString();
}

TEST_F(FrmSmilesTest, AForumSmileInsertsItsCodeAndSetsOneSmileMapEntry) {
    Make({QStringLiteral("Korvane"), QStringLiteral("Extra")});
    // Extra sorts first and is the one shown after Make, so Korvane has to be chosen before its
    // pictures can be clicked.
    ChooseCollection(QStringLiteral("Korvane"));
    ClickPicture(QStringLiteral("smiles\\Korvane\\wink.gif"));
    ClickPicture(QStringLiteral("smiles\\Korvane\\wink.gif"));
    ClickPicture(QStringLiteral("smiles\\Korvane\\big.smile.gif"));

    // Only the last suffix is cut from the file name, so big.smile.gif gives the code big.smile.
    // The second click on the wink inserts its text again but adds no second map line.
    EXPECT_EQ(Inserted(), QStringList({QStringLiteral(":wink:"), QStringLiteral(":wink:"),
                                       QStringLiteral(":big.smile:")}));
    EXPECT_EQ(smiles.Lines(), QStringList({QStringLiteral("wink=[img]wink.gif[/img]"),
                                           QStringLiteral("big.smile=[img]big.smile.gif[/img]")}));
}

TEST_F(FrmSmilesTest, AnotherCollectionsSmileInsertsTheFirstLinkHoldingItsPicture) {
    Make({QStringLiteral("Korvane"), QStringLiteral("Extra")});
    // The file name is searched for within the Links in table order. The first Link ends in
    // bigcat.gif, which contains cat.gif, so this click inserts the big cat's address, as does the
    // click on the big cat itself. Three clicks therefore give two texts.
    ClickPicture(QStringLiteral("smiles\\Extra\\cat.gif"));
    ClickPicture(QStringLiteral("smiles\\Extra\\dog.gif"));  // a bare Link: nothing
    ClickPicture(QStringLiteral("smiles\\Extra\\bigcat.gif"));

    EXPECT_EQ(Inserted(),
              QStringList({QStringLiteral("[img]http://img.korvane.example/x/bigcat.gif[/img]"),
                           QStringLiteral("[img]http://img.korvane.example/x/bigcat.gif[/img]")}));
    // These smiles go in as image tags with a full address, so they need no entry in the smile
    // map.
    EXPECT_TRUE(smiles.IsEmpty());
}

TEST_F(FrmSmilesTest, AChoiceThatCannotBeReadIsReportedAndThePanelStaysAsItWas) {
    folder.Write(QStringLiteral("smiles/NoGroup.csv"), "Name.English;Link\r\nA;a\r\n");
    // Korvane sorts before NoGroup and Zero, so the frame opens on a table it can read; a failure
    // on the first collection would make the constructor throw instead. No file is written for
    // Zero.
    Make({QStringLiteral("Korvane"), QStringLiteral("NoGroup"), QStringLiteral("Zero")});
    ASSERT_EQ(frame->cmb_Collection->currentText(), QStringLiteral("Korvane"));
    // Page and tabs are noted before the failing choices, since each failure must leave both
    // exactly as they are here.
    const QString page = frame->FrmHtml->Document();
    const QStringList tabs = TabCaptions(frame->pCtrl_Smiles);

    struct Case {
        const char* collection;
        QString error;
    };
    const Case cases[] = {
        {"Zero", QStringLiteral("Cannot open file \"%1\". No such file or directory")
                     .arg(folder.File(QStringLiteral("smiles/Zero.csv")))},
        {"NoGroup", QStringLiteral("Column \"Group.English\" not found in \"%1\"")
                        .arg(folder.File(QStringLiteral("smiles/NoGroup.csv")))},
    };
    for (const Case& c : cases) {
        // Clearing first limits the check to this case. The list must then hold exactly one error,
        // so setting the choice back to Korvane may not report anything further.
        errors.Clear();
        ChooseCollection(QString::fromUtf8(c.collection));
        EXPECT_EQ(errors.Errors(), QStringList({c.error}));
        EXPECT_EQ(frame->cmb_Collection->currentText(), QStringLiteral("Korvane"));
        EXPECT_EQ(TabCaptions(frame->pCtrl_Smiles), tabs);
        EXPECT_EQ(frame->FrmHtml->Document(), page);
    }
    // The panel goes on with the collection it shows.
    ClickPicture(QStringLiteral("smiles\\Korvane\\wink.gif"));
    EXPECT_EQ(Inserted(), QStringList({QStringLiteral(":wink:")}));
}

// A smile whose picture file is missing, or no picture, shows as a framed box
// of a smile's size with its name as title, and a click inserts it.
TEST_F(FrmSmilesTest, ASmileWhosePictureCannotBeLoadedShowsAsABoxToClick) {
    QFile::remove(folder.File(QStringLiteral("smiles/Korvane/big.smile.gif")));
    folder.Write(QStringLiteral("smiles/Korvane/wink.gif"), "not a picture");
    Make({QStringLiteral("Korvane")});
    EXPECT_EQ(Images(), QStringList({QStringLiteral("smiles\\Korvane\\wink.gif|Wink"),
                                     QStringLiteral("smiles\\Korvane\\big.smile.gif|Big smile")}));
    for (const char* code : {"wink", "big.smile"}) {
        const QString source = QStringLiteral("smiles\\Korvane\\%1.gif").arg(code);
        const QImage shown =
            Page()->resource(QTextDocument::ImageResource, QUrl(source)).value<QPixmap>().toImage();
        ASSERT_EQ(shown.size(), QSize(20, 20)) << code;
        EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 255) << code;  // the frame shows
        // Pixel (0, 0) lies on the frame and (2, 2) inside it, so two different values mean an
        // outlined box and not an even fill.
        EXPECT_NE(shown.pixel(0, 0), shown.pixel(2, 2)) << code;
        // Laid out at that size, not as the pixel it was read as first: the
        // click lands on it.
        ClickPicture(source);
    }
    EXPECT_EQ(Inserted(), QStringList({QStringLiteral(":wink:"), QStringLiteral(":big.smile:")}));
    EXPECT_TRUE(errors.Errors().isEmpty()) << errors.Errors().join(u'\n').toStdString();
}

TEST_F(FrmSmilesTest, AFirstCollectionThatCannotBeReadLeavesNoFrame) {
    QWidget panel;
    // Gone sorts before Korvane and has no table, so the constructor throws while the frame is
    // already a child of the panel. C++ then destroys the parts built so far, and the widget's
    // base class takes itself off its parent, which leaves the panel without children.
    EXPECT_THROW(TFrmSmiles(
                     {QStringLiteral("Korvane"), QStringLiteral("Gone")}, nullptr,
                     [] { return QStringLiteral("English"); }, &panel),
                 AppError);
    EXPECT_TRUE(panel.findChildren<QWidget*>().isEmpty());
}

TEST_F(FrmSmilesTest, WithoutCollectionsThePlaceholderTabsStayAndThePageStaysEmpty) {
    Make({});
    // The captions 1, 2 and 3 are what the tab bar holds until a collection replaces them. They
    // can still be clicked, so the panel must cope with a tab change while no table is open.
    EXPECT_EQ(TabCaptions(frame->pCtrl_Smiles),
              QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    QTabBar* tabs = frame->pCtrl_Smiles;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    EXPECT_TRUE(frame->FrmHtml->Document().isEmpty());
    EXPECT_TRUE(errors.Errors().isEmpty()) << errors.Errors().join(u'\n').toStdString();
}

TEST_F(FrmSmilesTest, ATableWithoutRecordsShowsNoTabsAndAnEmptyPage) {
    // A file of no bytes has neither a header nor records. No column is asked for in that case, so
    // the absent Group.English is not an error here, as it would be with records.
    folder.Write(QStringLiteral("smiles/Empty.csv"), QByteArray());
    Make({QStringLiteral("Empty")});
    EXPECT_EQ(frame->pCtrl_Smiles->count(), 0);
    EXPECT_TRUE(Images().isEmpty());
    EXPECT_TRUE(Page()->toPlainText().trimmed().isEmpty());
    EXPECT_TRUE(errors.Errors().isEmpty()) << errors.Errors().join(u'\n').toStdString();
}

TEST_F(FrmSmilesTest, ALanguageChangeReadsTheTableAgainInTheNewLanguage) {
    Make({QStringLiteral("Korvane")});
    QTabBar* tabs = frame->pCtrl_Smiles;
    // Leaving the first tab makes the later check for index 0 meaningful: reading the table again
    // goes back to the first group.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    // The lookup answers only for number 1 together with the English text Collection; other
    // requests get a null string.
    frame->ApplyTexts([](int number, const QString& english) {
        return number == 1 && english == QStringLiteral("Collection") ? QStringLiteral(u"Коллекция")
                                                                      : QString();
    });

    language = QStringLiteral("Russian");
    // The callback already answers Russian, but the panel changes only with this call. Groups and
    // names now come from Group.Russian and Name.Russian, while the Link column is shared, so the
    // picture sources stay the same and only the titles change.
    frame->EOnLanguageChanged();
    EXPECT_EQ(frame->lbl_Collection->text(), QStringLiteral(u"Коллекция"));
    EXPECT_EQ(TabCaptions(tabs),
              QStringList({QStringLiteral(u"Лица"), QStringLiteral(u"Животные")}));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(Images(),
              QStringList({QStringLiteral(u"smiles\\Korvane\\wink.gif|Подмигивание"),
                           QStringLiteral(u"smiles\\Korvane\\big.smile.gif|Улыбка до ушей")}));
    // The list starts where the longer caption ends.
    EXPECT_EQ(frame->cmb_Collection->x(), frame->lbl_Collection->geometry().right() + 1);

    // A language the table has no columns for: the tabs of the language
    // before go with their page, and nothing is left to ask the table again.
    language = QStringLiteral("Deutsch");
    frame->EOnLanguageChanged();
    EXPECT_EQ(errors.Errors(),
              QStringList({QStringLiteral("Column \"Group.Deutsch\" not found in \"%1\"")
                               .arg(folder.File(QStringLiteral("smiles/Korvane.csv")))}));
    // A failed choice in the list keeps the old tabs and page, but a failed language change
    // empties both.
    EXPECT_EQ(tabs->count(), 0);
    EXPECT_TRUE(Images().isEmpty());

    language = QStringLiteral("English");
    frame->EOnLanguageChanged();
    EXPECT_EQ(TabCaptions(tabs), QStringList({QStringLiteral("Faces"), QStringLiteral("Animals")}));
    EXPECT_EQ(Images().size(), 2);
    // The errors are not cleared in this test, so a count of one means that only the attempt with
    // Deutsch failed and the return to English worked.
    EXPECT_EQ(errors.Errors().size(), 1);
}

TEST_F(FrmSmilesTest, TheListFillsThePanelFromTheLabelToFivePixelsBeforeItsEdge) {
    Make({QStringLiteral("Korvane")});
    // Two widths show that the list alone takes up the difference. With a panel 178 wide and a
    // label 60 wide, the list starts at 65 and is 178 - 65 - 5 = 108 wide; at 260 it would be 190.
    for (int width : {178, 260}) {
        frame->resize(width, 400);
        const QRect label = frame->lbl_Collection->geometry();
        const QRect list = frame->cmb_Collection->geometry();
        EXPECT_EQ(frame->pnl_Collection->height(), 25);
        EXPECT_EQ(label.left(), 5);
        EXPECT_EQ(list.left(), label.left() + label.width());
        EXPECT_EQ(list.width(), frame->pnl_Collection->width() - list.left() - 5) << width;
        EXPECT_EQ(list.top(), 2);
        EXPECT_EQ(list.height(), 21);
    }
}

// Ten thousand groups in a table of 100 KB would take the tab bar minutes to
// make: the table is refused by name, and the panel stays on what it showed.
// As many groups as the panel shows make a tab each.
TEST_F(FrmSmilesTest, MoreGroupsThanThePanelShowsAreRefusedAndAsManyMakeATabEach) {
    // Gives one record to each group, such as G7;S7;s7, so the number of groups equals the number
    // of records.
    const auto table = [](int groups) {
        QByteArray text = "Group.English;Name.English;Link\r\n";
        for (int i = 0; i < groups; ++i) {
            const QByteArray n = QByteArray::number(i);
            text += "G" + n + ";S" + n + ";s" + n + "\r\n";
        }
        return text;
    };
    folder.Write(QStringLiteral("smiles/Many.csv"), table(10000));
    // g0 differs from G0 in case only, so the added record joins the first group and makes no
    // further one. The table stays exactly at the limit, and the first page shows again.gif after
    // s0.gif.
    folder.Write(QStringLiteral("smiles/Most.csv"), table(kMaxGroups) + "g0;Again;again\r\n");
    Make({QStringLiteral("Korvane"), QStringLiteral("Many"), QStringLiteral("Most")});
    QTabBar* tabs = frame->pCtrl_Smiles;

    ChooseCollection(QStringLiteral("Many"));
    EXPECT_EQ(errors.Errors(),
              QStringList({QStringLiteral("Cannot open file \"%1\". The table has 10000 groups; "
                                          "the panel shows at most 200.")
                               .arg(folder.File(QStringLiteral("smiles/Many.csv")))}));
    EXPECT_EQ(frame->cmb_Collection->currentText(), QStringLiteral("Korvane"));
    EXPECT_EQ(TabCaptions(tabs), QStringList({QStringLiteral("Faces"), QStringLiteral("Animals")}));

    errors.Clear();
    ChooseCollection(QStringLiteral("Most"));
    // An assertion, because the last tab is selected below by its index, and setCurrentIndex
    // ignores an index the bar does not have.
    ASSERT_EQ(tabs->count(), kMaxGroups);
    EXPECT_EQ(Images(), QStringList({QStringLiteral("smiles\\Most\\s0.gif|S0"),
                                     QStringLiteral("smiles\\Most\\again.gif|Again")}));
    tabs->setCurrentIndex(kMaxGroups - 1);
    EXPECT_EQ(Images(), QStringList({QStringLiteral("smiles\\Most\\s199.gif|S199")}));
    EXPECT_TRUE(errors.Errors().isEmpty()) << errors.Errors().join(u'\n').toStdString();
}

// A group name of megabytes shows cut short on its tab; its page still
// holds the group's smiles.
TEST_F(FrmSmilesTest, AHugeGroupNameShowsCutShortAndItsTabStillShowsItsSmiles) {
    // The shift gives 10,485,760 letters in a single field.
    const QByteArray huge(10 << 20, 'g');
    folder.Write(QStringLiteral("smiles/Huge.csv"),
                 "Group.English;Name.English;Link\r\nShort;A;a\r\n" + huge + ";B;b\r\n");
    Make({QStringLiteral("Huge")});

    QTabBar* tabs = frame->pCtrl_Smiles;
    ASSERT_EQ(tabs->count(), 2);
    // The ellipsis counts towards the limit: kCaptionLimit - 1 letters and one more character make
    // a caption of kCaptionLimit.
    EXPECT_EQ(tabs->tabText(1), QString(kCaptionLimit - 1, u'g') + QChar(0x2026));
    // The cut caption equals no group name in the table, so the page has to be found by the full
    // name and not by the text on the tab.
    tabs->setCurrentIndex(1);
    EXPECT_EQ(Images(), QStringList({QStringLiteral("smiles\\Huge\\b.gif|B")}));
    EXPECT_TRUE(errors.Errors().isEmpty()) << errors.Errors().join(u'\n').toStdString();
}
