/*
 * Checks the text search and the editor's zoom steps, which share no state. A search returns the
 * start offsets of its matches in ascending order, and the functions for the next match, the
 * previous match and the match index work on such a list. The zoom tests cover stepping through
 * the levels and reading a stored percentage.
 */
#include <gtest/gtest.h>
#include <vector>

#include <QString>

#include "editor/TextSearch.h"
#include "editor/ZoomLevels.h"

namespace {

// Reads up to the terminating zero, so a test text cannot hold a zero character itself.
QString S(const char16_t* text) {
    return QString::fromUtf16(text);
}

struct MatchCase {
    const char16_t* text;
    const char16_t* pattern;
    bool matchCase;
    bool wholeWords;
    // Offsets count UTF-16 units. In the case with U+1D400 that letter takes units 8 and 9, so the
    // last "cat" starts at 11 and not at 10.
    std::vector<int> starts;
};

}  // namespace

// Whole words are judged by the characters on both sides. In "aa aaa aa" the tries at 3 and 4 each
// touch another "a", which leaves 0 and 7. Ignoring case does not turn "ß" into "SS", so "STRASSE"
// is no match.
TEST(TextSearch, FindsEveryMatchWithTheCaseAndWholeWordOptions) {
    const MatchCase cases[] = {
        {u"Cat cat CAT", u"cat", false, false, {0, 4, 8}},
        {u"Cat cat CAT", u"cat", true, false, {4}},
        // Matches never overlap, and a whole word may start inside a rejected match.
        {u"aaaa", u"aa", false, false, {0, 2}},
        {u"aaa a", u"a", false, true, {4}},
        {u"aa aaa aa", u"aa", false, true, {0, 7}},
        // Letters, digits and "_" join a word; punctuation and markup do not.
        {u"cat cats _cat cat1 [b]cat[/b] cat.", u"cat", false, true, {0, 22, 30}},
        // Letters outside ASCII and outside the BMP are word characters too.
        {u"Straße straße STRASSE", u"straße", false, false, {0, 7}},
        {u"\u00E9cat cat\U0001D400 cat", u"cat", false, true, {11}},
        {u"Кот кот КОТ котик", u"кот", false, true, {0, 4, 8}},
        {u"anything", u"", false, false, {}},
        {u"", u"x", false, false, {}},
        // The pattern is taken literally, with no wildcards.
        {u"a.c abc a.c", u"a.c", false, false, {0, 8}},
    };
    for (const MatchCase& c : cases) {
        // The two options are plain bools filled in by position: match case first, then whole
        // words.
        EXPECT_EQ(FindAllMatches(S(c.text), S(c.pattern), {c.matchCase, c.wholeWords}), c.starts)
            << QString::fromUtf16(c.text).toStdString() << " / "
            << QString::fromUtf16(c.pattern).toStdString();
    }
}

// The next match is the first one starting at or after the position. The previous match must also
// end by the position: 20 + 3 = 23 fits at 23 but not at 22, which falls back to 10.
TEST(TextSearch, NextAndPreviousMatchWrapOnlyWhenAsked) {
    const std::vector<int> starts = {2, 10, 20};  // each 3 long
    EXPECT_EQ(NextMatch(starts, 0, false), 2);
    EXPECT_EQ(NextMatch(starts, 10, false), 10);
    EXPECT_EQ(NextMatch(starts, 11, false), 20);
    EXPECT_EQ(NextMatch(starts, 21, false), -1);
    EXPECT_EQ(NextMatch(starts, 21, true), 2);

    EXPECT_EQ(PreviousMatch(starts, 3, 23, false), 20);
    EXPECT_EQ(PreviousMatch(starts, 3, 22, false), 10);  // the match at 20 is not before 22
    EXPECT_EQ(PreviousMatch(starts, 3, 13, false), 10);
    EXPECT_EQ(PreviousMatch(starts, 3, 4, false), -1);
    EXPECT_EQ(PreviousMatch(starts, 3, 4, true), 20);

    // With no matches there is nothing to wrap to, so the result stays -1 even when wrapping is
    // asked for.
    EXPECT_EQ(NextMatch({}, 0, true), -1);
    EXPECT_EQ(PreviousMatch({}, 3, 0, true), -1);
    // The result is an index into the list, not an offset, and only an exact start counts.
    EXPECT_EQ(MatchIndexAt(starts, 10), 1);
    EXPECT_EQ(MatchIndexAt(starts, 11), -1);
}

TEST(TextSearch, APatternWithLineBreaksMatchesTheDocumentsParagraphBreaks) {
    const QString paragraph(QChar(QChar::ParagraphSeparator));
    // "\r\n" has to become one separator, not two, or the pattern would look for an empty
    // paragraph between the lines.
    for (const char16_t* pattern : {u"a\r\nb", u"a\nb", u"a\rb", u"a\u2028b"}) {
        EXPECT_EQ(PatternForDocument(S(pattern)), QStringLiteral("a") + paragraph + u'b');
    }
}

// The levels are not evenly spaced: one step up from 100 gives 110, three give 150. Steps beyond
// 50 or 300 are dropped.
TEST(ZoomLevels, StepsGoFromLevelToLevelAndStopAtTheEnds) {
    EXPECT_EQ(ZoomBySteps(100, 1), 110);
    EXPECT_EQ(ZoomBySteps(100, -1), 90);
    EXPECT_EQ(ZoomBySteps(100, 3), 150);
    EXPECT_EQ(ZoomBySteps(100, -2), 80);
    EXPECT_EQ(ZoomBySteps(300, 1), 300);
    EXPECT_EQ(ZoomBySteps(50, -4), 50);
    // A level between two steps goes to the nearer one in that direction.
    EXPECT_EQ(ZoomBySteps(105, 1), 110);
    EXPECT_EQ(ZoomBySteps(105, -1), 100);
}

TEST(ZoomLevels, OnlyAWholeNumberWithinTheRangeIsTakenFromTheSettings) {
    // Both ends of the range, 50 and 300, are accepted, and so is 105, which lies between two
    // steps. Spaces around the number are ignored; whatever is rejected gives 100.
    const struct {
        const char* text;
        int percent;
    } cases[] = {
        {"150", 150}, {" 67 ", 67}, {"105", 105}, {"50", 50},   {"300", 300}, {"", 100},
        {"49", 100},  {"301", 100}, {"-10", 100}, {"abc", 100}, {"1e3", 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZoomFromText(QString::fromLatin1(c.text)), c.percent) << c.text;
    }
}
