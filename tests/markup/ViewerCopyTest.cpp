/*
 * Checks ViewerCopy, which rewrites a page's HTML into inline styles and Qt's own rich text
 * properties. A table holds an input, the exact output and a zoom for each case, and one test runs
 * them all. The comparison is of whole strings, so the order of attributes and the spacing in an
 * expected text count too. A second test hands a copy to THtmlNesting, to check that the styles
 * ViewerCopy writes for text sizes do not stop that model from finding line breaks.
 */
#include <gtest/gtest.h>

#include <QString>

#include "markup/HtmlNesting.h"
#include "markup/ViewerCopy.h"

namespace {

// The name appears only in failure messages. The zoom is a percentage and comes last with a
// default, so that rows at normal size can leave it out.
struct CopyCase {
    const char* name;
    const char* html;
    const char* expected;
    int zoom = 100;
};

// Sizes 1, 2, 3, 4, 5 and 7 are expected as 10, 13, 16, 18, 24 and 48 px at zoom 100, and size 2
// at zoom 200 as 26 px. A signed size is added to 3 and then limited: +1 gives 4 and so 18 px, +9
// would give 12 and is held at 7, so 48 px. The new font-size is put in front of the element's own
// style because the later of two equal declarations wins in CSS.
const CopyCase kCases[] = {
    // Text sizes: the browser's pixels, at the page's zoom.
    {"nominal: every absolute size",
     "<font size=\"1\">a</font><font size=\"3\">b</font><font size=\"7\">c</font>",
     "<font style=\"font-size:10px\">a</font><font style=\"font-size:16px\">b</font>"
     "<font style=\"font-size:48px\">c</font>"},
    {"nominal: unquoted, among other attributes", "<font color=red size=5 face=\"Arial\">a</font>",
     "<font color=red style=\"font-size:24px\" face=\"Arial\">a</font>"},
    {"relative sizes count from 3 and stay within 1..7",
     "<font size=+1>a</font><font size=-1>b</font><font size=+9>c</font><font size=0>d</font>",
     "<font style=\"font-size:18px\">a</font><font style=\"font-size:13px\">b</font>"
     "<font style=\"font-size:48px\">c</font><font style=\"font-size:10px\">d</font>"},
    {"the element's own style keeps the last word", "<font size=7 style=\"font-size:9px\">a</font>",
     "<font style=\"font-size:48px;font-size:9px\">a</font>"},
    {"robustness: a size that is no number stays as written", "<font size=big>a</font>",
     "<font size=big>a</font>"},
    {"zoomed", "<font size=\"2\">a</font>", "<font style=\"font-size:26px\">a</font>", 200},

    // Rules.
    {"a rule that opens a centred block goes before it",
     "a<br><center><hr width=100% size=1></center><br>b",
     "a<br><hr width=100% size=1><center></center><br>b"},
    {"a rule elsewhere in a centred block stays", "<center>x<hr></center>",
     "<center>x<hr></center>"},

    // Lists.
    {"an item outside a list gets a list until its box ends",
     "<div class=postbody>a<br><li>stray<br>more<br></div>end",
     "<div class=postbody>a<br><ul style=\"margin-left:18px; -qt-list-indent:0\"><li>stray<br>"
     "more<br></ul></div>end"},
    {"a stray item's list ends with the text", "<li>stray",
     "<ul style=\"margin-left:18px; -qt-list-indent:0\"><li>stray</ul>"},
    {"a stray item in a table cell: the list closes in the cell, not at a cell inside it",
     "<table><tr><td><li>x<table><tr><td>in</td></tr></table>y</td></tr></table>",
     "<table><tr><td><ul style=\"margin-left:18px; -qt-list-indent:0\"><li>x<table><tr><td>in"
     "</td></tr></table>y</ul></td></tr></table>"},
    {"items of a list: the line break ending each goes, the one opening the list stays",
     "<ul><br><li>one<br><li>two<br></ul><br><ol><li>three<br></li></ol>",
     "<ul><br><li>one<li>two</ul><br><ol><li>three</li></ol>"},
    {"a line break outside lists before an item's text stays", "a<br>b<br><ul><li>c</ul>",
     "a<br>b<br><ul><li>c</ul>"},

    // Raw HTML of moderation mode.
    {"a bordered box becomes a frame, its padding the margins of what it holds",
     "<div style=\"border: 2px solid #5A6E8C; padding: 10px; width: 300px; color: red\">A"
     "</div>b",
     "<table border=\"2\" cellspacing=\"0\" cellpadding=\"0\" style=\"-qt-table-type:frame; "
     "border-style:solid; border-color:#5A6E8C\" width=\"300\"><tr><td><div "
     "style=\"margin:10px;color:red;\">A</div></td></tr></table>b"},
    {"nested boxes close in order; a border without a style draws none",
     "<div style=\"padding:4px; border: 1px\"><div>in</div><div style=\"width:50%\">x</div>"
     "</div>",
     "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" style=\"-qt-table-type:frame; "
     "border-style:none; border-color:black\"><tr><td><div style=\"margin:4px;\"><div>in</div>"
     "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" style=\"-qt-table-type:frame; "
     "border-style:none; border-color:black\" width=\"50%\"><tr><td><div style=\"\">x</div>"
     "</td></tr></table></div></td></tr></table>"},
    {"a border with a style but no width is 3 px wide",
     "<div style=\"border-style: dashed\">a</div>",
     "<table border=\"3\" cellspacing=\"0\" cellpadding=\"0\" style=\"-qt-table-type:frame; "
     "border-style:dashed; border-color:black\"><tr><td><div style=\"\">a</div></td></tr>"
     "</table>"},
    {"a div styled otherwise stays", "<div style=\"color:red\">a</div>",
     "<div style=\"color:red\">a</div>"},
    {"hidden elements go with what they hold",
     "a<div style=\"display: none\">x<div>y</div>z</div>b<span style=\"DISPLAY:None\">s</span>"
     "<img style=\"display:none\" src=x>c",
     "ab"
     "c"},
    {"robustness: a hidden element never closed loses its tag only",
     "a<span style=\"display:none\">b", "ab"},

    // Words.
    {"a slash inside a word joins it to what follows",
     "<a href=\"http://x.example/a/b\">http://x.example/a/b</a> and/or / x",
     "<a href=\"http://x.example/a/b\">http://\u2060x.example/\u2060a/\u2060b</a> "
     "and/\u2060or / x"},
    {"style sheets, titles and comments are copied as they are",
     "<title>a/b</title><style>p { background: url(a/b) }</style><!-- a/b <font size=7> -->",
     "<title>a/b</title><style>p { background: url(a/b) }</style><!-- a/b <font size=7> -->"},
    {"robustness: a lone < and an unclosed tag", "a < b <font size=7", "a < b <font size=7"},
    {"robustness: a quote inside a word of a tag does not hide its end",
     "<font face=it's size=2>x</font>", "<font face=it's style=\"font-size:13px\">x</font>"},
};

}  // namespace

