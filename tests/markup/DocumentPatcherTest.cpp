// A document patched keystroke by keystroke must be the document a full
// reading of the same text gives: the same characters, formats, paragraphs,
// lists, tables and images, laid out the same. The tests load one frame
// change by change and a second frame with each text in full, and compare.
#include <gtest/gtest.h>
#include <memory>
#include <random>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QDebug>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include "app/NameValueList.h"
#include "markup/DocumentPatcher.h"
#include "markup/Frm_Html.h"
#include "markup/PreviewDocument.h"
#include "tests/support/TestSupport.h"

namespace {

// The documents name pictures under this address; the files that answer for it are put on disk by
// SetUp.
const QString kImageServer = QStringLiteral("http://img.korvane.example");

// Goes through QDebug because many format properties, such as lengths, pens and brushes, have no
// plain string form that QVariant::toString() would give. The temporary stream is gone at the end
// of its statement, so the text is complete when it is returned.
QString ValueText(const QVariant& value) {
    QString text;
    QDebug(&text).nospace() << value;
    return text;
}

// Everything a document holds, in reading order, with the text objects
// (tables, lists, frames) numbered by first appearance rather than by their
// index inside the document.
class DocumentDump {
public:
    // Keeps just the pointer, so the document must outlive the dump. Use a new object for each
    // document: the numbering of text objects starts empty here.
    explicit DocumentDump(const QTextDocument* document) : document_(document) {}

    QString Text() {
        QString out;
        // The root frame is not among its own child frames below, so its format is written
        // separately.
        out += QStringLiteral("root ") + Format(document_->rootFrame()->frameFormat()) + u'\n';
        // Goes through the paragraphs in document order, including those inside table cells, so a
        // paragraph too many or too few shows up as shifted positions.
        for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
            out += QStringLiteral("block @%1 ").arg(block.position()) +
                   Format(block.blockFormat()) + QStringLiteral(" | ") + Format(block.charFormat());
            // The item's number shows whether a patch joined a paragraph to the right list: an
            // item that started a list of its own would count from 0 again.
            if (QTextList* list = block.textList()) {
                out += QStringLiteral(" list item %1 %2")
                           .arg(list->itemNumber(block))
                           .arg(Format(list->format()));
            }
            // A cursor placed in the block finds the innermost table around it; the cell's row and
            // column then tell whether text landed in the right cell.
            QTextCursor at(block);
            if (QTextTable* table = at.currentTable()) {
                const QTextTableCell cell = table->cellAt(block.position());
                out += QStringLiteral(" table %1x%2 cell %3,%4 %5")
                           .arg(table->rows())
                           .arg(table->columns())
                           .arg(cell.row())
                           .arg(cell.column())
                           .arg(Format(cell.format()));
            }
            out += u'\n';
            // A fragment is a run of text in one character format, so bold that begins one
            // character late changes the quoted pieces even where the text is equal.
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                out += QStringLiteral("  \"%1\" %2\n")
                           .arg(fragment.text(), Format(fragment.charFormat()));
            }
        }
        // Tables are frames too. These are the top-level ones; a nested table shows through its
        // paragraphs above and through the HTML below.
        for (QTextFrame* frame : document_->rootFrame()->childFrames()) {
            out += QStringLiteral("frame %1..%2 %3\n")
                       .arg(frame->firstPosition())
                       .arg(frame->lastPosition())
                       .arg(Format(frame->frameFormat()));
        }
        // The document's own HTML is added as a second description, made independently of the walk
        // above.
        return out + document_->toHtml();
    }

