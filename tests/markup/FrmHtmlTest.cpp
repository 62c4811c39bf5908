#include <gtest/gtest.h>
#include <memory>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>

#include "markup/Frm_Html.h"
#include "markup/HtmlResources.h"
#include "markup/MissingPicture.h"
#include "tests/support/TestSupport.h"

namespace {

// Runs the test body with another working folder, holding files that Qt would
// read by itself were the frame to let it.
class ScopedWorkingFolder {
public:
    ScopedWorkingFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~ScopedWorkingFolder() { QDir::setCurrent(previous_); }
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(dir_.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

private:
    QTemporaryDir dir_;
    QString previous_;
};

QString Paragraphs(int count, const QString& tail = QString()) {
    QString html = QStringLiteral("<html><body>");
    for (int i = 0; i < count; ++i) {
        html +=
            QStringLiteral("<p>Paragraph %1 of the message, with a few words in it.</p>").arg(i);
    }
    return html + tail + QStringLiteral("</body></html>");
}

}  // namespace

class FrmHtmlTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = std::make_unique<TFrmHtml>();
        frame->SetLinkOpener([this](const QUrl& link) { opened.append(link); });
        frame->SetPointerSource([this] { return pointer; });
        frame->resize(400, 300);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        viewer = frame->html_Viewer;
        viewport = viewer->viewport();
        hintWindow = frame->findChild<QLabel*>(QStringLiteral("TitleHintWindow"));
        ASSERT_NE(hintWindow, nullptr);
    }

    QTextDocument* Document() const { return viewer->document(); }

    // A point of the viewport over the second character of the first
    // occurrence of text.
    QPoint PointOver(const QString& text) const {
        const QTextCursor found = Document()->find(text);
        EXPECT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor at(Document());
        at.setPosition(found.selectionStart() + 1);
        const QRect rect = viewer->cursorRect(at);
        return QPoint(rect.left() + 2, rect.center().y());
    }

    QTextCharFormat FormatOf(const QString& text) const {
        for (QTextBlock block = Document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().text().contains(text)) {
                    return it.fragment().charFormat();
                }
            }
        }
        ADD_FAILURE() << "no fragment holds " << text.toStdString();
        return {};
    }

    QSize ImageSize(const QString& source) const {
        return Document()
            ->resource(QTextDocument::ImageResource, QUrl(source))
            .value<QPixmap>()
            .size();
    }

    // A move of the pointer, with no button down, as the window system reports
    // it. (QTest's own moves are dropped when the pointer seems not to move,
    // which depends on what the tests before did.)
    void MoveTo(const QPoint& viewportPos) {
        QMouseEvent move(QEvent::MouseMove, viewportPos, viewport->mapToGlobal(viewportPos),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }

    int DocumentBottomPosition() const {
        return qMax(
            0, Document()->documentLayout()->documentSize().toSize().height() - viewport->height());
    }

    TempProgramFolder folder;  // before the frame, which takes its folder at creation
    ErrorRecorder errors;
    std::unique_ptr<TFrmHtml> frame;
    THtmlViewer* viewer = nullptr;
    QWidget* viewport = nullptr;
    QLabel* hintWindow = nullptr;
    QList<QUrl> opened;
    QPoint pointer;
};