TEST(ViewerCopy, WritesWhatTheReaderShowsOtherwiseInItsOwnTerms) {
    // In the rows for bordered boxes the div's style is split up: border and width go to a
    // one-cell table around it, padding becomes the margin of the inner div, and the rest, such as
    // the color, stays on that div. The closing tags of the table must follow the matching </div>,
    // which is why one row nests a plain div and a second box inside the first.
    for (const CopyCase& c : kCases) {
        EXPECT_EQ(ViewerCopy(QString::fromUtf8(c.html), c.zoom).toStdString(),
                  std::string(c.expected))
            << c.name;
    }
}

// The text sizes of the copy leave its line breaks patchable; any other
// style still ends the nesting model.
TEST(ViewerCopy, TheNestingModelFollowsTheCopysTextSizesOnly) {
    // The copy replaces size=5 with an inline font-size, so the model meets a style attribute
    // around the first break and none around the second.
    const QString sized = ViewerCopy(QStringLiteral("<font size=5>a<br>b</font><br>c"));
    THtmlNesting nesting(sized);
    THtmlNesting::Break found;
    ASSERT_TRUE(nesting.NextTopFrameBreak(&found));
    EXPECT_TRUE(found.plain);
    ASSERT_TRUE(nesting.NextTopFrameBreak(&found));
    // Still certain after both breaks, so the style was followed and not merely skipped over.
    EXPECT_TRUE(nesting.Certain());

    // The color is what ends the nesting here, as a font-size alone is accepted above. Certain is
    // checked as well because a false result alone could also mean that there are no more breaks.
    THtmlNesting styled(QStringLiteral("<font style=\"font-size:24px; color:red\">a<br>b</font>"));
    EXPECT_FALSE(styled.NextTopFrameBreak(&found));
    EXPECT_FALSE(styled.Certain());
}
