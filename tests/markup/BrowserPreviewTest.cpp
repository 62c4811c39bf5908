/*
 * Checks the way from a finished preview document to the file a browser opens: the policy and base
 * elements, line ends and encoding, the renaming of tags that navigate, and smiles turned into
 * file addresses. ShowInBrowser takes an opener as its last argument; OpenedUrls supplies one that
 * records addresses, so no browser starts here. The files go to temporary folders and are read
 * back as raw bytes or decoded text. Failures arrive as AppError, and a test that expects one puts
 * FAIL() after the call, so a missing error is noticed.
 */
#include <functional>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QUrl>

#include "app/AppError.h"
#include "app/TextCodec.h"
#include "markup/BrowserPreview.h"
#include "markup/PreviewDocument.h"
#include "tests/support/TestSupport.h"

namespace {

// EncodeUtf16LeWithBom puts the two-byte mark first; mid(2) drops it, so an expected file can be
// written as one mark followed by plain text.
QByteArray Utf16Le(const QString& text) {
    return EncodeUtf16LeWithBom(text).mid(2);
}

// The input mixes an LF, a lone CR and a last line without a break, and the three lines must come
// out alike. The emoji lies outside the basic plane and takes two UTF-16 units.
TEST(WriteBrowserPreview, MarkThenUtf16LeLinesEachEndingInCrLf) {
    TempProgramFolder folder;
    const QString path = folder.File(kBrowserPreviewFile);
    WriteBrowserPreview(path, QStringLiteral("<p>Ж 😀</p>\n<p>b</p>\r<p>c</p>"));
    EXPECT_EQ(folder.Read(kBrowserPreviewFile),
              QByteArray("\xFF\xFE", 2) +
                  Utf16Le(QStringLiteral("<p>Ж 😀</p>\r\n<p>b</p>\r\n<p>c</p>\r\n")));

    // Written again, the file holds only the new document.
    WriteBrowserPreview(path, QStringLiteral("x\r\n"));
    // The break that is already there counts as the line's end: x, CR and LF make six bytes after
    // the mark, with no second CRLF.
    EXPECT_EQ(folder.Read(kBrowserPreviewFile), QByteArray("\xFF\xFE", 2) + Utf16Le("x\r\n"));
}

TEST(WriteBrowserPreview, FailedWriteRaisesCannotCreateFileAndKeepsTheOldFile) {
    TempProgramFolder folder;
    const QString path = folder.File(kBrowserPreviewFile);
    WriteBrowserPreview(path, "old");
    const QByteArray old = folder.Read(kBrowserPreviewFile);
    try {
        // The document needs 2006 bytes (the mark, 1000 characters of two bytes, and a CRLF), far
        // over the limit of 64. The limit is scoped to the try block, so it is gone before the old
        // file is read back for the comparison.
        ScopedFileSizeLimit full(64);
        WriteBrowserPreview(path, QString(1000, u'x'));
        FAIL() << "no error raised";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.Text().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(path)))
            << e.Text().toStdString();
    }
    EXPECT_EQ(folder.Read(kBrowserPreviewFile), old);
}

// Stands in for the desktop's handler of file addresses.
struct OpenedUrls {
    QList<QUrl> urls;
    bool starts = true;
    // The function holds a pointer to this object, so the OpenedUrls must outlive every use of it.
    std::function<void(const QUrl&)> Opener() {
        return [this](const QUrl& url) {
            // Recorded before the throw, so a test can still see that opening was attempted when
            // no browser starts.
            urls.append(url);
            if (!starts) {
                throw AppError(QStringLiteral("no browser"));
            }
        };
    }
};

TEST(ShowInBrowser, WritesPreviewHtmlInTheProgramFolderThenOpensIt) {
    TempProgramFolder folder;
    OpenedUrls opened;
    ShowInBrowser(folder.Path(), "<html>\n</html>", opened.Opener());
    // The policy takes a line of its own ahead of the document, and the document's LF becomes a
    // CRLF like the policy's own.
    EXPECT_EQ(
        folder.Read("Preview.html"),
        QByteArray("\xFF\xFE", 2) +
            Utf16Le(QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"") +
                    kBrowserPreviewPolicy + QStringLiteral("\">\r\n<html>\r\n</html>\r\n")));
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0], QUrl::fromLocalFile(folder.File("Preview.html")));
}

