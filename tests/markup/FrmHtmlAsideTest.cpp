#include <gtest/gtest.h>
#include <memory>

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "markup/AsideReader.h"
#include "markup/Frm_Html.h"
#include "markup/HtmlResources.h"
#include "markup/MissingPicture.h"
#include "markup/PreviewResources.h"
#include "tests/support/TestSupport.h"

namespace {

// A page with what a preview holds: linked and imported style sheets,
// pictures, a table, and lines enough to be read aside; tail ends it. A page
// that imports style sheets is never patched.
QString Page(const QString& tail, int paragraphs = 300, bool imports = true) {
    QString html =
        QStringLiteral(
            "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"Korvane.css\">%1"
            "</head><body>"
            "<p class=lgf>styled <img src=\"http://img.example/s/smile.gif\"> <img "
            "src=\"none.gif\"></p><table border=1><tr><td>cell</td><td class=box>box</td></tr>"
            "</table><p class=out>outside</p>")
            .arg(imports ? QStringLiteral("<style>@import \"extra.css\"; @import "
                                          "\"../outside.css\";</style>")
                         : QString());
    html += QStringLiteral("<div>");
    for (int i = 0; i < paragraphs; ++i) {
        html += QStringLiteral("Line %1 of the message, <b>bold</b> and plain.<br>").arg(i);
    }
    return html + tail + QStringLiteral("</div></body></html>");
}

// The page with another title: a change in the head, which no patch covers,
// so the page is read whole again.
QString Retitled(const QString& page, const QString& title) {
    return QString(page).replace(QStringLiteral("<html><head>"),
                                 QStringLiteral("<html><head><title>%1</title>").arg(title));
}

QSize PictureSize(const QVariant& resource) {
    return resource.canConvert<QImage>() && resource.userType() == QMetaType::QImage
               ? resource.value<QImage>().size()
               : resource.value<QPixmap>().size();
}

class FrmHtmlAsideTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write(QStringLiteral("styles/Korvane.css"), ".lgf { color: #123456 }");
        folder.Write(QStringLiteral("styles/extra.css"), ".box { color: #654321 }");
        folder.Write(QStringLiteral("outside.css"), ".out { color: #ff0000 }");
        folder.Write(QStringLiteral("smiles/Forum/smile.gif"), PngPicture(11));
        QDir::setCurrent(workingFolder.path());  // what Qt would read on its own
        QFile stray(workingFolder.filePath(QStringLiteral("none.gif")));
        stray.open(QIODevice::WriteOnly);
        stray.write(PngPicture(15));
        stray.close();
        aside = MakeFrame();
        aside->SetReadAsideFrom(kAsideFrom);
        atOnce = MakeFrame();
    }
    void TearDown() override { QDir::setCurrent(previousFolder); }

    std::unique_ptr<TFrmHtml> MakeFrame() const {
        auto frame = std::make_unique<TFrmHtml>();
        frame->SetCollections({QStringLiteral("Forum")});
        frame->resize(400, 300);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        return frame;
    }

    static QTextDocument* Doc(const std::unique_ptr<TFrmHtml>& frame) {
        return frame->html_Viewer->document();
    }

    // What the two frames' documents hold, compared part by part.
    void ExpectSameDocuments() const {
        QTextDocument* read = Doc(aside);
        QTextDocument* set = Doc(atOnce);
        ASSERT_NE(read, set);
        EXPECT_EQ(read->blockCount(), set->blockCount());
        EXPECT_EQ(read->toPlainText(), set->toPlainText());
        EXPECT_EQ(read->toHtml(), set->toHtml());
        EXPECT_EQ(read->defaultFont(), set->defaultFont());
        // Laid out at the same width: the same height, whatever was laid out
        // on the reader's thread.
        EXPECT_EQ(read->documentLayout()->documentSize(), set->documentLayout()->documentSize());
        for (const char* source : {"http://img.example/s/smile.gif", "none.gif"}) {
            const QUrl url(QString::fromUtf8(source));
            EXPECT_EQ(PictureSize(read->resource(QTextDocument::ImageResource, url)),
                      PictureSize(set->resource(QTextDocument::ImageResource, url)))
                << source;
        }
    }

    static constexpr qsizetype kAsideFrom = 10000;
    TempProgramFolder folder;
    ErrorRecorder errors;
    QString previousFolder = QDir::currentPath();
    QTemporaryDir workingFolder;
    std::unique_ptr<TFrmHtml> aside;
    std::unique_ptr<TFrmHtml> atOnce;
};

}  // namespace

