#include <gtest/gtest.h>

#include "editor/MessageLength.h"

TEST(ForumLength, CountsCharactersAndEachLineBreakAsTwo) {
    const struct {
        const char16_t* text;
        qsizetype length;
    } cases[] = {
        {u"", 0},
        {u"abc", 3},
        {u"a\r\nb", 4},
        {u"a\nb", 4},          // sent as CR LF all the same
        {u"\n\n", 4},          // a break at the start
        {u"\U0001F600!", 2},   // one character outside the basic plane
        {u"\u044F\u0436", 2},  // Cyrillic
        {u"\xD83D", 1},        // a lone half of a pair is still one
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(ForumLength(text), c.length) << text.toStdString();
    }
}
