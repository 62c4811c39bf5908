#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include <QPalette>
#include <QPlainTextDocumentLayout>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "editor/MarkupHighlighter.h"
#include "editor/MessageBuffer.h"

namespace {

// Colours no two roles share, so that a character's format tells its roles.
TMarkupColors TestColors() {
    TMarkupColors colors;
    colors.tag = QColor(0x10, 0x20, 0xc0);
    colors.value = QColor(0x10, 0x80, 0x10);
    colors.link = QColor(0x00, 0x00, 0x80);
    colors.smileBack = QColor(0xff, 0xee, 0x99);
    colors.literalBack = QColor(0xee, 0xee, 0xee);
    colors.hidden = QColor(0x88, 0x88, 0x88);
    colors.misspelled = QColor(0xcc, 0x00, 0x00);
    return colors;
}

// What the format of one character shows, as role names joined by "+".
std::string Describe(const QTextCharFormat& f, const TMarkupColors& c) {
    std::string names;
    const auto add = [&names](const char* name) {
        names += (names.empty() ? "" : "+") + std::string(name);
    };
    const QColor fore =
        f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor();
    const QColor back =
        f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color() : QColor();
    if (f.underlineStyle() == QTextCharFormat::DashUnderline && fore == c.tag) {
        add("unclosed");
    } else if (fore == c.tag) {
        add("tag");
    }
    if (fore == c.value) {
        add("value");
    }
    if (f.underlineStyle() == QTextCharFormat::SingleUnderline) {
        add("link");
    }
    if (back == c.smileBack) {
        add("smile");
    }
    if (back == c.literalBack) {
        add("literal");
    }
    if (fore == c.hidden && f.fontItalic()) {
        add("hidden");
    }
    return names;
}

// The document's lines, each run of characters with the same look written as
// {look:text}, text that looks as typed as it stands.
std::string Annotate(const QTextDocument& doc, const TMarkupColors& colors) {
    std::string out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        std::vector<std::string> looks(std::size_t(text.size()));
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            for (int i = range.start; i < range.start + range.length && i < text.size(); ++i) {
                looks[std::size_t(i)] = Describe(range.format, colors);
            }
        }
        for (int i = 0; i < text.size();) {
            int j = i + 1;
            while (j < text.size() && looks[std::size_t(j)] == looks[std::size_t(i)]) {
                ++j;
            }
            const std::string part = text.mid(i, j - i).toStdString();
            out += looks[std::size_t(i)].empty() ? part
                                                 : "{" + looks[std::size_t(i)] + ":" + part + "}";
            i = j;
        }
        if (block.next().isValid()) {
            out += '\n';
        }
    }
    return out;
}

// A document laid out as the editor lays it out, which reports its changes.
struct PlainDocument : QTextDocument {
    PlainDocument() { setDocumentLayout(new QPlainTextDocumentLayout(this)); }
};

struct HighlightCase {
    const char* text;
    const char* expected;
};

void PrintTo(const HighlightCase& c, std::ostream* out) {
    // On one line, as the test lists show it.
    for (const char* ch = c.text; *ch != '\0'; ++ch) {
        *out << (*ch == '\n' ? std::string("\\n") : std::string(1, *ch));
    }
}

const HighlightCase kCases[] = {
    {"[b]bold[/b] [foo] text", "{tag:[b]}bold{tag:[/b]} [foo] text"},
    {"[color=red]x[/color]", "{tag:[color=}{value:red}{tag:]}x{tag:[/color]}"},
    {"see ftp://a.b/c now", "see {link:ftp://a.b/c} now"},
    {"[url=ftp://x]site[/url]", "{tag:[url=}{value+link:ftp://x}{tag:]}site{tag:[/url]}"},
    {"smile :) and :cat: :dog:", "smile {smile::)} and {smile::cat:} :dog:"},
    {"[img]p.gif and no end", "{unclosed:[img]}p.gif and no end"},
    // Characters of two and four UTF-8 bytes before the markup: the
    // formats still fall on the right UTF-16 units.
    {"мир 😀 [i]x[/i] ёж", "мир 😀 {tag:[i]}x{tag:[/i]} ёж"},
    {"[no]a [b]\nb[/no] [b]", "{tag:[no]}{literal:a [b]}\n{literal:b}{tag:[/no]} {tag:[b]}"},
    {"[code]x\n[b]y\n[/code]z",
     "{tag:[code]}{literal:x}\n{tag+literal:[b]}{literal:y}\n{tag:[/code]}z"},
    {"[#]gone\n[/#]shown", "{tag:[#]}{hidden:gone}\n{tag:[/#]}shown"},
};