// An installed editor writes Preview.html to the user's cache: a base element
// right after the policy sends the page's relative addresses (its style
// sheets, its pictures) back into the data folder.
TEST(ShowInBrowser, APreviewOutsideTheDataFolderTakesItsAddressesFromThere) {
    TempProgramFolder data;
    TempProgramFolder cache;
    OpenedUrls opened;
    const QString path = cache.File(QStringLiteral("Preview.html"));
    // This overload takes the data folder and the file's path separately; a base element is called
    // for when the file does not lie in that folder.
    ShowInBrowser(data.Path(), path, "<!DOCTYPE html>\n<link href=\"styles/Korvane.css\">",
                  opened.Opener());
    const QString written = DecodeText(cache.Read(QStringLiteral("Preview.html")));
    const QString policyEnd = kBrowserPreviewPolicy + QStringLiteral("\">\r\n");
    const QString base = QStringLiteral("<base href=\"") +
                         QUrl::fromLocalFile(data.Path()).toString(QUrl::FullyEncoded) +
                         QStringLiteral("\">\r\n");
    EXPECT_TRUE(written.contains(policyEnd + base)) << written.toStdString();
    EXPECT_TRUE(written.endsWith(QStringLiteral("<link href=\"styles/Korvane.css\">\r\n")));
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(path)});

    // Beside the data, as a portable editor writes it, the page needs none.
    ShowInBrowser(data.Path(), data.File(QStringLiteral("Preview.html")), "<html></html>",
                  opened.Opener());
    EXPECT_FALSE(DecodeText(data.Read(QStringLiteral("Preview.html"))).contains(u"<base"));
}

TEST(WithBrowserPreviewPolicy, ThePolicyIsTheDocumentsFirstElement) {
    const QString meta = QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"") +
                         kBrowserPreviewPolicy + QStringLiteral("\">\r\n");
    // Positions count UTF-16 units. A document type is 15 long, so with its CRLF the policy goes
    // in at 17; a space, a comment of 15, an LF and a document type make 32. An unclosed comment
    // gives 0, because a policy placed after its start would be part of the comment.
    const struct {
        const char* name;
        QString document;
        qsizetype at;  // where the meta element goes
    } cases[] = {
        {"plain", QStringLiteral("<html><head><title>t</title></head></html>"), 0},
        {"document type", QStringLiteral("<!DOCTYPE html>\r\n<html></html>"), 17},
        {"comment first", QStringLiteral(" <!-- a -- b -->\n<!doctype html><html>"), 32},
        {"byte-order mark", QStringLiteral("\uFEFF<html></html>"), 1},
        {"unclosed comment", QStringLiteral("<!-- never closed <html>"), 0},
        {"nothing", QString(), 0},
        {"message-like text", QStringLiteral("x <script>y</script>"), 0},
    };
    for (const auto& c : cases) {
        QString expected = c.document;
        // Inserting into a copy of the input also proves that the rest of the document is left as
        // it was.
        expected.insert(c.at, meta);
        EXPECT_EQ(WithBrowserPreviewPolicy(c.document), expected) << c.name;
    }
}

// The user is told to open the file by hand when no browser starts: it must
// be there, and what the opener raised must reach the user.
TEST(ShowInBrowser, WhenNoBrowserStartsTheFileIsThereAndTheOpenersErrorPassesOn) {
    TempProgramFolder folder;
    OpenedUrls opened;
    opened.starts = false;
    try {
        ShowInBrowser(folder.Path(), "<html></html>", opened.Opener());
        FAIL() << "no error raised";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Text(), QStringLiteral("no browser"));
    }
    // One attempt and no retry, even though the opener raised an error.
    EXPECT_EQ(opened.urls.size(), 1);
    EXPECT_TRUE(folder.Read(kBrowserPreviewFile).startsWith("\xFF\xFE"));
}

// A browser reads a style sheet that declares no encoding in the encoding
// of the page that links it, and Preview.html is UTF-16.
TEST(ShowInBrowser, TheShippedStyleSheetsDeclareTheirEncoding) {
    const QDir styles(SourceDataFolder() + QStringLiteral("/styles"));
    const QStringList sheets = styles.entryList({QStringLiteral("*.css")}, QDir::Files);
    // Without this an empty or misplaced folder would let the loop pass with nothing checked.
    ASSERT_FALSE(sheets.isEmpty());
    for (const QString& sheet : sheets) {
        QFile file(styles.filePath(sheet));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << sheet.toStdString();
        // CSS honours the rule only as the very first bytes of the sheet and in exactly this
        // spelling, so not even a comment may precede it.
        EXPECT_TRUE(file.readAll().startsWith("@charset \"UTF-8\";")) << sheet.toStdString();
    }
}