private:
    // The properties come in a map sorted by key, so equal formats give equal text whatever order
    // they were set in.
    QString Format(const QTextFormat& format) {
        QString out;
        const QMap<int, QVariant> properties = format.properties();
        for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
            // The formats of one object share its index, which differs
            // between two documents built alike.
            if (it.key() == QTextFormat::ObjectIndex) {
                // Indexes 7, 3, 7 become #0, #1, #0. Another document with indexes 12, 5, 12 gives
                // the same text, while one that splits the first object in two does not.
                const int index = it.value().toInt();
                if (!objects_.contains(index)) {
                    objects_.insert(index, int(objects_.size()));
                }
                out += QStringLiteral("obj=#%1 ").arg(objects_.value(index));
            } else {
                out += QStringLiteral("%1=%2 ").arg(it.key()).arg(ValueText(it.value()));
            }
        }
        return out;
    }

    const QTextDocument* document_;
    // From an object's index in the document to its number in the dump. Shared by the Format calls
    // of one dump, so a list keeps its number from paragraph to paragraph.
    QHash<int, int> objects_;
};

// Where each paragraph and table ended up, once the whole document is laid
// out.
QString LayoutDump(QTextDocument* document) {
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    // Asking for the document's size makes Qt finish a layout still under way, so this has to come
    // before the rectangles are read.
    QString out = QStringLiteral("size %1x%2\n")
                      .arg(layout->documentSize().width())
                      .arg(layout->documentSize().height());
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QRectF rect = layout->blockBoundingRect(block);
        out += QStringLiteral("%1: %2,%3 %4x%5 lines %6\n")
                   .arg(block.position())
                   .arg(rect.x())
                   .arg(rect.y())
                   .arg(rect.width())
                   .arg(rect.height())
                   .arg(block.layout()->lineCount());
    }
    for (QTextFrame* frame : document->rootFrame()->childFrames()) {
        const QRectF rect = layout->frameBoundingRect(frame);
        out += QStringLiteral("frame %1,%2 %3x%4\n")
                   .arg(rect.x())
                   .arg(rect.y())
                   .arg(rect.width())
                   .arg(rect.height());
    }
    return out;
}

// Pieces of forum markup, balanced and not, for random messages and edits.
const char* const kPieces[] = {"word ",
                               "слово ",
                               "the quick brown fox ",
                               "\r\n",
                               "\r\n\r\n",
                               "  ",
                               "[b]",
                               "[/b]",
                               "[i]",
                               "[/i]",
                               "[u]",
                               "[/u]",
                               "[s]",
                               "[/s]",
                               "[sub]",
                               "[/sup]",
                               "[center]",
                               "[/center]",
                               "[hr]",
                               "[quote]",
                               "[/quote]",
                               "[code]",
                               "[/code]",
                               "[list]",
                               "[*]",
                               "[/list]",
                               "[table]",
                               "[tab]",
                               "[tr]",
                               "[/table]",
                               "[url=http://forum.example/t]",
                               "[/url]",
                               "[url]http://x.example/a[/url]",
                               "http://bare.example/p?q=1 ",
                               "[email]a@b.example[/email]",
                               "[color=#C00000]",
                               "[color=red]",
                               "[/color]",
                               ":)",
                               ":(",
                               "[img]pic.png[/img]",
                               "&",
                               "a < b > c",
                               "&amp;",
                               "[no][b][/no]",
                               "[#]hidden[/#]",
                               "[size=4]",
                               "[/size]"};

// Whole constructs as users write them, each ending with a line break.
const char* const kLines[] = {
    "plain words on a line\r\n",
    "[b]bold[/b] and [i]italic[/i] and [u]under[/u] :)\r\n",
    "[color=#C00000]red[/color] [s]small[/s] x[sub]2[/sub]\r\n",
    "see [url=http://forum.example/t1]the thread[/url] or http://bare.example/x\r\n",
    "\r\n",
    "[quote]a quote\r\nof two lines[/quote]\r\n",
    "[code]for (;;) {\r\n  x++;\r\n}[/code]\r\n",
    "[list]\r\n[*]first\r\n[*]second [b]point[/b]\r\n[/list]\r\n",
    "[table]a[tab]b\r\n[tr]c[tab] [tab]d[/table]\r\n",
    "[center]centred line[/center]\r\n",
    "[hr]\r\n",
    "[center][hr][/center]\r\n",
    "[size=6]large[/size] and [size=1]small[/size] in/on a line\r\n",
    "picture [img]pic.png[/img] here :(\r\n",
    "Tom & Jerry &amp; co < > \"quoted\"\r\n",
    "привет, как дела?\r\n",
};