class HighlightLines : public ::testing::TestWithParam<HighlightCase> {};

TEST_P(HighlightLines, FormatsEachPartAsTheConverterReadsIt) {
    PlainDocument doc;
    TMarkupHighlighter highlighter(&doc, nullptr,
                                   [](std::string_view name) { return name == "cat"; });
    highlighter.SetColors(TestColors());
    doc.setPlainText(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(Annotate(doc, TestColors()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HighlightLines, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HighlightCase>& param) {
                             return "line" + std::to_string(param.index);
                         });

// Counts the lines highlighted.
class CountingHighlighter : public TMarkupHighlighter {
public:
    using TMarkupHighlighter::TMarkupHighlighter;
    int lines = 0;

protected:
    void highlightBlock(const QString& text) override {
        ++lines;
        TMarkupHighlighter::highlightBlock(text);
    }
};

// A keystroke highlights its own line and those after it whose state it
// changes: a plain letter one line, an opened [no] body every line up to its
// end, and taking it back shows the tags again.
TEST(MarkupHighlighter, AKeystrokeHighlightsWhatItCanChange) {
    PlainDocument doc;
    CountingHighlighter highlighter(&doc, nullptr, {});
    highlighter.SetColors(TestColors());
    QString text;
    for (int i = 0; i < 200; ++i) {
        text += QStringLiteral("line [b]%1[/b]\n").arg(i);
    }
    text += QStringLiteral("[/no]end");
    doc.setPlainText(text);
    const std::string before = Annotate(doc, TestColors());

    QTextCursor cursor(doc.findBlockByNumber(100));
    highlighter.lines = 0;
    cursor.insertText(QStringLiteral("x"));
    EXPECT_EQ(highlighter.lines, 1);

    highlighter.lines = 0;
    QTextCursor first(doc.findBlockByNumber(10));
    first.insertText(QStringLiteral("[no]"));
    EXPECT_EQ(highlighter.lines, 191);  // line 10 up to the line of [/no]
    EXPECT_NE(Annotate(doc, TestColors()).find("\n{literal:line [b]150[/b]}\n"), std::string::npos);

    for (int i = 0; i < 4; ++i) {
        first.deletePreviousChar();
    }
    cursor.deletePreviousChar();
    EXPECT_EQ(Annotate(doc, TestColors()), before);
}

TEST(MarkupHighlighter, ColoursFollowThePalette) {
    QPalette light;
    light.setColor(QPalette::Link, QColor(0x1f, 0x5a, 0x99));
    light.setColor(QPalette::LinkVisited, QColor(0x5b, 0x3f, 0x8c));
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    QPalette dark = light;
    dark.setColor(QPalette::Link, QColor(0x5f, 0xd6, 0xec));
    dark.setColor(QPalette::Base, QColor(0x0b, 0x0c, 0x0d));
    dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    const TMarkupColors l = MarkupColors(light, QColor(Qt::red));
    const TMarkupColors d = MarkupColors(dark, QColor(Qt::red));
    EXPECT_EQ(l.tag, light.color(QPalette::Link));
    EXPECT_EQ(d.tag, dark.color(QPalette::Link));
    // The literal background stays close to the base, dark on dark, light on light.
    EXPECT_GT(l.literalBack.lightness(), 200);
    EXPECT_LT(d.literalBack.lightness(), 60);
    EXPECT_NE(l.literalBack, light.color(QPalette::Base));
    EXPECT_EQ(l.misspelled, QColor(Qt::red));
}

}  // namespace

// A message too long to highlight within one turn of the event loop is
// highlighted a slice at a time after it; the state a line leaves carries
// across the slices, so every line ends up as highlighting all at once shows
// it, the body of a [no] that spans slices included.
TEST(MarkupHighlighter, ALongMessageIsHighlightedInSlices) {
    PlainDocument doc;
    TMarkupHighlighter highlighter(&doc, nullptr, {});
    highlighter.SetColors(TestColors());
    constexpr int kLines = 60000;
    constexpr int kBodyEnd = 30000;
    QString text = QStringLiteral("[no]start");
    std::string expected = "{tag:[no]}{literal:start}";
    for (int i = 1; i <= kLines; ++i) {
        const QString number = QString::number(i);
        if (i < kBodyEnd) {
            text += QStringLiteral("\nline [b]%1[/b]").arg(number);
            expected += "\n{literal:line [b]" + number.toStdString() + "[/b]}";
        } else {
            text += QStringLiteral("\n%1line [b]%2[/b]")
                        .arg(i == kBodyEnd ? QStringLiteral("[/no]") : QString(), number);
            expected += std::string(i == kBodyEnd ? "\n{tag:[/no]}" : "\n") + "line {tag:[b]}" +
                        number.toStdString() + "{tag:[/b]}";
        }
    }
    doc.setPlainText(text);
    EXPECT_TRUE(highlighter.ScanPending());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !highlighter.ScanPending(); }, 20000));
    EXPECT_EQ(Annotate(doc, TestColors()), expected);

    // A change then highlights what it changes at once, as before: the body
    // of a [#] opened five lines from the end runs to the end.
    QTextCursor cursor(doc.findBlockByNumber(kLines - 5));
    cursor.insertText(QStringLiteral("[#]"));
    EXPECT_FALSE(highlighter.ScanPending());
    const QList<QTextLayout::FormatRange> last = doc.lastBlock().layout()->formats();
    ASSERT_FALSE(last.isEmpty());
    EXPECT_EQ(Describe(last.first().format, TestColors()), "hidden");
}

