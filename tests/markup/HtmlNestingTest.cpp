/*
 * Checks THtmlNesting, which walks HTML and reports line breaks outside tables, against two
 * references: hand-written expectations and the text Qt's own HTML reader produces. One case table
 * feeds both tests: Follow turns a scan into a short string such as "2p 1p", and
 * TopFrameLineSeparators counts what QTextDocument made of the same markup. Further tests resume a
 * scan from a saved position and check which style sheets StyleSheetIsLocal accepts.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

#include "markup/HtmlNesting.h"
#include "tests/support/TestSupport.h"

namespace {

struct Scan {
    QString breaks;  // per line break in the top frame: its depth, then "p" where patchable
    // Goes false when the scan met markup the model does not follow; breaks found before that
    // point are still listed.
    bool certain = true;
};

// Certain() is read only after the loop has run to its end, because markup that makes the scan
// uncertain may come after the last reported break.
Scan Follow(const QString& html) {
    THtmlNesting nesting(html);
    THtmlNesting::Break found;
    QStringList breaks;
    while (nesting.NextTopFrameBreak(&found)) {
        breaks.append(QString::number(found.depth) +
                      (found.plain ? QStringLiteral("p") : QString()));
    }
    return Scan{breaks.join(u' '), nesting.Certain()};
}

// Line separators Qt's reader puts into the document's top frame.
int TopFrameLineSeparators(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    int count = 0;
    // The iterator yields blocks and child frames in turn. A table is a child frame, for which
    // currentBlock() is invalid, so breaks inside cells are left out of the count.
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (it.currentBlock().isValid()) {
            count += int(it.currentBlock().text().count(QChar::LineSeparator));
        }
    }
    return count;
}

struct Case {
    const char* html;
    const char* breaks;
    bool certain;
};

// Depth is the number of elements open at the break. In "<div>a<b>b<br>c</b>d<br>" the first break
// has div and b open (2p), the second only div (1p). Cases marked false end their list at the
// markup that is not followed, so the later <br> after <foo> is absent.
const Case kCases[] = {
    // The message's box and what opens and closes in it.
    {"<html><body><div>a<br>b<br></div></body></html>", "3p 3p", true},
    {"<div>a<b>b<br>c</b>d<br>", "2p 1p", true},
    {"<div><b>x<br>y", "2p", true},  // an unclosed element stays open
    {"</b>x<br>", "0p", true},       // a closing tag with nothing to close is ignored
    {"<div><center>a<br></center>b<br>", "2p 1p", true},
    {"<div><font color=red>a<br></font></div>b<br>", "2p 0p", true},
    // Paragraphs close the inline elements around them only inside another
    // paragraph.
    {"<div><b>x<p>y<br>", "3p", true},
    {"<p><b>x<p>y<br>", "1p", true},
    // Elements closed at once.
    {"<b/>x<br>", "0p", true},
    {"<a href=x/>y<br>", "0p", true},      // the "/" before ">" closes it
    {"<a href=\"x/\">y<br>", "1p", true},  // not inside quotes
    {"<a href='it\\'s/'>y<br>", "1p", true},
    {"<img src=a.gif>x<br>", "0p", true},
    {"<!-- <b> -->x<br>", "0p", true},
    // Tables, lists and hidden elements.
    {"<div><table><tr><td>a<br></td></tr></table>b<br>", "1p", true},
    {"<div><table><tr><td>a</td></tr></table></td>b<br>", "1p", true},
    {"<ul><li>a<br></ul>x<br>", "2 0p", true},
    {"<div><li>a<br></div>x<br>", "2 0p", true},
    {"<head><title>t<br></title></head><body>x<br>", "1p", true},
    {"<div>x</td><td>y<br></td></tr></table>z<br>", "1p", true},      // a cell makes its own table
    {"<div>x</tr><tr><td>y<br></td></tr></table>z<br>", "1p", true},  // a row too
    // What the model does not follow.
    {"<div>a<br><foo>b<br>", "1p", false},
    {"<div>a<br><b style=\"color:red\">b<br>", "1p", false},
    {"<div>a<br><p align=center>b<br>", "1p", false},
    {"<div>a<br></br>", "1p", false},
    {"<table><td>x<br>", "", false},
    {"<table><tr><br>", "", false},
    {"<div>a<br><!x>b<br>", "1p", false},
    {"<div>a<br><\"b\">", "1p", false},
};

}  // namespace

TEST(HtmlNestingTest, FollowsTheReadersNesting) {
    for (const Case& c : kCases) {
        const Scan scan = Follow(QString::fromUtf8(c.html));
        EXPECT_EQ(scan.breaks.toStdString(), c.breaks) << c.html;
        EXPECT_EQ(scan.certain, c.certain) << c.html;
    }
}

// Only the number of breaks is compared here, not their depths. Each certain case runs alone and
// inside the preview page in place of "$$$"; uncertain ones are skipped because their scan stops
// early and would count too few.
TEST(HtmlNestingTest, CountsTheLineSeparatorsTheReaderPutsIntoTheTopFrame) {
    QFile preview(SourceDataFolder() + QStringLiteral("/preview/Korvane.html"));
    ASSERT_TRUE(preview.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(preview.readAll());
    QStringList documents{page};
    for (const Case& c : kCases) {
        if (c.certain) {
            documents.append(QString::fromUtf8(c.html));
            documents.append(
                QString(page).replace(QStringLiteral("$$$"), QString::fromUtf8(c.html)));
        }
    }
    for (const QString& html : documents) {
        // An empty string would otherwise split into one empty part and count as one break instead
        // of none.
        const QStringList breaks = Follow(html).breaks.split(u' ', Qt::SkipEmptyParts);
        EXPECT_EQ(breaks.size(), TopFrameLineSeparators(html)) << html.toStdString();
    }
}

TEST(HtmlNestingTest, StartsWhereItIsToldWithTheElementsOpenThere) {
    const QString html = QStringLiteral("<html><body><div class=box>one<br>two<b>three<br>four");
    THtmlNesting whole(html);
    THtmlNesting::Break first;
    ASSERT_TRUE(whole.NextTopFrameBreak(&first));
    EXPECT_EQ(first.end, html.indexOf(QStringLiteral("two")));
    EXPECT_EQ(first.innermost, html.indexOf(QStringLiteral("<div")));
    EXPECT_EQ(first.contentStart, html.indexOf(QStringLiteral("one")));

    // Resumes just past the first <br> with html, body and div handed over as open, so the break
    // after <b> has depth 4. Positions still refer to the whole html, not to the starting point.
    THtmlNesting rest(html, first.end, whole.Open());
    THtmlNesting::Break second;
    ASSERT_TRUE(rest.NextTopFrameBreak(&second));
    EXPECT_EQ(second.depth, 4);
    EXPECT_EQ(second.innermost, html.indexOf(QStringLiteral("<b>")));
    EXPECT_FALSE(rest.NextTopFrameBreak(&second));
    EXPECT_TRUE(rest.Certain());
}

TEST(HtmlNestingTest, StyleSheetsThatStyleEachElementByItselfAreLocal) {
    QFile shipped(SourceDataFolder() + QStringLiteral("/styles/Korvane.css"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_TRUE(StyleSheetIsLocal(QString::fromUtf8(shipped.readAll())));

    struct Sheet {
        const char* css;
        bool local;
    };
    // Selectors and properties inside a CSS comment do not count, property names match in any
    // case, and @charset is accepted at the start but not after a rule.
    const Sheet sheets[] = {
        {"", true},
        {"td.lgf, a[href] { color: red; margin: 2px }", true},
        {"/* a:hover + b ~ c { display: none } */ .x { color: red }", true},
        {"a:hover { color: red }", false},  // a pseudo-class
        {"p + b { color: red }", false},    // a sibling
        {"p ~ b { color: red }", false},
        {".x { display: none }", false},     // takes elements out of the text
        {".x { white-space: pre }", false},  // runs lines together differently
        {".x { float: left }", false},
        {".x { page-break-before: always }", false},
        {".x { -qt-paragraph-type: empty }", false},
        {"@import url(other.css);", false},
        {"@charset \"UTF-8\";\n.x { color: red }", true},  // the encoding styles nothing
        {".x { color: red } @charset \"UTF-8\";", false},
        {".x { DISPLAY: block }", false},
    };
    for (const Sheet& sheet : sheets) {
        EXPECT_EQ(StyleSheetIsLocal(QString::fromUtf8(sheet.css)), sheet.local) << sheet.css;
    }
}