// The distribution includes both its ends, hence count - 1; the list must not be empty.
std::string Pick(std::mt19937& random, const char* const* list, std::size_t count) {
    return list[std::uniform_int_distribution<std::size_t>(0, count - 1)(random)];
}

// Lines as users write them, with a loose tag after one line in looseEvery.
std::string RandomMessage(std::mt19937& random, int lines, int looseEvery) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        // The draws follow a fixed order, so a seed gives the same message again. Adding an entry
        // to kLines or kPieces changes the messages made from then on.
        text += Pick(random, kLines, std::size(kLines));
        if (std::uniform_int_distribution<int>(1, looseEvery)(random) == 1) {
            text += Pick(random, kPieces, std::size(kPieces));
        }
    }
    return text;
}

}  // namespace

// Holds two frames: one that lives through the whole test and receives each change, and one that
// is built anew for each load as the reference. A test calls Load, then ExpectSame, which compares
// the two as that load left them.
class DocumentPatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pictures differ in size, so a size read back from a document tells which file was
        // used.
        folder.Write(QStringLiteral("smiles/Forum/smile.gif"), PngPicture(11));
        folder.Write(QStringLiteral("cache/sad.gif"), PngPicture(13));
        folder.Write(QStringLiteral("cache/pic.png"), PngPicture(20));
        patched = MakeFrame();
        // Clicked links end up in a list instead of a browser.
        patched->SetLinkOpener([this](const QUrl& link) { opened.append(link); });
        fresh = MakeFrame();
        // The spy listens to the document the viewer has now. It hears the loads only as long as
        // the frame keeps that same document object.
        spy = std::make_unique<QSignalSpy>(patched->html_Viewer->document(),
                                           &QTextDocument::contentsChange);
    }

    std::unique_ptr<TFrmHtml> MakeFrame() const {
        auto frame = std::make_unique<TFrmHtml>();
        // Takes the list as it stands at this moment. A test that changes it gets the new list in
        // the next fresh frame, but has to pass it to the patched frame itself.
        frame->SetCollections(collections);
        // Both frames need the same width, or their lines would wrap differently and the layouts
        // could not be compared.
        frame->resize(500, 300);
        frame->show();
        return frame;
    }

    QString Document(const QString& message) const {
        return BuildPreviewDocument(folder.File(kPreviewTemplateFile), message, TNameValueList(),
                                    kImageServer);
    }

    // Loads html into the patched frame as the next keystroke's document and
    // into the fresh frame from nothing; true when the patched frame patched.
    bool Load(const QString& html) {
        // Forget the signals of earlier loads; the first one after this decides the result.
        spy->clear();
        // Has to be read before the load. The count includes the closing paragraph mark, hence the
        // - 1 below: with 500 characters before, a first change at 0 that removes 499 or more is a
        // full reading, and one at 120 that removes 3 is a patch. No signal at all also gives
        // false.
        const int lengthBefore = patched->html_Viewer->document()->characterCount();
        patched->LoadDocument(html);
        // A new frame, so that nothing of the previous document can carry over into the reference.
        fresh = MakeFrame();
        fresh->LoadDocument(html);
        // A full reading replaces everything from the very start.
        return !spy->isEmpty() &&
               !(spy->first().at(0).toInt() == 0 && spy->first().at(1).toInt() >= lengthBefore - 1);
    }

    // The same document; laid out the same too unless told otherwise, which
    // leaves the patched document's layout unfinished for the next patch.
    void ExpectSame(const QString& what, bool layout = true) {
        QTextDocument* a = patched->html_Viewer->document();
        QTextDocument* b = fresh->html_Viewer->document();
        // Each document gets its own dump object, so both numberings start at 0.
        const QString dumpA = DocumentDump(a).Text();
        const QString dumpB = DocumentDump(b).Text();
        // A failed ASSERT leaves this helper, not the test that called it; a loop in the caller
        // goes on with its next step.
        ASSERT_EQ(dumpA.toStdString(), dumpB.toStdString()) << what.toStdString();
        if (layout) {
            // Dumping the layout also finishes it, which is why this part can be left out.
            ASSERT_EQ(LayoutDump(a).toStdString(), LayoutDump(b).toStdString())
                << what.toStdString();
        }
    }

    QSize ImageSize(const TFrmHtml& frame, const QString& source) const {
        QTextDocument* document = frame.html_Viewer->document();
        // The pictures are loaded during layout, so without this call the resource might not be
        // there yet. If it is not a pixmap, the size comes out as 0 by 0.
        document->documentLayout()->documentSize();  // asks for every picture
        return document->resource(QTextDocument::ImageResource, QUrl(source))
            .value<QPixmap>()
            .size();
    }

    // A point of the patched view's viewport over the middle of text.
    QPoint PointOver(const QString& text) const {
        // Takes the first place where the text occurs, puts the caret behind its first character
        // and scrolls there. The view's caret and scroll position are changed by this.
        THtmlViewer* viewer = patched->html_Viewer;
        const QTextCursor found = viewer->document()->find(text);
        EXPECT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor at(viewer->document());
        at.setPosition(found.selectionStart() + 1);
        viewer->setTextCursor(at);
        viewer->ensureCursorVisible();
        // Read after the scrolling, because the rectangle is relative to the viewport. Two pixels
        // to its right lie within the second character, so the text should have at least two wide
        // ones.
        const QRect rect = viewer->cursorRect(at);
        return QPoint(rect.left() + 2, rect.center().y());
    }

    // Declared first and so destroyed last, after the frames that read their style sheets and
    // pictures from it.
    TempProgramFolder folder{true};
    ErrorRecorder errors;
    // Where smiles are looked up, in this order.
    QStringList collections{QStringLiteral("Forum")};
    QList<QUrl> opened;
    std::unique_ptr<TFrmHtml> patched;
    std::unique_ptr<TFrmHtml> fresh;
    // Declared after the frames, so it is destroyed before the document it listens to.
    std::unique_ptr<QSignalSpy> spy;
};

