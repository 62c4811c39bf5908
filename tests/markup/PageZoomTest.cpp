/*
 * Runs ZoomStyleSheet over small style sheets at a given percentage and compares the whole
 * resulting text, so untouched parts must survive unchanged.
 */
#include <gtest/gtest.h>

#include <QString>

#include "markup/PageZoom.h"

// Results keep at most two decimals without trailing zeros: 33.333px at 50 percent becomes
// 16.67px, and .5px at 150 becomes 0.75px. The unit keeps its letter case, as 9PT to 18PT shows.
TEST(PageZoom, ScalesAbsoluteLengthsAndLeavesEverythingElse) {
    const struct {
        const char* css;
        int percent;
        const char* zoomed;
    } cases[] = {
        {"p { font-size: 10pt; margin: 4px 0 -2px .5px }", 150,
         "p { font-size: 15pt; margin: 6px 0 -3px 0.75px }"},
        {"body{font:9PT Verdana;padding:3Px}", 200, "body{font:18PT Verdana;padding:6Px}"},
        {"td { width: 33.333px }", 50, "td { width: 16.67px }"},
        // Relative lengths follow the scaled ones; colours, names and
        // addresses keep their numbers.
        {"h2 { font-size: 1.2em; width: 50% }", 150, "h2 { font-size: 1.2em; width: 50% }"},
        {"#12px, .h2px, a-1px { color: #123 }", 200, "#12px, .h2px, a-1px { color: #123 }"},
        {"i { background: url(10px.png) }", 200, "i { background: url(10px.png) }"},
        {"b { margin: 0px }", 150, "b { margin: 0px }"},
        {"b { margin: 10px }", 100, "b { margin: 10px }"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZoomStyleSheet(QString::fromLatin1(c.css), c.percent),
                  QString::fromLatin1(c.zoomed))
            << c.css;
    }
}