// The document read on the reader's thread is the one a read on the window's
// thread gives: text, blocks, formats from the style sheets, pictures; and
// the next small change is patched into it like into any other.
TEST_F(FrmHtmlAsideTest, ADocumentReadAsideIsTheOneReadAtOnce) {
    const QString first = Page(QStringLiteral("first end"), 300, false);
    ASSERT_GE(first.size(), kAsideFrom);
    aside->LoadDocument(first);
    EXPECT_TRUE(aside->ReadingAside());
    aside->FlushReadAside();
    EXPECT_FALSE(aside->ReadingAside());
    atOnce->LoadDocument(first);
    ExpectSameDocuments();
    EXPECT_EQ(PictureSize(Doc(aside)->resource(QTextDocument::ImageResource,
                                               QUrl(QStringLiteral("none.gif")))),
              kMissingPictureSize);

    QPointer<QTextDocument> readDocument = Doc(aside);
    const QString second = Page(QStringLiteral("second end"), 300, false);
    aside->LoadDocument(second);
    EXPECT_FALSE(aside->ReadingAside());  // patched in place
    EXPECT_EQ(Doc(aside), readDocument.data());
    atOnce->LoadDocument(second);
    ExpectSameDocuments();

    // A document that must be read whole again replaces it, which goes.
    aside->LoadDocument(Retitled(Page(QStringLiteral("third end")), QStringLiteral("t")));
    aside->FlushReadAside();
    EXPECT_TRUE(readDocument.isNull());
    EXPECT_FALSE(Doc(aside)->find(QStringLiteral("third end")).isNull());
    EXPECT_TRUE(errors.Errors().isEmpty()) << errors.Errors().join(u'\n').toStdString();
}

// Whichever document is ready first, the view never goes back to an older
// one than it was last given.
TEST_F(FrmHtmlAsideTest, AnOlderDocumentNeverReplacesANewerOne) {
    aside->LoadDocument(Page(QStringLiteral("older end")));
    aside->LoadDocument(QStringLiteral("<p>short and newer</p>"));  // read at once
    aside->FlushReadAside();
    EXPECT_EQ(Doc(aside)->toPlainText(), QStringLiteral("short and newer"));

    aside->LoadDocument(Retitled(Page(QStringLiteral("second end")), QStringLiteral("2")));
    const QString third = Retitled(Page(QStringLiteral("third end")), QStringLiteral("3"));
    aside->LoadDocument(third);
    aside->FlushReadAside();
    EXPECT_TRUE(Doc(aside)->find(QStringLiteral("second end")).isNull());
    EXPECT_FALSE(Doc(aside)->find(QStringLiteral("third end")).isNull());
    EXPECT_EQ(aside->Document(), third);
}