TEST_F(DocumentPatcherTest, EditsBetweenLineBreaksArePatchedAndGiveTheFullReading) {
    const QString start = QString::fromUtf8(
        "[b]Re: the release[/b]\r\nfirst line\r\nsecond line :)\r\n[quote]quoted[/quote]\r\n"
        "[list]\r\n[*]one\r\n[*]two\r\n[/list]\r\n[table]a[tab]b\r\n[tr]c[tab]d[/table]\r\n"
        "after the table\r\n[center]centred[/center]\r\nlast line [url=http://x.example]link[/url]"
        "\r\n[hr]tail");
    // kEither marks edits where both ways are allowed and just the resulting document matters.
    enum Expect { kPatched, kReadWhole, kEither };
    struct Edit {
        const char* find;  // the edit goes just before this text
        const char* insert;
        int remove;  // characters removed there first
        Expect expect;
    };
    // The edits build on each other, so their order counts: "xsecond" exists only once the first
    // has put in its x. The numbers of removed characters cover whole pieces, 16 for
    // "[table]x[/table]" and 12 for "first line" with its CRLF.
    const Edit edits[] = {
        {"second line", "x", 0, kPatched},                     // inside a line
        {"line :)", "\r\n", 0, kPatched},                      // a line break more
        {"xsecond", "[b]", 0, kEither},                        // bold from there on
        {"[b]xsecond", "", 3, kEither},                        // and taken away again
        {"quoted", "more ", 0, kPatched},                      // in a box
        {"two", "[*]three\r\n", 0, kPatched},                  // in a list
        {"d[/table]", "[tab]e", 0, kPatched},                  // a cell more
        {"after the table", "[table]x[/table]", 0, kPatched},  // a table more
        {"[table]x[/table]", "", 16, kPatched},                // and gone again
        {"centred", "x", 0, kPatched},                         // in a centred box
        {"link", "[i]", 0, kPatched},                          // italics to the end of a short rest
        {"Re:", "x", 0, kPatched},                             // on the first line
        {"tail", "x", 0, kPatched},                            // on the last line
        {"xtail", "[*]", 0, kEither},                          // an item outside a list
        {"[*]xtail", "", 3, kEither},                          // and gone again
        {"first line", "", 12, kPatched},                      // a line break taken away
        {"[b]xRe", "[list]", 0, kEither},                      // a list to the end
        {"<title>", "x", 0, kReadWhole},                       // outside the message
    };
    QString message = start;
    Load(Document(message));
    ExpectSame(QStringLiteral("start"));
    for (const Edit& edit : edits) {
        QString document = Document(message);
        const QString find = QString::fromUtf8(edit.find);
        // An edit that looks for a tag goes into the finished document, right behind the tag and
        // outside the message. The message stays as it was, so such an edit does not last beyond
        // its own step.
        if (find.startsWith(u'<')) {
            document.insert(document.indexOf(find) + find.size(), QString::fromUtf8(edit.insert));
        } else {
            const qsizetype at = message.indexOf(find);
            // A text that is no longer found means that an earlier edit was changed without
            // adjusting this one.
            ASSERT_GE(at, 0) << edit.find;
            // Removes first and inserts at the same place, so a pair of both acts as a
            // replacement.
            message.remove(at, edit.remove).insert(at, QString::fromUtf8(edit.insert));
            document = Document(message);
        }
        const bool wasPatched = Load(document);
        ExpectSame(QStringLiteral("before \"%1\"").arg(find));
        if (edit.expect != kEither) {
            EXPECT_EQ(wasPatched, edit.expect == kPatched) << edit.find << " + " << edit.insert;
        }
    }
    EXPECT_TRUE(errors.Errors().isEmpty());
}