TEST_F(FrmHtmlTest, TheViewerShowsButDoesNotNavigateOrSelect) {
    EXPECT_EQ(viewer->objectName(), QStringLiteral("html_Viewer"));
    EXPECT_FALSE(viewer->openLinks());
    EXPECT_FALSE(viewer->openExternalLinks());
    EXPECT_EQ(viewer->font().family(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(frame->tmr_Hint->interval(), 200);
    EXPECT_FALSE(frame->tmr_Hint->isActive());

    frame->LoadDocument(QStringLiteral("<p>Some words that a drag of the mouse crosses.</p>"));
    const QPoint from = PointOver(QStringLiteral("Some"));
    const QPoint to = PointOver(QStringLiteral("crosses"));
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QMouseEvent drag(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &drag);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    EXPECT_FALSE(viewer->textCursor().hasSelection());

    // Nor from the keyboard.
    viewer->setFocus();
    for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::SelectAll)) {
        QTest::keySequence(viewer, keys);
        EXPECT_FALSE(viewer->textCursor().hasSelection()) << keys.toString().toStdString();
    }
    QTest::keyClick(viewer, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_FALSE(viewer->textCursor().hasSelection());
}

TEST_F(FrmHtmlTest, AFrameGivenAParentWithoutLayoutFillsIt) {
    QWidget parent;
    parent.resize(300, 200);
    auto* child = new TFrmHtml(&parent);
    EXPECT_EQ(child->geometry(), parent.rect());
    parent.show();
    parent.resize(500, 250);
    EXPECT_EQ(child->geometry(), QRect(0, 0, 500, 250));
}

TEST_F(FrmHtmlTest, ImagesComeFromCollectionsCacheOrProgramFolderAndNeverFromElsewhere) {
    folder.Write(QStringLiteral("smiles/Forum/smile.gif"), PngPicture(11));
    folder.Write(QStringLiteral("smiles/Extra/smile.gif"), PngPicture(12));
    folder.Write(QStringLiteral("cache/sad.gif"), PngPicture(13));
    folder.Write(QStringLiteral("smiles/Extra/x.gif"), PngPicture(14));
    folder.Write(QStringLiteral("cache/q.gif"), PngPicture(19));
    folder.Write(QStringLiteral("cache/broken.gif"), "not a picture");
    // What Qt would find in the working folder on its own.
    ScopedWorkingFolder workingFolder;
    workingFolder.Write(QStringLiteral("none.gif"), PngPicture(15));
    workingFolder.Write(QStringLiteral("x.gif"), PngPicture(15));
    frame->SetCollections({QStringLiteral("Forum"), QStringLiteral("Extra")});

    frame->LoadDocument(QStringLiteral(
        "<p><img src=\"http://img.example/s/smile.gif\"> <img src=\"smile.gif\">"
        " <img src=\"smiles\\Extra\\x.gif\"> <img src=\"http://img.example/s/sad.gif\">"
        " <img src=\"none.gif\"> <img src=\"http://img.example/s/q.gif?v=2\">"
        " <img src=\"http://img.example/s/x.gif\"> <img src=\"cache/broken.gif\"></p>"));
    Document()->documentLayout()->documentSize();

    const QSize none = kMissingPictureSize;  // the mark a missing picture leaves
    struct Case {
        const char* source;
        QSize expected;
    };
    const Case cases[] = {
        {"http://img.example/s/smile.gif", QSize(11, 11)},  // first collection in the list
        {"smile.gif", QSize(11, 11)},                       // a bare name alike
        {"smiles\\Extra\\x.gif", QSize(14, 14)},  // the panel's own name, beside the program
        {"http://img.example/s/sad.gif", QSize(13, 13)},  // the cache
        {"none.gif", none},                               // nowhere: not the working folder's
        {"http://img.example/s/q.gif?v=2", none},         // the query part stays in the name
        {"http://img.example/s/x.gif", QSize(14, 14)},    // by name from the second collection
        {"cache/broken.gif", none},                       // a file that is no picture
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImageSize(QString::fromUtf8(c.source)), c.expected) << c.source;
    }

    frame->SetCollections({QStringLiteral("Extra"), QStringLiteral("Forum")});
    frame->LoadDocument(QStringLiteral("<p><img src=\"http://img.example/s/smile.gif\"></p>"));
    EXPECT_EQ(ImageSize(QStringLiteral("http://img.example/s/smile.gif")), QSize(12, 12));
    EXPECT_TRUE(errors.Errors().isEmpty()) << errors.Errors().join(u'\n').toStdString();
}

// A picture that cannot be shown leaves a mark a reader sees, where a
// browser shows its own, and at the page's zoom.
TEST_F(FrmHtmlTest, AMissingPictureIsDrawnAsAVisibleMark) {
    frame->LoadDocument(
        QStringLiteral("<body bgcolor=white><p>x<img src=\"http://pictures.example/photo.jpg\">"
                       "</p></body>"));
    Document()->documentLayout()->documentSize();
    const QPixmap mark = Document()
                             ->resource(QTextDocument::ImageResource,
                                        QUrl(QStringLiteral("http://pictures.example/photo.jpg")))
                             .value<QPixmap>();
    ASSERT_EQ(mark.size(), kMissingPictureSize);
    const QImage shown = viewport->grab().toImage();
    int marked = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            // Neither the white page nor the black letter x.
            if (c != Qt::white && (c.red() != c.green() || c.green() != c.blue())) {
                ++marked;
            }
        }
    }
    EXPECT_GT(marked, kMissingPictureSize.width() * kMissingPictureSize.height() / 4);

    frame->SetZoom(200);
    Document()->documentLayout()->documentSize();
    EXPECT_EQ(ImageSize(QStringLiteral("http://pictures.example/photo.jpg")),
              kMissingPictureSize * 2);
}

