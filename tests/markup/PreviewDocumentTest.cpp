#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "app/AppError.h"
#include "markup/PreviewDocument.h"
#include "markup/converter/U_Ib2Html.h"
#include "tests/support/TestSupport.h"

namespace {

const QString kBase = QStringLiteral("http://img.test");

QString Convert(const QString& message) {
    const QByteArray text = message.toUtf8();
    const std::string html =
        Ib2Html(std::string_view(text.constData(), text.size()), "http://img.test");
    return QString::fromUtf8(html.data(), qsizetype(html.size()));
}

TEST(WithCrLfLines, EveryLineEndsInCrLfAndAFinalBreakMakesNoEmptyLine) {
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {"", ""},
        {"a", "a\r\n"},
        {"a\r\n", "a\r\n"},
        {"a\nb\rc\r\nd", "a\r\nb\r\nc\r\nd\r\n"},
        {"a\r\r\nb\n\n", "a\r\n\r\nb\r\n\r\n"},
        {"\n", "\r\n"},
        {QStringLiteral("a\u2028b"), QStringLiteral("a\u2028b\r\n")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithCrLfLines(c.text), c.expected) << c.text.toStdString();
    }
}

TEST(ReplaceSmileCodes, EntriesApplyInListOrderWithoutRegardToCase) {
    TNameValueList smiles;
    smiles.Append("wink", "[img]wink.gif[/img]");
    EXPECT_EQ(ReplaceSmileCodes(":wink: :Wink: :WINK: wink :wink", smiles),
              "[img]wink.gif[/img] [img]wink.gif[/img] [img]wink.gif[/img] wink :wink");
    EXPECT_EQ(ReplaceSmileCodes(":cool:", smiles), ":cool:");

    // Each entry works on the result of the one before, never the other way.
    TNameValueList chained;
    chained.Append("a", ":b:");
    chained.Append("b", "B");
    EXPECT_EQ(ReplaceSmileCodes(":a:", chained), "B");
    TNameValueList reversed;
    reversed.Append("b", "B");
    reversed.Append("a", ":b:");
    EXPECT_EQ(ReplaceSmileCodes(":a:", reversed), ":b:");
}

// A map like the forum's collection, whose values hold no colon: codes that
// share a colon, codes in another case and codes the map lacks.
TEST(ReplaceSmileCodes, AManyEntriesMapReplacesAsEntryByEntry) {
    TNameValueList smiles;
    for (const char* code : {"b", "a", "wink", "big.smile", "ÄÖ", "z:z", ""}) {
        const QString name = QString::fromUtf8(code);
        smiles.Append(name, QStringLiteral("[img]%1.gif[/img]").arg(QString(name).remove(u':')));
    }
    const struct {
        const char* message;
        const char* expected;
    } cases[] = {
        {":a:b:", ":a[img]b.gif[/img]"},  // b comes first in the map and takes the colon
        {":b:a:", "[img]b.gif[/img]a:"},
        {":WINK::Big.Smile: :äö:", "[img]wink.gif[/img][img]big.smile.gif[/img] [img]ÄÖ.gif[/img]"},
        {":z:z: :cool: wink:", "[img]zz.gif[/img] :cool: wink:"},
        {"a::b", "a[img].gif[/img]b"},
        {"no codes", "no codes"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplaceSmileCodes(QString::fromUtf8(c.message), smiles),
                  QString::fromUtf8(c.expected))
            << c.message;
    }
}

class PreviewDocument : public ::testing::Test {
protected:
    QString Build(const QString& message, const TNameValueList& smiles = {}) {
        return BuildPreviewDocument(folder_.File(kPreviewTemplateFile), message, smiles, kBase);
    }
    void WriteTemplate(const QByteArray& bytes) { folder_.Write(kPreviewTemplateFile, bytes); }

    TempProgramFolder folder_;
};

TEST_F(PreviewDocument, MessageGoesAtTheFirstMarkerAndLinesEndInCrLf) {
    WriteTemplate("<html>\n<body>$$$</body>\r$$$\r\n</html>");
    EXPECT_EQ(Build("[b]x[/b] $$$ $1"),
              "<html>\r\n<body><b>x</b> $$$ $1</body>\r\n$$$\r\n</html>\r\n");
}