// The texts are compared a block of characters at a time: a change on either
// side of a block's edge, counted from the start or from the end, is found
// where it is.
TEST_F(DocumentPatcherTest, AChangeIsFoundAtAnyDistanceFromEitherEnd) {
    // 3000 lines of four characters make 12000, so places 4096 characters from either end still
    // lie well within the text.
    QString message;
    for (int line = 0; line < 3000; ++line) {
        message += QStringLiteral("ab\r\n");
    }
    const QString html = Document(message);
    int tried = 0;
    for (const qsizetype edge : {2048, 4096}) {
        for (qsizetype off = -5; off <= 5; ++off) {
            // The same distance is tried from the front and from the back, as the unchanged head
            // and the unchanged tail are both measured.
            for (const qsizetype at : {edge + off, html.size() - edge - off}) {
                if (html[at - 1] != u'a' && html[at - 1] != u'>') {
                    continue;  // only in the text, not inside a tag
                }
                SCOPED_TRACE(at);
                // Back to the unchanged text first, so that the load below differs from it by the
                // one letter.
                Load(html);
                // Inserts into a copy; html itself must stay the same for all the places tried.
                EXPECT_TRUE(Load(QString(html).insert(at, u'Q')));
                // The layout is not compared, so the next load meets a document whose layout may
                // be unfinished.
                ExpectSame(QStringLiteral("Q at %1").arg(at), false);
                ++tried;
            }
        }
    }
    // There are 44 places to try: two edges, eleven offsets, two directions. The filter skips
    // some, and this makes sure that enough of them are left.
    EXPECT_GE(tried, 12);
}