TEST(ShowInBrowser, OpensNothingWhenTheFileCannotBeWritten) {
    TempProgramFolder folder;
    OpenedUrls opened;
    const QString missingFolder = folder.File("no such folder/");
    try {
        ShowInBrowser(missingFolder, "<html></html>", opened.Opener());
        FAIL() << "no error raised";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.Text().startsWith(
            QStringLiteral("Cannot create file \"%1Preview.html\". ").arg(missingFolder)))
            << e.Text().toStdString();
    }
    // The write comes first, and its error must leave the function before the opener is reached.
    EXPECT_TRUE(opened.urls.isEmpty());
}

TEST(WithoutNavigation, MetaBaseAndFormTagsAreRenamedWhereABrowserWouldReadThem) {
    // A tag's name ends at a white space, a slash, a closing bracket or the end of the text, so
    // metadata is not meta. The prefix goes in front of the name, with its case and attributes
    // kept, in opening and closing tags alike. Text inside an attribute value is renamed too.
    const struct {
        const char* document;
        const char* expected;
    } cases[] = {
        {"<meta http-equiv=\"refresh\" content=\"0;url=http://x/\">",
         "<x-meta http-equiv=\"refresh\" content=\"0;url=http://x/\">"},
        {"<META/http-equiv=refresh>", "<x-META/http-equiv=refresh>"},
        {"a<Base\thref=http://x/>b", "a<x-Base\thref=http://x/>b"},
        {"<form\raction=http://x/><button>go</button></FORM >",
         "<x-form\raction=http://x/><button>go</button></x-FORM >"},
        {"<img alt=\"<base href=x>\">", "<img alt=\"<x-base href=x>\">"},
        {"ends in <meta", "ends in <x-meta"},
        // Other names, and what a browser reads as no tag at all, stay.
        {"<metadata><formal><based>< meta></basement>",
         "<metadata><formal><based>< meta></basement>"},
        {"<<<<", "<<<<"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithoutNavigation(QString::fromUtf8(c.document)), QString::fromUtf8(c.expected))
            << c.document;
    }
}

TEST(BrowserSmiles, ABarePictureNameBecomesItsFileAddressInTheFolder) {
    TNameValueList smiles;
    smiles.Append("wink", "[img]wink.gif[/img]");
    smiles.Append("Odd", "[IMG]odd (1).gif[/IMG]");
    smiles.Append("web", "[img]http://img.korvane.example/s/web.gif[/img]");
    smiles.Append("sub", "[img]sub/x.gif[/img]");
    smiles.Append("text", "no picture");
    // The folder's name holds brackets and a smile on purpose. Percent-encoded, as in %5B and
    // %3A%29, they cannot be taken for markup or a smile when the converter reads the address.
    const TNameValueList browser = BrowserSmiles(smiles, "/p/my [smiles]:)/Korvane/");
    EXPECT_EQ(
        browser.Lines(),
        QStringList({"wink=[img]file:///p/my%20%5Bsmiles%5D%3A%29/Korvane/wink.gif[/img]",
                     "Odd=[img]file:///p/my%20%5Bsmiles%5D%3A%29/Korvane/odd%20%281%29.gif[/img]",
                     "web=[img]http://img.korvane.example/s/web.gif[/img]",
                     "sub=[img]sub/x.gif[/img]", "text=no picture"}));

    // The converter hands the address on untouched.
    TempProgramFolder folder(true);
    // :wink: comes from the list; :) is not in it and gets the converter's own picture on the
    // image server.
    EXPECT_TRUE(BuildPreviewDocument(folder.File(kPreviewTemplateFile), ":wink: :)", browser,
                                     "http://img.korvane.example")
                    .contains("<img src=\"file:///p/my%20%5Bsmiles%5D%3A%29/Korvane/wink.gif\" "
                              "border=0> <img src=http://img.korvane.example/s/smile.gif>"));
}

}  // namespace