TEST_F(PreviewDocument, TemplateWithoutMarkerIsTheDocumentAlone) {
    WriteTemplate("<html>\n</html>\n");
    EXPECT_EQ(Build("text"), "<html>\r\n</html>\r\n");
}

TEST_F(PreviewDocument, TemplateIsReadAfreshEachTime) {
    WriteTemplate("one $$$");
    EXPECT_EQ(Build("x"), "one x\r\n");
    WriteTemplate("two $$$");
    EXPECT_EQ(Build("x"), "two x\r\n");
}

// The template kept in memory is read again only when its file changed: a
// rewrite that keeps both the size and the modification time goes unseen,
// any other change shows in the next document, and so does a file that went
// and came back; a missing one is reported as at every build.
TEST_F(PreviewDocument, AKeptTemplateIsReadAgainOnlyWhenItsFileChanged) {
    const QString path = folder_.File(kPreviewTemplateFile);
    const auto setModified = [&](const QDateTime& time) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    };
    TPreviewTemplate kept(path);
    const auto build = [&] { return BuildPreviewDocument(kept, "x", {}, kBase); };

    WriteTemplate("one $$$");
    const QDateTime modified = QFileInfo(path).lastModified().addSecs(-60);
    setModified(modified);
    EXPECT_EQ(build(), "one x\r\n");
    WriteTemplate("two $$$");
    setModified(modified);
    EXPECT_EQ(build(), "one x\r\n");
    setModified(modified.addSecs(1));
    EXPECT_EQ(build(), "two x\r\n");
    WriteTemplate("three $$$");
    setModified(modified.addSecs(1));
    EXPECT_EQ(build(), "three x\r\n");

    ASSERT_TRUE(QFile::remove(path));
    try {
        build();
        ADD_FAILURE() << "no error raised";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.Text().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path)))
            << e.Text().toStdString();
    }
    WriteTemplate("four! $$$");
    setModified(modified.addSecs(1));
    EXPECT_EQ(build(), "four! x\r\n");
}

TEST_F(PreviewDocument, TemplateWithoutByteOrderMarkMayBeWindows1251) {
    WriteTemplate(QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2 $$$"));
    EXPECT_EQ(Build("x"), QStringLiteral("Привет x\r\n"));
}

TEST_F(PreviewDocument, SmileCodesBecomeTheirMarkupBeforeConversion) {
    WriteTemplate("$$$");
    TNameValueList smiles;
    smiles.Append("wink", "[img]wink.gif[/img]");
    EXPECT_EQ(Build(":Wink: :cool:", smiles), "<img src=\"wink.gif\" border=0> :cool:\r\n");
}

// The old design passed the message through an 8-bit code page and lost
// every character outside it; the preview keeps them all.
TEST_F(PreviewDocument, EveryCharacterOfTheMessageIsKept) {
    WriteTemplate("$$$");
    const QString message = QStringLiteral("Ĉu 中文 😀 ёЁ [b]Ω[/b]");
    EXPECT_EQ(Build(message), Convert(message) + "\r\n");
    EXPECT_TRUE(Build(message).contains(QStringLiteral("中文 😀 ёЁ <b>Ω</b>")));
}

TEST_F(PreviewDocument, MissingTemplateRaisesCannotOpenFile) {
    try {
        Build("x");
        FAIL() << "no error raised";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.Text().startsWith(
            QStringLiteral("Cannot open file \"%1\". ").arg(folder_.File(kPreviewTemplateFile))))
            << e.Text().toStdString();
    }
}

// What ships in data/: a template with one marker that links the style sheet
// for both the preview view (styles/ + name) and the browser (beside
// Preview.html), and the two built-in smiles as real pictures.
TEST(ShippedData, TemplateStyleSheetAndSmilesAreInPlace) {
    const QString data = SourceDataFolder();
    QFile file(data + kPreviewTemplateFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray html = file.readAll();
    EXPECT_EQ(html.count("$$$"), 1);
    EXPECT_TRUE(html.contains("href=\"Korvane.css\""));
    EXPECT_TRUE(html.contains("href=\"styles/Korvane.css\""));
    EXPECT_TRUE(QFile::exists(data + "styles/Korvane.css"));
    for (const char* name : {"cache/smile.gif", "cache/sad.gif"}) {
        const QImage image(data + name);
        EXPECT_FALSE(image.isNull()) << name;
        EXPECT_EQ(image.size(), QSize(20, 20)) << name;
    }
}

}  // namespace