// The reader's thread reads resources with the window's rules: only from the
// styles folder, the collections and the image cache, up to their limits,
// and nothing from the working folder.
TEST_F(FrmHtmlAsideTest, ResourcesReadAsideKeepToTheirFoldersAndLimits) {
    const QByteArray picture = PngPicture(11);
    folder.Write(QStringLiteral("cache/over.png"),
                 picture + QByteArray(kPictureLimit - picture.size() + 1, '\0'));
    TServedResources served;
    const TPreviewResources resources(ProgramFolder(), {QStringLiteral("Forum")});
    struct Case {
        const char* source;
        QSize expected;
    };
    const Case pictures[] = {
        {"http://img.example/s/smile.gif", QSize(11, 11)},
        {"none.gif", kMissingPictureSize},        // only in the working folder
        {"../outside.css", kMissingPictureSize},  // not a picture, and outside
        {"over.png", kMissingPictureSize},        // over the limit
        {"smiles/Forum/smile.gif", QSize(11, 11)},
    };
    for (const Case& c : pictures) {
        const QVariant image =
            resources.Read(QTextDocument::ImageResource, QString::fromUtf8(c.source), served);
        EXPECT_EQ(image.userType(), QMetaType::QImage) << c.source;
        EXPECT_EQ(image.value<QImage>().size(), c.expected) << c.source;
    }
    EXPECT_EQ(
        resources.Read(QTextDocument::StyleSheetResource, QStringLiteral("../outside.css"), served),
        QVariant(QString()));
    EXPECT_EQ(
        resources.Read(QTextDocument::StyleSheetResource, QStringLiteral("Korvane.css"), served),
        QVariant(QStringLiteral(".lgf { color: #123456 }")));
    EXPECT_TRUE(served.stylesLocal);
    EXPECT_EQ(served.stamps.size(), 7);

    // And in a document read aside, the style sheet from outside styles nothing.
    aside->LoadDocument(Page(QStringLiteral("end")));
    aside->FlushReadAside();
    const QTextCursor outside = Doc(aside)->find(QStringLiteral("outside"));
    ASSERT_FALSE(outside.isNull());
    QTextCursor at(Doc(aside));
    at.setPosition(outside.selectionStart() + 1);
    EXPECT_NE(at.charFormat().foreground().color(), QColor(0xff, 0, 0));
    const QTextCursor styled = Doc(aside)->find(QStringLiteral("styled"));
    at.setPosition(styled.selectionStart() + 1);
    EXPECT_EQ(at.charFormat().foreground().color(), QColor(0x12, 0x34, 0x56));
}

// The view's scroll position stays where it was when it takes the document.
TEST_F(FrmHtmlAsideTest, TheScrollPositionIsKeptWhenTheDocumentIsTaken) {
    aside->LoadDocument(Page(QStringLiteral("first end")));
    aside->FlushReadAside();
    aside->SetVerticalScrollPosition(500);
    ASSERT_EQ(aside->VerticalScrollPosition(), 500);
    aside->LoadDocument(Retitled(Page(QStringLiteral("second end"), 310), QStringLiteral("t")));
    EXPECT_TRUE(aside->ReadingAside());
    aside->FlushReadAside();
    EXPECT_FALSE(Doc(aside)->find(QStringLiteral("Line 305")).isNull());
    EXPECT_EQ(aside->VerticalScrollPosition(), 500);
}

// While the view still lays out a long document, a change is read aside
// again rather than patched: a patch would lay out everything before it at
// once, on the window's thread.
TEST_F(FrmHtmlAsideTest, AChangeWhileTheViewLaysOutIsReadAsideAgain) {
    // Blocks enough before the message that Qt lays them out in stretches.
    QString blocks;
    for (int i = 0; i < 20000; ++i) {
        blocks += QStringLiteral("<p>block %1</p>").arg(i);
    }
    const auto page = [&](const QString& tail) {
        return Page(tail, 300, false).replace(QStringLiteral("<div>"), blocks + "<div>");
    };
    aside->LoadDocument(page(QStringLiteral("first end")));
    aside->FlushReadAside();
    ASSERT_TRUE(aside->LayingOut());
    aside->LoadDocument(page(QStringLiteral("second end")));
    EXPECT_TRUE(aside->ReadingAside());
    aside->FlushReadAside();
    EXPECT_FALSE(Doc(aside)->find(QStringLiteral("second end")).isNull());
    EXPECT_TRUE(Doc(aside)->find(QStringLiteral("first end")).isNull());
}

