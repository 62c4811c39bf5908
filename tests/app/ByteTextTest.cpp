// The command-line converter reads messages, the preview template and the
// settings file without Qt. Whatever bytes it is given, it must see the
// same text the editor sees through Qt, so each plain function is held
// against the Qt path it stands in for, on crafted and on random bytes.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include "app/ByteText.h"
#include "app/IniFile.h"
#include "app/IniScan.h"
#include "app/TextCodec.h"
#include "markup/PreviewDocument.h"

namespace {

// The size is passed along because the text may hold zero bytes, at which a plain C string would
// end.
std::string Std(const QByteArray& bytes) {
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

QByteArray Qt(const std::string& bytes) {
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// The reference side of the comparisons: the bytes go through the editor's own decoder to a
// QString and come back as UTF-8, the form in which the plain functions answer.
std::string EditorUtf8(const std::string& bytes) {
    return Std(DecodeText(Qt(bytes)).toUtf8());
}

// Bytes that are mostly text but may hold anything: pieces of valid UTF-8
// of every length, line breaks of every kind, byte-order marks, lone
// surrogates in UTF-8 form, stray continuation and lead bytes.
std::string RandomBytes(std::mt19937& random, std::size_t pieces) {
    // Neighbouring pieces may join into something valid: C3 followed by 80 is a well-formed
    // two-byte character, while C3 followed by "a" is an error. So the validity of the result is
    // not known from the pieces, and the tests ask Qt for it.
    static const char* const kPieces[] = {"a",
                                          "word ",
                                          "\r\n",
                                          "\r",
                                          "\n",
                                          "\xE2\x80\xA8",
                                          "\xE2\x80\xA9",
                                          "\xE2\x80\x94",
                                          "\xD0\x96",
                                          "\xD1\x8F",
                                          "\xF0\x9F\x98\x80",
                                          "\xEF\xBB\xBF",
                                          "\xEF\xBF\xBE",
                                          "\xED\xA0\x80",
                                          "\xC0\xAF",
                                          "\x80",
                                          "\xBF",
                                          "\xC3",
                                          "\xE2\x82",
                                          "\xF4\x90\x80\x80",
                                          "\xFF",
                                          "\xFE",
                                          "\xF8",
                                          "\x00",
                                          "[b]",
                                          "0123456789abcdef"};
    // Both bounds of this distribution are inclusive, hence the last index and not the count.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
    std::string bytes;
    for (std::size_t i = 0; i < pieces; ++i) {
        const char* piece = kPieces[pick(random)];
        // The piece that is a single zero byte has a C string length of 0 and would add nothing,
        // so its length is given as 1.
        bytes.append(piece, piece[0] == '\0' ? 1 : std::char_traits<char>::length(piece));
    }
    return bytes;
}

TEST(DecodeTextToUtf8, GivesWhatTheEditorReadsForEveryKindOfFile) {
    // Texts with zero bytes inside are built with an explicit length, which must be kept in step
    // with the literal: the longest UTF-16LE case is 2 bytes of mark, 12 of whole units and 1 odd
    // byte, 15 in all. Literals are split after an escape where the next letter is a hex digit,
    // since "\xFE" followed directly by A would be read as one longer escape.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"UTF-8", "\xD0\x96 [b]x[/b] \xF0\x9F\x98\x80"},
        {"UTF-8 mark", "\xEF\xBB\xBFplain"},
        {"UTF-8 mark twice", "\xEF\xBB\xBF\xEF\xBB\xBFtwice"},
        {"UTF-8 mark, then malformed bytes",
         "\xEF\xBB\xBF"
         "a\x80"
         "b\xC3"
         "c\xE2\x82"
         "d\xED\xA0\x80"
         "e\xF4\x90\x80\x80"
         "f\xC3"},
        {"UTF-8 mark, non-characters", "\xEF\xBB\xBF\xEF\xBF\xBE\xEF\xBF\xBF"},
        {"Windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2 \x88\x98\xA0\xB8"},
        {"UTF-16LE with a pair, a lone high, a lone low and an odd byte",
         std::string("\xFF\xFE"
                     "A\0"
                     "\x3D\xD8\x00\xDE"
                     "\x3D\xD8"
                     "B\0"
                     "\x00\xDE"
                     "C",
                     15)},
        {"UTF-16LE ending in a high surrogate", std::string("\xFF\xFE"
                                                            "A\0"
                                                            "\x3D\xD8",
                                                            6)},
        {"UTF-16BE", std::string("\xFE\xFF\x04\x16\xD8\x3D\xDE\x00\x00\n", 10)},
        {"UTF-16 mark alone", "\xFF\xFE"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeTextToUtf8(c.bytes), EditorUtf8(c.bytes)) << c.name;
    }

    // The seed is fixed, so a failing round comes back with the same bytes on the next run.
    std::mt19937 random(15);
    // Round 0 gives empty input. The piece count repeats every 40 rounds and the mark every 4, so
    // round 2 and round 42 both put two pieces behind FF FE, but with different random picks.
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = RandomBytes(random, std::size_t(round % 40));
        // A remainder of 0 adds no mark, which leaves the decoder to judge the encoding from the
        // bytes themselves. Behind a UTF-16 mark the same pieces are read as two-byte units, odd
        // lengths and broken pairs included.
        switch (round % 4) {
            case 1:
                bytes.insert(0, "\xEF\xBB\xBF");
                break;
            case 2:
                bytes.insert(0, "\xFF\xFE");
                break;
            case 3:
                bytes.insert(0, "\xFE\xFF");
                break;
        }
        // Stops at the first difference rather than repeating it for thousands of rounds, and
        // shows the input in hex because it may not be printable.
        ASSERT_EQ(DecodeTextToUtf8(bytes), EditorUtf8(bytes))
            << QByteArray::fromStdString(bytes).toHex(' ').toStdString();
    }
}

// The check goes sixteen bytes at a time where it can; sequences that cross
// from one block to the next must be judged as whole ones.
TEST(IsValidUtf8, AgreesWithQtsStrictDecoderAtEveryOffset) {
    std::mt19937 random(16);
    for (int round = 0; round < 5000; ++round) {
        // Up to 63 pieces make texts that span several sixteen-byte blocks, and the varied piece
        // lengths move the sequences to different offsets within them.
        const std::string bytes = RandomBytes(random, std::size_t(round % 64));
        // Stateless makes a sequence cut off at the end an error instead of a remainder kept for a
        // next call. ConvertInitialBom has a leading mark decoded like any other character instead
        // of dropped.
        QStringDecoder strict(QStringDecoder::Utf8, QStringConverter::Flag::Stateless |
                                                        QStringConverter::Flag::ConvertInitialBom);
        // The call only returns a proxy; turning it into a QString runs the decoder. With auto
        // here, hasError() would be asked before anything was decoded.
        const QString decoded = strict(Qt(bytes));  // the decoder finds errors as it goes
        static_cast<void>(decoded);
        ASSERT_EQ(IsValidUtf8(std::string_view(bytes)), !strict.hasError())
            << QByteArray::fromStdString(bytes).toHex(' ').toStdString();
    }
    // A lead byte as the last of a block, with its continuation in the next,
    // or cut off at the end.
    const std::string sixteen(15, 'x');
    // Fifteen x bytes put the lead byte at index 15, the last of the first block, and its
    // continuation at index 16, the first of the second.
    EXPECT_TRUE(IsValidUtf8(sixteen + "\xD0\x96" + sixteen));
    // The byte after the lead is an x, which is no continuation, so the block boundary must not
    // hide the error.
    EXPECT_FALSE(IsValidUtf8(sixteen + "\xD0" + sixteen));
    // Here the text ends at the block's last byte with the lead still waiting for its
    // continuation.
    EXPECT_FALSE(IsValidUtf8(sixteen + "\xD0"));
    // A four-byte character with its lead at index 15 and all three continuations in the next
    // block.
    EXPECT_TRUE(IsValidUtf8(sixteen + "\xF0\x9F\x98\x80" + sixteen));
}

TEST(NormalizeLineBreaksUtf8, GivesWhatTheEditorGives) {
    std::mt19937 random(17);
    for (int round = 0; round < 3000; ++round) {
        // Only valid UTF-8 reaches this step.
        const std::string text = DecodeTextToUtf8(RandomBytes(random, std::size_t(round % 50)));
        // Both sides start from the same decoded text, so a difference comes from the line break
        // step and not from decoding.
        ASSERT_EQ(NormalizeLineBreaksUtf8(text),
                  Std(NormalizeLineBreaks(QString::fromUtf8(Qt(text))).toUtf8()))
            << QByteArray::fromStdString(text).toHex(' ').toStdString();
        // The opposite direction is checked on the text as decoded, not on the normalized one, so
        // it meets mixed and lone line breaks too.
        ASSERT_EQ(WithCrLfLinesUtf8(text), Std(WithCrLfLines(QString::fromUtf8(Qt(text))).toUtf8()))
            << QByteArray::fromStdString(text).toHex(' ').toStdString();
    }
}

TEST(IniValueUtf8, FindsTheValueTheSettingsReaderFinds) {
    // Only inputs are listed. The expected value is whatever TIniFile finds, so a change to its
    // rules on case, spaces, line ends or repeated keys has to be made in IniValueUtf8 as well.
    const char* const texts[] = {
        "[Addresses]\nImageServerBase=https://img.test\n",
        "[addresses]\r\nimageserverbase = https://a \r\n",
        "\xEF\xBB\xBF[ ADDRESSES ]\n  ImageServerBase\t=\thttps://b\n",
        "[Addresses]\nImageServerBase=first\nIMAGESERVERBASE=second\n",
        "[Addresses]\nOther=1\n[Elsewhere]\nImageServerBase=no\n[Addresses]\nImageServerBase="
        "later\n",
        "[Addresses]\nImageServerBase\n",
        "[Addresses]\nImageServerBase==x=y\n",
        "[Addresses]\n;ImageServerBase=comment\n ;x\n",
        "ImageServerBase=before any section\n[Addresses]\n",
        "[Addresses]\rImageServerBase=lone CR\r",
        "[Addresses]\xE2\x80\xA8ImageServerBase=line separator",
        "[Addresses]\n\xC2\xA0ImageServerBase\xC2\xA0=\xE3\x80\x80no-break\xE2\x80\x83\n",
        "[Addresses]\nImageServerBa\xC5\xBF\x65=long s\n",
        "[Addresses]\n\xE2\x84\xAA=kelvin\nImageServerBase=k\n",
        "[\xC4\xB0mageServerBase]\n[Addresses]\n\xC4\xB0mageServerBase=dotted capital\n",
        "[Addresses\n]\nImageServerBase=broken header\n",
        "[]\nImageServerBase=empty section\n",
        "[Addresses]\n[]\nImageServerBase=after brackets with nothing between\n",
        "[Addresses]\n=no key\nImageServerBase=x\n",
        "",
    };
    for (const char* text : texts) {
        // The default is the word "fallback", which appears in none of the texts, so a key that
        // was not found cannot be taken for one with an empty value.
        const QString expected =
            TIniFile::Parse(QString::fromUtf8(text))
                .Value(QStringLiteral("Addresses"), QStringLiteral("ImageServerBase"),
                       QStringLiteral("fallback"));
        // The plain side starts from the raw bytes and decodes them itself, so a byte-order mark
        // before the first header is covered as well.
        EXPECT_EQ(IniValueUtf8(DecodeTextToUtf8(text), "Addresses", "ImageServerBase", "fallback"),
                  expected.toStdString())
            << text;
    }
}

}  // namespace
