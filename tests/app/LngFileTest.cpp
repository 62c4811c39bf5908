/*
 * Feeds language texts and raw bytes to the parser and compares the header, units, constants,
 * language number and error it returns with literals. Value decoding and encoding are tested alone
 * and then by round trip: what the encoder or the file writer produces goes back through the
 * parser and must come out equal. Byte input adds the choice of encoding, which depends on the
 * mark, on whether the bytes are UTF-8 and on the language number in the header. The tests share
 * no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "app/CodePages.h"
#include "app/LngFile.h"

namespace {

// Flattens one section into "number=text|number=text" so that a single comparison covers numbers,
// texts and count. QMap iterates by ascending key, so the result follows the numbers and not the
// order in the file. An unknown section yields an empty string.
QString Units(const TLngFile& file, const QString& section) {
    QStringList lines;
    const QMap<int, QString> unit = file.units.value(section);
    for (auto it = unit.cbegin(); it != unit.cend(); ++it) {
        lines.append(QString::number(it.key()) + u'=' + it.value());
    }
    return lines.join(u'|');
}

// The bytes after the mark are copied from the string's own memory, so they match the mark on a
// little-endian host. The length is passed, two bytes per UTF-16 unit, because ASCII characters
// contain a zero byte that would end a C string.
QByteArray Utf16LeWithMark(const QString& text) {
    return QByteArray("\xFF\xFE") +
           QByteArray(reinterpret_cast<const char*>(text.utf16()), 2 * text.size());
}

}  // namespace

TEST(LngFile, ReadsHeaderSectionsConstantsAndNumberedTexts) {
    // The input mixes \r\n, \n and a lone \r as line ends, and puts lines to be skipped between
    // valid ones, so a rejected line must not disturb its neighbours.
    const TLngParseResult result =
        ParseLngText(QStringLiteral("; a comment=not an entry\r\n"
                                    "  LANGID = 1031  \r\n"
                                    "Author=Somebody\r\n"
                                    "langid=1049\n"
                                    "no equals sign\n"
                                    "=no name\n"
                                    "[FmMain]\r"
                                    "1=Datei\n"
                                    "  2 =  Bearbeiten = mit Gleich  \n"
                                    "0=zero is no number\n"
                                    "-3=negative\n"
                                    "x=not a number\n"
                                    "1=a number given twice keeps its first text\n"
                                    "[]\n"
                                    "7=in a section that is no section\n"
                                    "[ ]\n"
                                    "8=in a section without a name\n"
                                    "[$constants]\n"
                                    "msg_Desc_Link = Beschreibung des Links\n"
                                    "[ FmMain ]\n"
                                    "3=Ansicht\n"));

    ASSERT_FALSE(result.error);
    const TLngFile& file = result.file;
    EXPECT_EQ(file.langId, 1031);
    // Blanks around name and value are gone, and "langid=1049" is dropped because names match
    // without regard to case and the first entry wins.
    EXPECT_EQ(file.header.Lines(),
              (QStringList{QStringLiteral("LANGID=1031"), QStringLiteral("Author=Somebody")}));
    // "[]" does not end the current section, so 7 still lands in FmMain, while "[ ]" does open a
    // nameless one and 8 is lost. "[ FmMain ]" is trimmed and continues the earlier section, which
    // adds 3.
    EXPECT_EQ(Units(file, QStringLiteral("FmMain")),
              QStringLiteral("1=Datei|2=Bearbeiten = mit Gleich|3=Ansicht|7=in a section that "
                             "is no section"));
    // Neither the nameless section nor the constants may show up as a unit.
    EXPECT_EQ(file.units.size(), 1);
    EXPECT_EQ(file.constants.Lines(),
              (QStringList{QStringLiteral("msg_Desc_Link=Beschreibung des Links")}));
}

// 65535 is the largest number accepted; 65536, a value too big for an int, a sign, hexadecimal
// digits and plain text all give 0.
TEST(LngFile, LangIdIsADecimalIdentifierElseZero) {
    const struct {
        const char* header;
        int langId;
    } cases[] = {
        {"LANGID=1049", 1049},   {"LANGID=", 0},
        {"LANGID=abc", 0},       {"LANGID=0x419", 0},
        {"LANGID=-1049", 0},     {"LANGID=65536", 0},
        {"LANGID=65535", 65535}, {"LANGID=99999999999", 0},
        {"Other=1031", 0},
    };
    for (const auto& c : cases) {
        // The second LANGID sits inside a section and must not count. For "Other=1031" a reader
        // that ran on past the header would return 1031 instead of 0.
        const QByteArray bytes = QByteArray(c.header) + "\r\n[FmMain]\r\nLANGID=1031\r\n";
        EXPECT_EQ(ParseLngBytes(bytes).file.langId, c.langId) << c.header;
        // The short reader must agree with the full parse on the same bytes.
        EXPECT_EQ(ReadLngLangId(bytes), c.langId) << c.header;
    }
}

TEST(LngFile, DecodesValuesLeftToRight) {
    const struct {
        const char* raw;
        // A QString and not a C string, because the result for \00 contains a NUL character.
        QString decoded;
    } cases[] = {
        {R"(plain)", QStringLiteral("plain")},
        {R"(a\\b)", QStringLiteral("a\\b")},
        {R"(one\ntwo)", QStringLiteral("one\r\ntwo")},
        {R"(col\tcol)", QStringLiteral("col\tcol")},
        {R"(\65\66)", QStringLiteral("AB")},
        {R"(\00end)", QString(QChar(0)) + QStringLiteral("end")},
        {R"(\\n is no line break)", QStringLiteral("\\n is no line break")},
        {R"(lone \ stays)", QStringLiteral("lone \\ stays")},
        {R"(end\)", QStringLiteral("end\\")},
        {R"(\5 one digit)", QStringLiteral("\\5 one digit")},
        {R"(\x unknown)", QStringLiteral("\\x unknown")},
        {R"(\321 three digits)", QStringLiteral(" 1 three digits")},
    };
    // A single pass matters for \\n: the first two characters become one backslash and the n stays
    // a letter, where separate replacements could make a line break of it. A number is exactly two
    // decimal digits, so \321 is character 32, a blank, followed by a plain 1, and \5 with one
    // digit stays as written.
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeLngValue(QString::fromUtf8(c.raw)), c.decoded) << c.raw;
    }
}

TEST(LngFile, EncodedValuesSurviveTheReaderUnchanged) {
    const QString texts[] = {
        QStringLiteral("Save &As..."),
        QStringLiteral("two\r\nlines"),
        QStringLiteral("a lone\nline feed and a lone\rreturn"),
        QStringLiteral("back\\slash \\n \\12"),
        QStringLiteral(" blanks at both ends "),
        QStringLiteral("\ttab first"),
        QStringLiteral("Ελληνικά и русский"),
        QString(QChar(0)) + QStringLiteral("nul"),
        QStringLiteral("a=b"),
    };
    for (const QString& text : texts) {
        const QString written = EncodeLngValue(text);
        // A raw line break would end the entry in the file, and the rest of the text would be read
        // as another line.
        EXPECT_FALSE(written.contains(u'\n') || written.contains(u'\r')) << text.toStdString();
        // Reading through the whole parser, not just the decoder, matters for " blanks at both
        // ends " and the leading tab: the parser trims values, so the encoder has to protect them.
        const TLngParseResult reread =
            ParseLngText(QStringLiteral("[Unit]\r\n1=") + written + QStringLiteral("\r\n"));
        EXPECT_EQ(reread.file.units.value(QStringLiteral("Unit")).value(1), text)
            << text.toStdString();
    }
}

TEST(LngFile, AConstantThatIsNoIdentifierOrComesTwiceMakesTheFileUnusable) {
    const struct {
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"LANGID=1031\n[$CONSTANTS]\nmsg_A=a\n1st=b\n", 3, "\"1st\" is not a valid constant name"},
        {"[$Constants]\nmsg A=a\n", 1, "\"msg A\" is not a valid constant name"},
        {"[$CONSTANTS]\nmsg_A=a\n\n; comment\nMSG_a=b\n", 4, "Duplicate constant name \"MSG_a\""},
    };
    for (const auto& c : cases) {
        const TLngParseResult result = ParseLngText(QString::fromUtf8(c.text));
        // Stops the test when there is no error, since the next lines dereference it.
        ASSERT_TRUE(result.error) << c.text;
        EXPECT_EQ(result.error->line, c.line) << c.text;
        // The message quotes the name as the faulty line spells it, so the clash of MSG_a with
        // msg_A reports MSG_a.
        EXPECT_EQ(result.error->message, QString::fromUtf8(c.message)) << c.text;
    }
    // The header before the fault still counts: the scan registers the file
    // by it, and applying it is what fails.
    EXPECT_EQ(ParseLngText(QString::fromUtf8(cases[0].text)).file.langId, 1031);
}

// Each name is looked for among those read before it: in a file of a hundred
// thousand, found through an index, not one by one.
TEST(LngFile, AHundredThousandHeaderLinesAndConstantsReadWhole) {
    constexpr int kCount = 100000;
    QString text;
    for (int i = 0; i < kCount; ++i) {
        text += QStringLiteral("Param%1=%1\r\n").arg(i);
    }
    text += QStringLiteral("[$CONSTANTS]\r\n");
    for (int i = 0; i < kCount; ++i) {
        text += QStringLiteral("msg_%1=%1\r\n").arg(i);
    }
    // Differs from msg_77777 only in case, which is enough to clash. It comes last, so all the
    // constants before it have been read when the error arises.
    text += QStringLiteral("MSG_77777=twice\r\n");

    const TLngParseResult result = ParseLngText(text);
    EXPECT_EQ(result.file.header.Count(), kCount);
    // The repeated name is not added, and what was read before the fault is kept.
    EXPECT_EQ(result.file.constants.Count(), kCount);
    EXPECT_EQ(result.file.constants.Value(QStringLiteral("MSG_99999")), QStringLiteral("99999"));
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->line, 2 * kCount + 1);
    EXPECT_EQ(result.error->message, QStringLiteral("Duplicate constant name \"MSG_77777\""));
}

TEST(LngFile, EncodingByByteOrderMarkElseUtf8ElseTheCodePageOfTheLangId) {
    const QString russian = QStringLiteral("Файл");
    // The unmarked UTF-8 case also names language 1049, whose code page is 1251: valid UTF-8 has
    // to win over the code page. The texts in code pages are not valid UTF-8, so they fall through
    // to it. The Lithuanian literal is split because the hex escape would otherwise swallow the
    // letters a and b as further digits.
    const struct {
        const char* what;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"UTF-8 with a mark",
         QByteArray("\xEF\xBB\xBF") + "LANGID=1049\n[U]\n1=" + russian.toUtf8(), russian},
        {"UTF-8 without a mark", "LANGID=1049\n[U]\n1=" + russian.toUtf8(), russian},
        {"UTF-16 with a mark", Utf16LeWithMark(QStringLiteral("LANGID=1049\n[U]\n1=Файл")),
         russian},
        {"1251 for Russian", "LANGID=1049\n[U]\n1=\xD4\xE0\xE9\xEB", russian},
        {"1250 for Polish", "LANGID=1045\n[U]\n1=Pli\xB9", QStringLiteral("Plią")},
        {"1253 for Greek", "LANGID=1032\n[U]\n1=\xC1\xF1\xF7\xE5\xDF\xEF",
         QStringLiteral("Αρχείο")},
        {"1254 for Turkish", "LANGID=1055\n[U]\n1=D\xFCzen \xF0", QStringLiteral("Düzen ğ")},
        {"1257 for Lithuanian",
         "LANGID=1063\n[U]\n1=\xD0"
         "ablonas",
         QStringLiteral("Šablonas")},
        {"1252 for German", "LANGID=1031\n[U]\n1=\xC4nderung \x80", QStringLiteral("Änderung €")},
        {"1252 without a LANGID", "[U]\n1=\xE9t\xE9", QStringLiteral("été")},
    };
    for (const auto& c : cases) {
        const TLngParseResult result = ParseLngBytes(c.bytes);
        ASSERT_FALSE(result.error) << c.what;
        EXPECT_EQ(result.file.units.value(QStringLiteral("U")).value(1), c.expected) << c.what;
    }
}

TEST(CodePages, LanguagesMapToTheirWindowsCodePage) {
    // The low ten bits of a language number, the primary language, do not settle the code page.
    // 1050, 2074 and 3098 share the value 26, yet the last needs 1251 and the others 1250; 1091
    // and 2115 share 67 but need 1254 and 1251.
    const struct {
        int langId;
        int codePage;
    } cases[] = {
        {1049, 1251}, {1058, 1251}, {1026, 1251}, {1059, 1251}, {3098, 1251}, {2115, 1251},
        {1045, 1250}, {1029, 1250}, {1050, 1250}, {2074, 1250}, {1038, 1250}, {1032, 1253},
        {1055, 1254}, {1068, 1254}, {1091, 1254}, {1061, 1257}, {1062, 1257}, {1063, 1257},
        {1031, 1252}, {1033, 1252}, {1036, 1252}, {0, 1252},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodePageForLangId(c.langId), c.codePage) << c.langId;
    }
    // An unassigned byte stands for the control character of its value.
    EXPECT_EQ(DecodeWindowsCodePage(1252, "\x81\x8D"), QStringLiteral("\u0081\u008D"));
    // An unknown code page is decoded as 1252.
    EXPECT_EQ(DecodeWindowsCodePage(9999, "\x80"), QStringLiteral("€"));
}

TEST(LngFile, WrittenFileReadsBackWithEveryUnitAndConstant) {
    // The texts include a backslash and outer blanks, which come back unchanged only if the writer
    // encodes values.
    const QList<TTextUnit> units = {
        {QStringLiteral("FmMain"), {{1, QStringLiteral("&File")}, {12, QStringLiteral("a\\b")}}},
        {QStringLiteral("DlgLinks"), {{4, QStringLiteral(" padded ")}}},
    };
    const TNameValueList constants({{QStringLiteral("msg_Desc_Link"), QStringLiteral("Link")}});
    const QString text = WriteLngText(
        {QStringLiteral("comment")},
        TNameValueList({{QStringLiteral("LANGID"), QStringLiteral("1033")}}), units, constants);

    // Comment lines come first, each behind "; ", then the header, because a LANGID placed after a
    // section line would no longer be read as the language.
    EXPECT_TRUE(text.startsWith(QStringLiteral("; comment\r\nLANGID=1033\r\n")));
    const TLngParseResult result = ParseLngText(text);
    ASSERT_FALSE(result.error);
    EXPECT_EQ(result.file.langId, 1033);
    EXPECT_EQ(Units(result.file, QStringLiteral("FmMain")), QStringLiteral("1=&File|12=a\\b"));
    EXPECT_EQ(Units(result.file, QStringLiteral("DlgLinks")), QStringLiteral("4= padded "));
    EXPECT_EQ(result.file.constants, constants);
}