TEST_F(DocumentPatcherTest, RandomEditsOfRandomMessagesGiveTheFullReading) {
    // Messages with a loose tag now and then, and with many.
    for (const int looseEvery : {20, 3}) {
        // A fixed seed, different for the two kinds of message, so a failing run can be repeated.
        std::mt19937 random(20240611 + looseEvery);
        // Counts the keystrokes, not the first load of a round. Eight rounds of 25 steps make 200,
        // so more than 80 of them must have been patched at the end.
        int loads = 0;
        int patches = 0;
        for (int round = 0; round < 8; ++round) {
            QString message = QString::fromStdString(RandomMessage(random, 40, looseEvery));
            Load(Document(message));
            for (int step = 0; step < 25; ++step) {
                // The upper end is included, so text can also be added behind the last character.
                const qsizetype at =
                    std::uniform_int_distribution<qsizetype>(0, message.size())(random);
                // Of 20 equal chances, 10 type a character, 5 delete, 3 insert a piece of markup
                // and 2 a whole line.
                const int kind = std::uniform_int_distribution<int>(0, 19)(random);
                if (kind < 10) {
                    // The number that chose typing also chooses the character: 0 gives x, 6 a lone
                    // CR, 7 a lone LF. Either may also land inside an existing CRLF and split it.
                    message.insert(at, QChar(u"xy z,.\r\n[]/*#&<"[kind % 16]));  // typing
                } else if (kind < 15) {
                    // Near the end fewer characters may be left than asked for; QString then
                    // removes what there is.
                    message.remove(at, std::uniform_int_distribution<int>(1, 6)(random));
                } else if (kind < 18) {
                    message.insert(
                        at, QString::fromStdString(Pick(random, kPieces, std::size(kPieces))));
                } else {
                    message.insert(at,
                                   QString::fromStdString(Pick(random, kLines, std::size(kLines))));
                }
                ++loads;
                patches += Load(Document(message)) ? 1 : 0;
                // The layout is compared at steps 4, 9, 14, 19 and 24; the patches between them
                // work on a layout nobody has finished. The message goes in as the last argument,
                // so a percent sign in it is not taken for a place to fill.
                ExpectSame(QStringLiteral("loose %1 round %2 step %3: %4")
                               .arg(looseEvery)
                               .arg(round)
                               .arg(step)
                               .arg(message),
                           step % 5 == 4);
            }
        }
        // Many keystrokes are patched; were none, this would test nothing.
        EXPECT_GT(patches, loads * 2 / 5) << patches << " of " << loads;
    }
}

// The frame takes any HTML: where the nesting model does not know what the
// reader makes of it, nothing may be patched wrongly.
TEST_F(DocumentPatcherTest, RandomEditsOfTheHtmlItselfGiveTheFullReading) {
    std::mt19937 random(77);
    // The characters that open, close and divide tags, attributes, entities and comments, and a
    // few letters that can form or spoil tag names.
    const QString marks = QStringLiteral("<>/=\"' &;!-bpatdr");
    for (int round = 0; round < 6; ++round) {
        QString html = Document(QString::fromStdString(RandomMessage(random, 30, 10)));
        Load(html);
        // Edits begin at the first place that names this class, so the document must contain it.
        // The head before it and the last 20 characters stay untouched.
        const qsizetype messageStart = html.indexOf(QStringLiteral("postbody"));
        for (int step = 0; step < 25; ++step) {
            const qsizetype at =
                std::uniform_int_distribution<qsizetype>(messageStart, html.size() - 20)(random);
            // One step in three deletes, the others insert. The damage piles up over the 25 steps
            // of a round, as html is carried from one to the next.
            if (std::uniform_int_distribution<int>(0, 2)(random) == 0) {
                html.remove(at, std::uniform_int_distribution<int>(1, 3)(random));
            } else {
                html.insert(
                    at,
                    marks[std::uniform_int_distribution<qsizetype>(0, marks.size() - 1)(random)]);
            }
            // Whether it was patched is not checked: a full reading is always allowed here, a
            // different document is not.
            Load(html);
            ExpectSame(QStringLiteral("round %1 step %2: %3").arg(round).arg(step).arg(html),
                       step % 5 == 4);
        }
    }
}