// The page is the forum's: a dark palette of the program's theme neither
// darkens it nor lightens what the reader draws in the palette's colours
// (bullets, rules, text without a colour of its own).
TEST_F(FrmHtmlTest, ADarkThemeLeavesThePagesColoursAlone) {
    const QPalette before = QApplication::palette();
    QPalette dark(Qt::white, QColor(0x20, 0x20, 0x20));  // light text on a dark window
    dark.setColor(QPalette::Base, Qt::black);
    dark.setColor(QPalette::Text, Qt::white);
    QApplication::setPalette(dark);
    TFrmHtml themed;
    themed.resize(300, 120);
    themed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&themed));
    themed.LoadDocument(
        QStringLiteral("<body bgcolor=white><ul><li>item</li></ul><hr width=100% size=1></body>"));
    QCoreApplication::processEvents();
    const QImage shown = themed.html_Viewer->viewport()->grab().toImage();
    QApplication::setPalette(before);

    EXPECT_EQ(themed.html_Viewer->viewport()->palette().color(QPalette::Base), Qt::white);
    QTextDocument* document = themed.html_Viewer->document();
    QTextCursor item = document->find(QStringLiteral("item"));
    ASSERT_FALSE(item.isNull());
    item.setPosition(item.selectionStart());
    const QRect text = themed.html_Viewer->cursorRect(item);
    const auto darkIn = [&](const QRect& area) {
        int found = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                found += qGray(shown.pixel(x, y)) < 160 ? 1 : 0;
            }
        }
        return found;
    };
    // The bullet, left of the item's text; the item's letters; the rule
    // across the page under them.
    EXPECT_GT(darkIn(QRect(0, text.top(), text.left(), text.height())), 4);
    EXPECT_GT(darkIn(QRect(text.left(), text.top(), 40, text.height())), 20);
    EXPECT_GT(
        darkIn(QRect(0, text.bottom() + 1, shown.width(), shown.height() - text.bottom() - 1)),
        shown.width() / 2);
}

