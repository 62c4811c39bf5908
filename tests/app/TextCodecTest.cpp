/*
 * Checks the text codec on data held in memory: decoding by byte order mark, then as UTF-8, then
 * as Windows-1251, encoding to marked UTF-16LE, and rewriting line breaks. The decoding cases take
 * their UTF-16LE bytes from the encoder, so an error there shows in them too. The encoder's own
 * test compares it with literal bytes.
 */
#include <gtest/gtest.h>

#include "app/TextCodec.h"

namespace {

// Takes ints so that values such as 0xFE need no cast in the cases; each must fit in one byte.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int v : values) {
        bytes.append(char(v));
    }
    return bytes;
}

}  // namespace

TEST(DecodeText, EveryMarkAndTheFallbacksGiveTheSameText) {
    const QString expected = QStringLiteral("Привет 😀");
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const QByteArray utf16le = EncodeUtf16LeWithBom(expected);
    QByteArray utf16be = Bytes({0xFE, 0xFF});
    // Starts behind the two-byte mark and swaps each pair: "П" is 1F 04 in little-endian order and
    // becomes 04 1F.
    for (qsizetype i = 2; i < utf16le.size(); i += 2) {
        utf16be.append(utf16le[i + 1]).append(utf16le[i]);
    }
    const Case cases[] = {
        {"UTF-16LE mark", utf16le},
        {"UTF-16LE mark, odd byte ignored", utf16le + Bytes({0x41})},
        {"UTF-16BE mark", utf16be},
        {"UTF-16BE mark, odd byte ignored", utf16be + Bytes({0x41})},
        {"UTF-8 mark", Bytes({0xEF, 0xBB, 0xBF}) + expected.toUtf8()},
        {"UTF-8 without mark", expected.toUtf8()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeText(c.bytes), expected) << c.name;
    }
}

TEST(DecodeText, BytesThatAreNotUtf8AreWindows1251) {
    // "Привет" in Windows-1251, then the euro sign, no-break space and "ё".
    const QByteArray cp1251 = Bytes({0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2, 0x88, 0xA0, 0xB8});
    // 0xCF opens a two-byte UTF-8 sequence that 0xF0 cannot continue, so the bytes fail as UTF-8
    // at once.
    EXPECT_EQ(DecodeText(cp1251), QStringLiteral("Привет€\u00A0ё"));
    EXPECT_EQ(DecodeText(QByteArray()), QString());
}

TEST(IsValidUtf8, RejectsMalformedSequences) {
    EXPECT_TRUE(IsValidUtf8("plain ascii"));
    EXPECT_TRUE(IsValidUtf8(QStringLiteral("ё😀").toUtf8()));
    EXPECT_FALSE(IsValidUtf8(Bytes({0xC3})));                    // truncated
    EXPECT_FALSE(IsValidUtf8(Bytes({0xC0, 0xAF})));              // overlong
    EXPECT_FALSE(IsValidUtf8(Bytes({0xED, 0xA0, 0x80})));        // surrogate
    EXPECT_FALSE(IsValidUtf8(Bytes({0xF4, 0x90, 0x80, 0x80})));  // beyond U+10FFFF
    EXPECT_FALSE(IsValidUtf8(Bytes({0xE2, 0x28, 0xA1})));        // bad continuation
}

TEST(EncodeUtf16LeWithBom, MarkThenLittleEndianUnitsNothingAdded) {
    EXPECT_EQ(EncodeUtf16LeWithBom(QString()), Bytes({0xFF, 0xFE}));
    // "Ж" is U+0416, hence 16 04, and no terminating zero follows.
    EXPECT_EQ(EncodeUtf16LeWithBom(QStringLiteral("A\r\nЖ")),
              Bytes({0xFF, 0xFE, 0x41, 0x00, 0x0D, 0x00, 0x0A, 0x00, 0x16, 0x04}));
}

TEST(NormalizeLineBreaks, EveryKindOfBreakBecomesCrLf) {
    // The run after "f" holds three breaks: a lone CR, a CR LF pair and a lone LF.
    EXPECT_EQ(NormalizeLineBreaks(QStringLiteral("a\nb\rc\r\nd\u2028e\u2029f\r\r\n\n")),
              QStringLiteral("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n\r\n\r\n"));
}