// When the whole text is replaced by a long one, the highlighter stands
// aside rather than follow the change line by line, and highlights the new
// text afterwards; every line ends up highlighted.
TEST(MarkupHighlighter, AWholeLongTextSetIsHighlightedAfterwards) {
    TMessageBuffer memo;
    TMarkupHighlighter highlighter(memo.document(), nullptr, {});
    QObject::connect(&memo, &TMessageBuffer::BulkEdit, &highlighter,
                     &TMarkupHighlighter::StandAside);
    highlighter.SetColors(TestColors());
    QString text;
    std::string expected;
    // Long enough in the editor's form, where each line break is one unit.
    for (int i = 0; text.size() - i < TMessageBuffer::kBulkEditFrom; ++i) {
        const QString number = QString::number(i);
        text += QStringLiteral("line [b]%1[/b]\r\n").arg(number);
        expected += "line {tag:[b]}" + number.toStdString() + "{tag:[/b]}\n";
    }
    memo.SetText(text);
    const QTextDocument& doc = *memo.document();
    EXPECT_TRUE(doc.firstBlock().layout()->formats().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !highlighter.ScanPending() &&
                   !doc.lastBlock().previous().layout()->formats().isEmpty();
        },
        20000));
    EXPECT_EQ(Annotate(doc, TestColors()), expected);
}

// A long text put in place of a line in the middle: the lines after it are
// highlighted anew when the state it ends in reaches them, and short changes
// are highlighted at once again afterwards.
TEST(MarkupHighlighter, ALongTextPutInTheMiddleReachesTheLinesAfterIt) {
    TMessageBuffer memo;
    CountingHighlighter highlighter(memo.document(), nullptr, {});
    QObject::connect(&memo, &TMessageBuffer::BulkEdit, &highlighter,
                     &TMarkupHighlighter::StandAside);
    highlighter.SetColors(TestColors());
    memo.SetText(QStringLiteral("first [b]x[/b]\r\nmiddle\r\nlast [b]y[/b]"));
    const QTextDocument& doc = *memo.document();
    const auto firstFormat = [&](const QTextBlock& block) {
        const QList<QTextLayout::FormatRange> formats = block.layout()->formats();
        return formats.isEmpty() ? std::string("none")
                                 : Describe(formats.first().format, TestColors());
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !highlighter.ScanPending(); }, 5000));
    ASSERT_EQ(firstFormat(doc.lastBlock()), "tag");

    QString inserted;  // long enough in the editor's form, with one unit per break
    while (inserted.size() < 2 * TMessageBuffer::kBulkEditFrom) {
        inserted += QStringLiteral("line\r\n");
    }
    inserted += QStringLiteral("[#]");
    memo.SetSelStart(int(memo.Text().indexOf(QStringLiteral("middle"))));
    memo.SetSelLength(6);
    memo.ReplaceSelection(inserted);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !highlighter.ScanPending() && firstFormat(doc.lastBlock()) == "hidden"; },
        20000));
    const auto firstStart = [&] { return doc.firstBlock().layout()->formats().value(0).start; };
    EXPECT_EQ(firstStart(), 6);  // "[b]" after "first "

    QTextCursor cursor(memo.document());
    highlighter.lines = 0;
    cursor.insertText(QStringLiteral("[i]z[/i] "));
    EXPECT_EQ(highlighter.lines, 1);  // once: Qt's link is back, and only once
    EXPECT_EQ(firstStart(), 0);
    EXPECT_EQ(firstFormat(doc.firstBlock()), "tag");
}