TEST_F(FrmHtmlTest, StyleSheetsComeFromTheStylesFolderAndAMissingOneIsIgnoredSilently) {
    folder.Write(QStringLiteral("styles/Korvane.css"), ".lgf { color: #123456 }");
    folder.Write(QStringLiteral("styles/sub/Extra.css"), ".box { color: #654321 }");
    ScopedWorkingFolder workingFolder;
    workingFolder.Write(QStringLiteral("Missing.css"), ".gone { color: #ff0000 }");

    const QString head = QStringLiteral(
        "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"Korvane.css\">"
        "<link rel=\"stylesheet\" type=\"text/css\" href=\"Missing.css\">"
        "<link rel=\"stylesheet\" type=\"text/css\" href=\"sub/Extra.css\"></head>");
    frame->LoadDocument(head + QStringLiteral("<body><p class=lgf>first</p><p class=box>second</p>"
                                              "<p class=gone>third</p></body></html>"));
    EXPECT_EQ(FormatOf(QStringLiteral("first")).foreground().color(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(FormatOf(QStringLiteral("second")).foreground().color(), QColor(0x65, 0x43, 0x21));
    EXPECT_NE(FormatOf(QStringLiteral("third")).foreground().color(), QColor(0xff, 0, 0));
    EXPECT_TRUE(errors.Errors().isEmpty()) << errors.Errors().join(u'\n').toStdString();

    // A style sheet changed on disk is read again at the next load.
    folder.Write(QStringLiteral("styles/Korvane.css"), ".lgf { color: #abcdef }  ");
    frame->LoadDocument(head + QStringLiteral("<body><p class=lgf>first again</p></body></html>"));
    EXPECT_EQ(FormatOf(QStringLiteral("first again")).foreground().color(),
              QColor(0xab, 0xcd, 0xef));
}

// A message in moderation mode can write any markup: a style sheet it
// imports is read only from the styles folder, like a linked one.
TEST_F(FrmHtmlTest, AStyleSheetImportedFromOutsideTheStylesFolderIsIgnored) {
    folder.Write(QStringLiteral("styles/inside.css"), ".in { color: #00ff00 }");
    folder.Write(QStringLiteral("outside.css"), ".out { color: #ff0000 }");
    frame->LoadDocument(QStringLiteral(
        "<html><head><style>@import \"inside.css\"; @import \"../outside.css\";</style></head>"
        "<body><p class=in>inside</p><p class=out>outside</p></body></html>"));
    EXPECT_EQ(FormatOf(QStringLiteral("inside")).foreground().color(), QColor(0, 0xff, 0));
    EXPECT_NE(FormatOf(QStringLiteral("outside")).foreground().color(), QColor(0xff, 0, 0));
}

// A message may name the file a style sheet came from as a picture: that is
// no picture, and shows as a missing one rather than as the text read for the
// style sheet.
TEST_F(FrmHtmlTest, APictureNamingAStyleSheetsFileShowsAsAMissingPicture) {
    folder.Write(QStringLiteral("styles/Korvane.css"), ".lgf { color: #123456 }");
    frame->LoadDocument(QStringLiteral(
        "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"Korvane.css\"></head>"
        "<body><p class=lgf>styled <img src=\"styles/Korvane.css\"></p></body></html>"));
    Document()->documentLayout()->documentSize();
    EXPECT_EQ(FormatOf(QStringLiteral("styled")).foreground().color(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(ImageSize(QStringLiteral("styles/Korvane.css")), kMissingPictureSize);
}

// A picture or style sheet of up to its limit shows; one byte more and the
// file is not read at all (a huge file named in a message would otherwise
// take seconds and gigabytes at every full reading).
TEST_F(FrmHtmlTest, PicturesAndStyleSheetsAreReadOnlyUpToTheirLimits) {
    // Bytes after a picture's end, or blanks after a style sheet's rules,
    // change nothing of what they show.
    const QByteArray picture = PngPicture(11);
    folder.Write(QStringLiteral("cache/at.png"),
                 picture + QByteArray(kPictureLimit - picture.size(), '\0'));
    folder.Write(QStringLiteral("cache/over.png"),
                 picture + QByteArray(kPictureLimit - picture.size() + 1, '\0'));
    const QByteArray at = ".at { color: #123456 }";
    const QByteArray over = ".over { color: #654321 }";
    folder.Write(QStringLiteral("styles/at.css"),
                 at + QByteArray(kStyleSheetLimit - at.size(), ' '));
    folder.Write(QStringLiteral("styles/over.css"),
                 over + QByteArray(kStyleSheetLimit - over.size() + 1, ' '));

    frame->LoadDocument(
        QStringLiteral("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"at.css\">"
                       "<link rel=\"stylesheet\" type=\"text/css\" href=\"over.css\"></head>"
                       "<body><p class=at>first</p><p class=over>second</p>"
                       "<p><img src=\"at.png\"> <img src=\"over.png\"></p></body></html>"));
    Document()->documentLayout()->documentSize();
    EXPECT_EQ(ImageSize(QStringLiteral("at.png")), QSize(11, 11));
    EXPECT_EQ(ImageSize(QStringLiteral("over.png")), kMissingPictureSize);
    EXPECT_EQ(FormatOf(QStringLiteral("first")).foreground().color(), QColor(0x12, 0x34, 0x56));
    EXPECT_NE(FormatOf(QStringLiteral("second")).foreground().color(), QColor(0x65, 0x43, 0x21));
}

TEST_F(FrmHtmlTest, TheLinkUnderThePointerIsTheTooltipAndTitlesAreNot) {
    frame->LoadDocument(
        QStringLiteral("<p><a href=\"http://forum.example/topic?id=5\">WWWW link</a> plain words"
                       " <span title=\"A title\">MMMM</span></p>"));

    // The text edit would put up the title as a tooltip; only the title hint
    // may show it.
    const QPoint overTitle = PointOver(QStringLiteral("MMMM"));
    MoveTo(overTitle);
    QHelpEvent onTitle(QEvent::ToolTip, overTitle, viewport->mapToGlobal(overTitle));
    QApplication::sendEvent(viewport, &onTitle);
    EXPECT_FALSE(QToolTip::isVisible());
    EXPECT_NE(QToolTip::text(), QStringLiteral("A title"));

    const QPoint overLink = PointOver(QStringLiteral("WWWW"));
    MoveTo(overLink);
    EXPECT_EQ(viewer->toolTip(), QStringLiteral("http://forum.example/topic?id=5"));
    QHelpEvent onLink(QEvent::ToolTip, overLink, viewport->mapToGlobal(overLink));
    QApplication::sendEvent(viewport, &onLink);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("http://forum.example/topic?id=5"));

    MoveTo(PointOver(QStringLiteral("plain")));
    EXPECT_EQ(viewer->toolTip(), QString());

    // As the page writes it, not as Qt would normalise it.
    frame->LoadDocument(
        QStringLiteral("<p><a href=\"HTTP://Forum.Example/%7Euser/A%20B?q=%7e\">WWWW link</a> plain"
                       " words <span title=\"A title\">MMMM</span></p>"));
    MoveTo(PointOver(QStringLiteral("WWWW")));
    EXPECT_EQ(viewer->toolTip(), QStringLiteral("HTTP://Forum.Example/%7Euser/A%20B?q=%7e"));
    frame->HideTitleHint();
}

TEST_F(FrmHtmlTest, AClickedLinkGoesToTheOpenerAndThePreviewStays) {
    frame->LoadDocument(
        QStringLiteral("<p><a href=\"http://forum.example/topic?id=5&amp;p=2\">WWWW link</a> "
                       "plain words</p><p><a href=\"#end\">MMMM jump</a></p>"
                       "<p><a href=\"file:///usr/bin/xterm\">QQQQ local</a></p>") +
        Paragraphs(60, QStringLiteral("<p><a name=\"end\"></a>The end</p>")));

    QTest::mouseClick(viewport, Qt::LeftButton, {}, PointOver(QStringLiteral("WWWW")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0), QUrl(QStringLiteral("http://forum.example/topic?id=5&p=2")));
    EXPECT_TRUE(viewer->toPlainText().startsWith(QStringLiteral("WWWW link plain words")));
    EXPECT_TRUE(viewer->source().isEmpty());
    EXPECT_FALSE(viewer->isBackwardAvailable());

    // A link to a local file is not handed to the desktop.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, PointOver(QStringLiteral("QQQQ")));
    EXPECT_EQ(opened.size(), 1);

    // A link within the page scrolls to its target instead.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, PointOver(QStringLiteral("MMMM")));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_GT(frame->VerticalScrollPosition(), 0);
}

TEST_F(FrmHtmlTest, AClickOnAnImageReportsItsSourceAsThePageWritesIt) {
    folder.Write(QStringLiteral("smiles/Extra/x.gif"), PngPicture(40));
    folder.Write(QStringLiteral("cache/y&z.gif"), PngPicture(40));
    frame->LoadDocument(QStringLiteral(
        "<p>AAAA <img src=\"smiles\\Extra\\x.gif\" title=\"X\"> BBBB "
        "<a href=\"http://forum.example/\"><img src=\"http://img.example/s/y&amp;z.gif\"></a>"
        " CCCC</p>"));
    QSignalSpy clicked(frame.get(), &TFrmHtml::ImageClicked);
    // The picture's left and right halves, from the caret positions either side.
    const auto imageRect = [this](const QString& before) {
        QTextCursor at(Document()->find(before));
        at.setPosition(at.selectionEnd() + 1);
        const QRect left = viewer->cursorRect(at);
        at.setPosition(at.position() + 1);
        const QRect right = viewer->cursorRect(at);
        return QRect(QPoint(left.left(), left.bottom() - 30), QPoint(right.left(), left.bottom()));
    };
    const QRect x = imageRect(QStringLiteral("AAAA"));
    const QRect y = imageRect(QStringLiteral("BBBB"));
    ASSERT_GE(x.width(), 30);
    ASSERT_GE(y.width(), 30);

    const auto click = [this](const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(viewport, button, {}, at);
    };
    click(x.topLeft() + QPoint(5, 5));
    click(x.bottomRight() - QPoint(5, 5));
    click(y.center());
    click(PointOver(QStringLiteral("CCCC")));                       // text
    click(x.center(), Qt::RightButton);                             // another button
    QTest::mousePress(viewport, Qt::LeftButton, {}, y.center());    // pressed on one image,
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, x.center());  // released on the other

    QStringList sources;
    for (const QList<QVariant>& call : clicked) {
        sources.append(call.at(0).toString());
    }
    EXPECT_EQ(sources, QStringList({QStringLiteral("smiles\\Extra\\x.gif"),
                                    QStringLiteral("smiles\\Extra\\x.gif"),
                                    QStringLiteral("http://img.example/s/y&z.gif")}));
    // The image inside a link is a link all the same.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0), QUrl(QStringLiteral("http://forum.example/")));
}

TEST_F(FrmHtmlTest, TheScrollPositionIsKeptAcrossReloadsAndClampedForAShorterDocument) {
    // Large enough that Qt lays it out lazily, a step at a time, and denser at
    // the top than below, so that Qt's first estimate of its height, taken
    // from the top, falls far short.
    QString text = QStringLiteral("<p>") + QStringLiteral("dense words ").repeated(300) +
                   QStringLiteral("</p>") + QStringLiteral("<p>x</p>").repeated(3000) +
                   QStringLiteral("<p>last</p>");
    frame->LoadDocument(text);
    frame->SetVerticalScrollPosition(40000);
    ASSERT_EQ(frame->VerticalScrollPosition(), 40000);

    // The main window's refresh: read the position, load, set it back.
    for (QChar changed : {u'X', u'Y'}) {
        text[text.size() - 10] = changed;
        const int position = frame->VerticalScrollPosition();
        frame->LoadDocument(text);
        frame->SetVerticalScrollPosition(position);
        EXPECT_EQ(frame->VerticalScrollPosition(), 40000);
    }
    QTest::qWait(100);  // the rest of the lazy layout and its range updates
    EXPECT_EQ(frame->VerticalScrollPosition(), 40000);

    // A document whose middle is denser than its ends makes Qt's estimate drop
    // below the position while the lazy layout goes on. With the panel closed
    // nothing is painted, so nothing else lays the document out that far.
    frame->hide();
    const QString sparse = QStringLiteral("<p>x</p>").repeated(1000);
    const QString middle = QStringLiteral("<p>") + QStringLiteral("dense words ").repeated(8000) +
                           QStringLiteral("</p>");
    frame->LoadDocument(sparse + middle + sparse);
    frame->SetVerticalScrollPosition(70000);
    EXPECT_EQ(frame->VerticalScrollPosition(), 70000);
    QTest::qWait(100);
    EXPECT_EQ(frame->VerticalScrollPosition(), 70000);
    frame->show();

    // Past the end: the view shows the end.
    frame->SetVerticalScrollPosition(1 << 30);
    EXPECT_EQ(frame->VerticalScrollPosition(), DocumentBottomPosition());
    frame->SetVerticalScrollPosition(-5);
    EXPECT_EQ(frame->VerticalScrollPosition(), 0);

    // A shorter document ends up scrolled to its end.
    frame->SetVerticalScrollPosition(40000);
    frame->LoadDocument(Paragraphs(40));
    frame->SetVerticalScrollPosition(40000);
    const int bottom = DocumentBottomPosition();
    EXPECT_GT(bottom, 0);
    EXPECT_LT(bottom, 40000);
    EXPECT_EQ(frame->VerticalScrollPosition(), bottom);
    QTest::qWait(50);
    EXPECT_EQ(frame->VerticalScrollPosition(), bottom);
}

TEST_F(FrmHtmlTest, LoadingTheSameDocumentAgainChangesNothing) {
    const QString text = Paragraphs(200);
    frame->LoadDocument(text);
    frame->SetVerticalScrollPosition(500);
    QSignalSpy changes(Document(), &QTextDocument::contentsChange);

    frame->LoadDocument(QString(text));  // equal text, another string
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(frame->VerticalScrollPosition(), 500);

    frame->LoadDocument(Paragraphs(200, QStringLiteral("<p>one more</p>")));
    EXPECT_GT(changes.count(), 0);
}

TEST_F(FrmHtmlTest, AReloadDoesNotMakeTheScrollBarComeAndGo) {
    // Each time the bar shows or hides, the view's width changes and the whole
    // document is laid out again.
    struct ResizeCounter : QObject {
        int resizes = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            resizes += event->type() == QEvent::Resize ? 1 : 0;
            return false;
        }
    } counter;
    viewport->installEventFilter(&counter);
    auto refresh = [this](const QString& html) {
        const int position = frame->VerticalScrollPosition();
        frame->LoadDocument(html);
        frame->SetVerticalScrollPosition(position);
        QApplication::processEvents();
    };

    refresh(Paragraphs(200));
    EXPECT_EQ(counter.resizes, 1);  // the bar comes: the document needs it
    refresh(Paragraphs(200, QStringLiteral("<p>one</p>")));
    refresh(Paragraphs(200, QStringLiteral("<p>two</p>")));
    EXPECT_EQ(counter.resizes, 1);
    EXPECT_TRUE(viewer->verticalScrollBar()->isVisible());

    refresh(Paragraphs(1));
    EXPECT_EQ(counter.resizes, 2);  // the bar goes: the document fits
    refresh(Paragraphs(2));
    EXPECT_EQ(counter.resizes, 2);
    EXPECT_FALSE(viewer->verticalScrollBar()->isVisible());
}

TEST_F(FrmHtmlTest, TheTitleHintFollowsThePointer) {
    frame->tmr_Hint->setInterval(3600 * 1000);  // the test ticks by hand
    frame->LoadDocument(
        QStringLiteral("<p><span title=\"First title\">WWWW</span> plain words here"
                       " <span title=\"Second title\">MMMM</span></p>"));
    const QPoint first = PointOver(QStringLiteral("WWWW"));
    const QPoint second = PointOver(QStringLiteral("MMMM"));
    const QPoint plain = PointOver(QStringLiteral("plain"));
    using State = TTitleHint::State;

    // Idle -> waiting on a new title.
    pointer = viewport->mapToGlobal(first);
    MoveTo(first);
    EXPECT_TRUE(frame->tmr_Hint->isActive());
    EXPECT_EQ(frame->TitleHint().CurrentState(), State::Waiting);

    // Shown at the second tick, below the pointer.
    frame->EOnTimer();
    EXPECT_FALSE(hintWindow->isVisible());
    frame->EOnTimer();
    ASSERT_TRUE(hintWindow->isVisible());
    EXPECT_EQ(hintWindow->text(), QStringLiteral("First title"));
    EXPECT_EQ(hintWindow->geometry().topLeft(), pointer + QPoint(0, 18));
    EXPECT_LE(hintWindow->width(), 300);
    EXPECT_EQ(hintWindow->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xC0));
    EXPECT_EQ(frame->TitleHint().CurrentState(), State::Showing);

    // Hidden after the twentieth tick, and not back for the same title...
    for (int tick = 3; tick <= 20; ++tick) {
        frame->EOnTimer();
        EXPECT_TRUE(hintWindow->isVisible()) << "tick " << tick;
    }
    frame->EOnTimer();
    EXPECT_FALSE(hintWindow->isVisible());
    EXPECT_FALSE(frame->tmr_Hint->isActive());
    MoveTo(first + QPoint(1, 0));
    EXPECT_FALSE(frame->tmr_Hint->isActive());
    // ...until the pointer has been over a place without one.
    MoveTo(plain);
    MoveTo(first);
    EXPECT_TRUE(frame->tmr_Hint->isActive());

    // A new title hides the hint and counts again from 0.
    frame->EOnTimer();
    frame->EOnTimer();
    ASSERT_TRUE(hintWindow->isVisible());
    pointer = viewport->mapToGlobal(second);
    frame->EOnTimer();
    EXPECT_FALSE(hintWindow->isVisible());
    EXPECT_EQ(frame->TitleHint().TickCount(), 0);
    EXPECT_EQ(frame->TitleHint().CurrentState(), State::Waiting);
    frame->EOnTimer();
    EXPECT_FALSE(hintWindow->isVisible());
    frame->EOnTimer();
    EXPECT_TRUE(hintWindow->isVisible());
    EXPECT_EQ(hintWindow->text(), QStringLiteral("Second title"));
    EXPECT_EQ(hintWindow->geometry().topLeft(), pointer + QPoint(0, 18));

    // The pointer leaving the view ends it at the next tick.
    pointer = viewport->mapToGlobal(QPoint(-5, -5));
    frame->EOnTimer();
    EXPECT_FALSE(hintWindow->isVisible());
    EXPECT_EQ(frame->TitleHint().CurrentState(), State::Idle);
    EXPECT_FALSE(frame->tmr_Hint->isActive());

    // So does a place without a title.
    pointer = viewport->mapToGlobal(first);
    MoveTo(first);
    frame->EOnTimer();
    pointer = viewport->mapToGlobal(plain);
    frame->EOnTimer();
    EXPECT_EQ(frame->TitleHint().CurrentState(), State::Idle);
    EXPECT_FALSE(frame->tmr_Hint->isActive());
}