// Below the length from which every document is read aside, a change that a
// patch would bring in only by reading a long stretch again (a tag opened
// that runs to the end) is read aside; a short change is still patched.
TEST_F(FrmHtmlAsideTest, AChangeThatWouldReadALongStretchAgainIsReadAside) {
    const auto changes = MakeFrame();
    changes->SetReadChangesAsideFrom(kAsideFrom);
    const auto show = [&](const QString& page) {
        changes->LoadDocument(page);
        const bool readAside = changes->ReadingAside();
        changes->FlushReadAside();
        atOnce->LoadDocument(page);
        return readAside;
    };
    const QString first = Page(QStringLiteral("end"), 400, false);
    ASSERT_GE(first.size(), kAsideFrom + TFrmHtml::kLongestPatch);
    EXPECT_TRUE(show(first));  // nothing to patch yet
    QPointer<QTextDocument> readDocument = Doc(changes);

    QString shortChange = first;
    shortChange.replace(QStringLiteral("Line 20 "), QStringLiteral("Line twenty "));
    EXPECT_FALSE(show(shortChange));
    EXPECT_EQ(Doc(changes), readDocument.data());

    QString opened = shortChange;
    opened.replace(QStringLiteral("Line 20 "), QStringLiteral("<i>Line 20 "));
    opened.replace(QStringLiteral("Line twenty "), QStringLiteral("<i>Line twenty "));
    EXPECT_TRUE(show(opened));
    EXPECT_TRUE(readDocument.isNull());
    QTextCursor at = Doc(changes)->find(QStringLiteral("Line 399"));
    ASSERT_FALSE(at.isNull());
    EXPECT_TRUE(at.charFormat().fontItalic());

    EXPECT_EQ(Doc(changes)->toHtml(), Doc(atOnce)->toHtml());
    EXPECT_EQ(Doc(changes)->documentLayout()->documentSize(),
              Doc(atOnce)->documentLayout()->documentSize());
    EXPECT_TRUE(errors.Errors().isEmpty()) << errors.Errors().join(u'\n').toStdString();
}

// A long page zoomed is read aside at the new zoom; a change meanwhile is not
// patched into the page at the old zoom but read aside too, and the page
// taken is the one a page read at once at that zoom is.
TEST_F(FrmHtmlAsideTest, ALongPageZoomedIsReadAsideAtTheNewZoom) {
    const auto zoomed = MakeFrame();
    zoomed->SetReadChangesAsideFrom(kAsideFrom);
    const QString first = Page(QStringLiteral("first end"), 300, false);
    zoomed->LoadDocument(first);
    zoomed->FlushReadAside();
    QPointer<QTextDocument> before = Doc(zoomed);

    zoomed->SetZoom(150);
    EXPECT_TRUE(zoomed->ReadingAside());
    EXPECT_EQ(Doc(zoomed), before.data());
    const QString second = Page(QStringLiteral("second end"), 300, false);
    zoomed->LoadDocument(second);
    EXPECT_TRUE(zoomed->ReadingAside());
    zoomed->FlushReadAside();
    EXPECT_TRUE(before.isNull());

    atOnce->SetZoom(150);
    atOnce->LoadDocument(second);
    EXPECT_EQ(Doc(zoomed)->toHtml(), Doc(atOnce)->toHtml());
    const QUrl smile(QStringLiteral("http://img.example/s/smile.gif"));
    EXPECT_EQ(PictureSize(Doc(zoomed)->resource(QTextDocument::ImageResource, smile)),
              QSize(17, 17));
    EXPECT_EQ(Doc(zoomed)->documentLayout()->documentSize(),
              Doc(atOnce)->documentLayout()->documentSize());

    // Past the read, small changes are patched again.
    zoomed->LoadDocument(Page(QStringLiteral("third end"), 300, false));
    EXPECT_FALSE(zoomed->ReadingAside());
    EXPECT_FALSE(Doc(zoomed)->find(QStringLiteral("third end")).isNull());
}