TEST_F(DocumentPatcherTest, StyleSheetsAndPicturesChangedOnDiskAreReadAgain) {
    QString message;
    for (int i = 0; i < 30; ++i) {
        message += QStringLiteral("line %1 with a smile :) in it\r\n").arg(i);
    }
    Load(Document(message));
    // Shows that a change of one character is patched while the files stay the same, so the
    // refusals below come from the changed files.
    ASSERT_TRUE(Load(Document(message + QStringLiteral("x"))));
    EXPECT_EQ(ImageSize(*patched, kImageServer + QStringLiteral("/s/smile.gif")), QSize(11, 11));

    // The style sheet.
    folder.Write(
        QStringLiteral("styles/Korvane.css"),
        folder.Read(QStringLiteral("styles/Korvane.css")) + ".postbody { color: #123456 }\n");
    EXPECT_FALSE(Load(Document(message + QStringLiteral("xy"))));
    ExpectSame(QStringLiteral("style sheet"));
    // The color proves that the new sheet was applied, and not merely that the document was read
    // again.
    const QTextCursor line = patched->html_Viewer->document()->find(QStringLiteral("line 3"));
    EXPECT_EQ(line.charFormat().foreground().color(), QColor(0x12, 0x34, 0x56));
    // The next keystroke is patched again, with the new style sheet.
    EXPECT_TRUE(Load(Document(message + QStringLiteral("xyz"))));
    // A full reading must leave the frame ready to patch again, with the new sheet as its basis.
    ExpectSame(QStringLiteral("patched after the style sheet changed"));

    // A picture.
    folder.Write(QStringLiteral("smiles/Forum/smile.gif"), PngPicture(17));
    // Again one character differs from the last document, so the rewritten picture is what forces
    // the full reading.
    EXPECT_FALSE(Load(Document(message + QStringLiteral("xy"))));
    EXPECT_EQ(ImageSize(*patched, kImageServer + QStringLiteral("/s/smile.gif")), QSize(17, 17));

    // Where pictures are looked up.
    folder.Write(QStringLiteral("smiles/Other/smile.gif"), PngPicture(19));
    // The new collection comes first and holds a smile of the same name, so its 19 pixels must win
    // over the 17 of the other.
    collections = QStringList{QStringLiteral("Other"), QStringLiteral("Forum")};
    // The patched frame has to be told; the fresh one picks the list up when Load builds it.
    patched->SetCollections(collections);
    EXPECT_FALSE(Load(Document(message + QStringLiteral("x"))));
    EXPECT_EQ(ImageSize(*patched, kImageServer + QStringLiteral("/s/smile.gif")), QSize(19, 19));
    ExpectSame(QStringLiteral("collections"));
    EXPECT_TRUE(errors.Errors().isEmpty());
}

TEST_F(DocumentPatcherTest, AStyleSheetLookingBeyondTheElementIsNeverPatched) {
    // Replaces the whole sheet. The rule colors a b element by what stands before it, so an edit
    // elsewhere can change the look of text that was not touched.
    folder.Write(QStringLiteral("styles/Korvane.css"), "br + b { color: #ff0000 }\n");
    const QString message = QStringLiteral("one\r\ntwo\r\n[b]three[/b]\r\nfour\r\n");
    Load(Document(message));
    EXPECT_FALSE(Load(Document(QStringLiteral("x") + message)));
    // Tried twice, as the refusal must hold for each load while the sheet is in force, not just
    // for the first.
    EXPECT_FALSE(Load(Document(QStringLiteral("xy") + message)));
    ExpectSame(QStringLiteral("sibling rule"));
}