TEST_F(FrmHtmlTest, AShortTitleStaysOnOneLine) {
    frame->tmr_Hint->setInterval(3600 * 1000);
    for (const QString& title : {QStringLiteral("Two words"), QStringLiteral("Зелёный чай")}) {
        frame->LoadDocument(QStringLiteral("<p><span title=\"%1\">WWWW</span></p>").arg(title));
        const QPoint at = PointOver(QStringLiteral("WWWW"));
        pointer = viewport->mapToGlobal(at);
        MoveTo(at);
        frame->EOnTimer();
        frame->EOnTimer();
        ASSERT_TRUE(hintWindow->isVisible());
        EXPECT_LT(hintWindow->height(), 2 * hintWindow->fontMetrics().height());
        EXPECT_GE(hintWindow->contentsRect().width(),
                  hintWindow->fontMetrics().horizontalAdvance(title));
        frame->HideTitleHint();
        MoveTo(QPoint(1, 1));  // off the title, so that the next one is new
    }
}

TEST_F(FrmHtmlTest, ALongTitleWrapsWithinThreeHundredPixels) {
    frame->tmr_Hint->setInterval(3600 * 1000);
    const QString title = QStringLiteral(
        "A long title that cannot fit on one line of three hundred pixels, so that the hint "
        "has to wrap it onto several lines of text");
    frame->LoadDocument(QStringLiteral("<p><span title=\"%1\">WWWW</span></p>").arg(title));
    const QPoint at = PointOver(QStringLiteral("WWWW"));
    pointer = viewport->mapToGlobal(at);
    MoveTo(at);
    frame->EOnTimer();
    frame->EOnTimer();
    ASSERT_TRUE(hintWindow->isVisible());
    EXPECT_LE(hintWindow->width(), 300);
    EXPECT_GT(hintWindow->width(), 200);
    EXPECT_GT(hintWindow->height(), 2 * hintWindow->fontMetrics().height());
    frame->HideTitleHint();
    EXPECT_FALSE(hintWindow->isVisible());
    EXPECT_EQ(frame->TitleHint().CurrentState(), TTitleHint::State::Idle);
}

