/*
 * Checks the text helpers behind the link, e-mail and image prompts without any window. They trim
 * an answer, build a tag pair from it together with a caret position, and decide whether a text
 * looks like an address.
 */
#include <gtest/gtest.h>

#include "editor/DescriptionPrompt.h"

TEST(TagPair, DescriptionGoesBetweenTheTagsAndTheCaretToWhereTheAddressGoes) {
    struct Case {
        const char* tag;
        QString answer;
        const char* text;
        int caretBack;
    };
    // caretBack counts from the end of the inserted text: 6 for "[/url]", plus the "]" and the
    // description if there is one. The emoji takes two UTF-16 units, so the last case adds 9.
    const Case cases[] = {
        {"url", QStringLiteral("Home page"), "[url=]Home page[/url]", 6 + 10},
        {"url", QString(), "[url][/url]", 6},
        {"url", QStringLiteral("   \t "), "[url][/url]", 6},
        {"url", QStringLiteral(" \x01Home\x1f "), "[url=]Home[/url]", 6 + 5},
        {"email", QStringLiteral("me"), "[email=]me[/email]", 8 + 3},
        {"email", QString(), "[email][/email]", 8},
        {"url", QStringLiteral("a b"), "[url=]a b[/url]", 6 + 4},
        {"url", QStringLiteral("Grüße 😀"), "[url=]Grüße 😀[/url]", 6 + 9},
    };
    for (const Case& c : cases) {
        const TTagPairInsertion result = BuildTagPair(QLatin1String(c.tag), c.answer);
        EXPECT_EQ(result.text, QString::fromUtf8(c.text)) << c.text;
        EXPECT_EQ(result.caretBack, c.caretBack) << c.text;
    }
}

TEST(TagPair, TrimDropsBlanksAndControlCharactersOnly) {
    EXPECT_EQ(TrimBlanksAndControls(QStringLiteral("\r\n x y \x7f")), QStringLiteral("x y \x7f"));
    // QString::trimmed would remove a no-break space; this function must keep it.
    EXPECT_EQ(TrimBlanksAndControls(QStringLiteral("\u00a0x")), QStringLiteral("\u00a0x"));
    EXPECT_TRUE(TrimBlanksAndControls(QStringLiteral(" \t\x01 ")).isEmpty());
}

TEST(ImageAddress, OnlyOneWordWithASchemeOrWwwLooksLikeAnAddress) {
    // Blanks around the address are ignored, but one inside it, or a line break, rules it out.
    const std::pair<const char*, bool> cases[] = {
        {"http://host/a.png", true},
        {"  https://h/p?q=1 ", true},
        {"ftp://h/x", true},
        {"www.host.org/a.gif", true},
        {"word", false},
        {"http://a b", false},
        {"", false},
        {"mailto:me@x", false},
        {"http://a\r\nb", false},
    };
    for (const auto& [text, looks] : cases) {
        EXPECT_EQ(LooksLikeAddress(QString::fromUtf8(text)), looks) << text;
    }
}