TEST_F(DocumentPatcherTest, ThePositionIsKeptAndClampedAcrossPatches) {
    QString message;
    for (int i = 0; i < 200; ++i) {
        message += QStringLiteral("line %1\r\n").arg(i);
    }
    // The main window's refresh: read the position, load, set it back.
    const auto refresh = [this](const QString& text) {
        // The position has to be read before the load, which may move the view.
        const int position = patched->VerticalScrollPosition();
        const bool wasPatched = Load(Document(text));
        patched->SetVerticalScrollPosition(position);
        return wasPatched;
    };
    refresh(message);
    patched->SetVerticalScrollPosition(1500);
    // Also makes sure that the document is tall enough for this position; otherwise the checks
    // below would prove nothing.
    ASSERT_EQ(patched->VerticalScrollPosition(), 1500);

    message.insert(message.indexOf(QStringLiteral("line 100")), u'x');
    EXPECT_TRUE(refresh(message));
    EXPECT_EQ(patched->VerticalScrollPosition(), 1500);

    // Most lines gone: the view shows the end.
    message.remove(
        message.indexOf(QStringLiteral("line 20\r")),
        message.indexOf(QStringLiteral("line 199")) - message.indexOf(QStringLiteral("line 20\r")));
    refresh(message);
    THtmlViewer* viewer = patched->html_Viewer;
    // The lowest position at which the view is still filled: document height less viewport height,
    // and not below 0.
    const int bottom = qMax(0, int(viewer->document()->documentLayout()->documentSize().height()) -
                                   viewer->viewport()->height());
    // With the next check this shows that clamping was needed: the text still overflows the view,
    // but no longer reaches the old position.
    EXPECT_GT(bottom, 0);
    EXPECT_LT(bottom, 1500);
    EXPECT_EQ(patched->VerticalScrollPosition(), bottom);
    ExpectSame(QStringLiteral("shorter"));
}

TEST_F(DocumentPatcherTest, LinksAndTitlesInPatchedTextWork) {
    QString body;
    for (int i = 0; i < 20; ++i) {
        body += QStringLiteral("line %1<br>").arg(i);
    }
    // A bare page without the preview template, since the frame takes other HTML as well.
    const QString page = QStringLiteral("<html><body><div>%1</div></body></html>");
    Load(page.arg(body));
    body.insert(body.indexOf(QStringLiteral("line 5")),
                QStringLiteral("<a href=\"http://new.example/x\">WWWW</a> and "
                               "<span title=\"The title\">MMMM</span><br>"));
    // An ASSERT, because the rest is about text that came in through a patch; after a full reading
    // it would not test that.
    ASSERT_TRUE(Load(page.arg(body)));
    ExpectSame(QStringLiteral("link"));

    // Scrolls the link into view, so the events must be made after it and use this point.
    const QPoint overLink = PointOver(QStringLiteral("WWWW"));
    QMouseEvent move(QEvent::MouseMove, overLink,
                     patched->html_Viewer->viewport()->mapToGlobal(overLink), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // Delivered at once, without the event queue, so the tool tip can be read on the next line.
    QApplication::sendEvent(patched->html_Viewer->viewport(), &move);
    EXPECT_EQ(patched->html_Viewer->toolTip(), QStringLiteral("http://new.example/x"));
    QTest::mouseClick(patched->html_Viewer->viewport(), Qt::LeftButton, {}, overLink);
    // Stops the test if nothing was opened, as at(0) on an empty list would abort the whole
    // program.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0), QUrl(QStringLiteral("http://new.example/x")));
    EXPECT_EQ(patched->html_Viewer->TitleAt(PointOver(QStringLiteral("MMMM"))),
              QStringLiteral("The title"));
}