TEST_F(FrmHtmlTest, TheZoomScalesTheStyleSheetsPicturesAndPlainTextOfThePage) {
    folder.Write(QStringLiteral("styles/Korvane.css"), ".big { font-size: 20px }");
    folder.Write(QStringLiteral("cache/pic.gif"), PngPicture(10));
    frame->LoadDocument(QStringLiteral(
        "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"Korvane.css\"></head>"
        "<body><p class=big>styled</p><p>plain</p>"
        "<p><img src=\"http://img.example/s/pic.gif\"></p></body></html>"));
    const QFont plain = viewer->font();
    EXPECT_EQ(FormatOf(QStringLiteral("styled")).font().pixelSize(), 20);

    frame->SetZoom(150);
    EXPECT_EQ(frame->Zoom(), 150);
    EXPECT_EQ(FormatOf(QStringLiteral("styled")).font().pixelSize(), 30);
    EXPECT_EQ(ImageSize(QStringLiteral("http://img.example/s/pic.gif")), QSize(15, 15));
    const QFont zoomed = viewer->font();
    if (plain.pixelSize() > 0) {
        EXPECT_EQ(zoomed.pixelSize(), qRound(plain.pixelSize() * 1.5));
    } else {
        EXPECT_DOUBLE_EQ(zoomed.pointSizeF(), plain.pointSizeF() * 1.5);
    }
    // A later document is shown at the same zoom.
    frame->LoadDocument(QStringLiteral("<p><img src=\"http://img.example/s/pic.gif\">again</p>"));
    EXPECT_EQ(ImageSize(QStringLiteral("http://img.example/s/pic.gif")), QSize(15, 15));

    frame->SetZoom(100);
    EXPECT_EQ(viewer->font(), plain);
    EXPECT_EQ(ImageSize(QStringLiteral("http://img.example/s/pic.gif")), QSize(10, 10));
    EXPECT_TRUE(errors.Errors().isEmpty()) << errors.Errors().join(u'\n').toStdString();
}

// The main window holds a long message's next document back while the view
// is laying out the one it read whole; that must end by itself between
// events.
TEST_F(FrmHtmlTest, ALongDocumentReadWholeIsLaidOutBetweenEvents) {
    EXPECT_FALSE(frame->LayingOut());  // nothing read yet
    QString body;
    for (int i = 0; i < 20000; ++i) {
        body += QStringLiteral("<p>paragraph %1 of a long message</p>").arg(i);
    }
    frame->LoadDocument(QStringLiteral("<html><body>") + body + QStringLiteral("</body></html>"));
    EXPECT_TRUE(frame->LayingOut());
    EXPECT_EVENTUALLY(!frame->LayingOut());
    EXPECT_GT(Document()->lastBlock().layout()->lineCount(), 0);
}

// As in a browser, a word wider than the view runs past its right edge and
// the view scrolls sideways; the words around it still wrap at their spaces.
// So it reads, in full, aside, or patched in after a keystroke.
TEST_F(FrmHtmlTest, AWordWiderThanTheViewStaysWholeOnItsLine) {
    QString word;
    for (int i = 0; i < 3000; ++i) {
        word += QChar(u'a' + i % 26);
    }
    const QString prose =
        QStringLiteral("Words around it that wrap at their spaces. ").repeated(20);
    const auto page = [&](const QString& changed) {
        return QStringLiteral("<html><body><p>") + prose + changed + QStringLiteral(" ") + prose +
               QStringLiteral("</p></body></html>");
    };
    const auto check = [&](const char* how, const QString& shown) {
        SCOPED_TRACE(how);
        frame->FlushReadAside();
        EXPECT_EVENTUALLY(!frame->LayingOut());
        const QTextCursor found = Document()->find(shown);
        ASSERT_FALSE(found.isNull());
        const QTextBlock block = found.block();
        Document()->documentLayout()->blockBoundingRect(block);
        const QTextLayout* layout = block.layout();
        const int start = found.selectionStart() - block.position();
        const QTextLine line = layout->lineForTextPosition(start);
        ASSERT_TRUE(line.isValid());
        EXPECT_GE(line.textStart() + line.textLength(), start + shown.size());
        EXPECT_GT(line.naturalTextWidth(), viewport->width());
        // Every other line ends at a space.
        for (int i = 0; i < layout->lineCount() - 1; ++i) {
            const QTextLine other = layout->lineAt(i);
            if (other.lineNumber() != line.lineNumber()) {
                const int end = other.textStart() + other.textLength();
                EXPECT_TRUE(block.text().at(end - 1).isSpace()) << "line " << i;
            }
        }
        EXPECT_GT(viewer->horizontalScrollBar()->maximum(), 0);
    };

    frame->LoadDocument(page(word));
    check("in full", word);
    QString typed = word;
    typed[1500] = u'X';
    frame->LoadDocument(page(typed));
    check("patched", typed);
    frame->SetReadAsideFrom(1);
    typed[1500] = u'Y';
    frame->LoadDocument(page(typed) + QStringLiteral("<p>read aside</p>"));
    check("aside", typed);
}
