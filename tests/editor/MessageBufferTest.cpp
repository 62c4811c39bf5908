/*
 * Drives a real TMessageBuffer widget through program calls, key presses, the clipboard and
 * palette changes, and checks what comes back. Offsets are UTF-16 units of a text whose line
 * breaks are CR LF, so a break takes two offsets, as does a character outside the BMP. A typical
 * test loads text with Start(), which also empties the signal spy, makes one change, then compares
 * the text, the selection and the number of Changed signals. The clipboard and the application
 * palette outlive a test, so pasting tests fill the clipboard themselves.
 */
#include <functional>
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QImage>
#include <QKeyEvent>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "editor/MessageBuffer.h"

namespace {

// fromUtf16 without a length stops at the first zero unit, so a test text cannot hold U+0000.
QString S(const char16_t* text) {
    return QString::fromUtf16(text);
}

// GoogleTest builds a new fixture for each test, but the rows of a table share one buffer, so each
// row has to set its own state first.
class MessageBufferTest : public ::testing::Test {
protected:
    MessageBufferTest() : changed(&buffer, &TMessageBuffer::Changed) {
        buffer.resize(400, 300);
        buffer.show();
    }

    // Puts text in place without counting it as a change under test.
    void Start(const QString& text, int selStart = 0, int selLength = 0) {
        buffer.SetText(text);
        // SetText leaves the caret at 0 when it changes the text, so the selection is set after
        // it, and the start before the length, which counts from the start in force.
        buffer.SetSelStart(selStart);
        buffer.SetSelLength(selLength);
        // Loading a different text raises Changed; clearing last makes a later count cover the
        // tested call alone.
        changed.clear();
    }

    // Must be declared before the spy: members are built in this order, and the spy connects to a
    // finished buffer.
    TMessageBuffer buffer;
    QSignalSpy changed;
};

// A text with every kind of neighbour a line break can have: empty lines,
// characters outside the BMP on both sides, a no-break space.
const char16_t* const kMixedText = u"ab\r\n\r\n\U0001F600c\u00A0\r\nd\U0001F601\r\n";

// The offset a selection end can take: between CR and LF it falls back to the
// end of the line, past the text to its end.
int Reachable(const QString& text, int offset) {
    offset = std::min(offset, int(text.size()));
    // In the mixed text CR is at 2 and LF at 3, so offset 3 becomes 2, while 4, after the pair,
    // stays. Offsets inside a surrogate pair, such as 7, are left as they are.
    if (offset > 0 && offset < text.size() && text[offset - 1] == u'\r' && text[offset] == u'\n') {
        return offset - 1;
    }
    return offset;
}

TEST_F(MessageBufferTest, EverySelectionCoversExactlyTheCharactersAtItsOffsets) {
    const QString text = S(kMixedText);
    Start(text);
    ASSERT_EQ(buffer.Text(), text);
    for (int start = 0; start <= text.size() + 1; ++start) {
        // Runs one past the end of the text, so that clamping is covered as well.
        for (int length = 0; length <= text.size() + 1 - start; ++length) {
            SCOPED_TRACE(testing::Message() << "start " << start << " length " << length);
            buffer.SetSelStart(start);
            buffer.SetSelLength(length);
            const int expectedStart = Reachable(text, start);
            // The length counts from the corrected start, not from the one asked for. Start 3 with
            // length 1 gives start 2 and an end of 3 that falls back to 2, so nothing is selected.
            const int expectedEnd = Reachable(text, expectedStart + length);
            ASSERT_EQ(buffer.SelStart(), expectedStart);
            ASSERT_EQ(buffer.SelLength(), expectedEnd - expectedStart);
            ASSERT_EQ(buffer.SelText(), text.mid(expectedStart, expectedEnd - expectedStart));
            ASSERT_EQ(buffer.textCursor().position(), buffer.textCursor().selectionEnd())
                << "the caret stands at the far end";
        }
    }
    EXPECT_EQ(changed.count(), 0);
}

// start and length are what the test asks for; selStart, selLength and selText are what the buffer
// must report after correcting them.
struct SelectionCase {
    const char* name;
    const char16_t* text;
    int start;
    int length;
    int selStart;
    int selLength;
    const char16_t* selText;
};

// In "ab\r\ncd" the units are a 0, b 1, CR 2, LF 3, c 4, d 5, so start 1 with length 4 ends before
// d and selects b, the break and c.
TEST_F(MessageBufferTest, SelectionOffsetsCountLineBreaksAsTwoAndSurrogatesAsTwo) {
    const SelectionCase cases[] = {
        {"caret after a line break", u"ab\r\ncd", 4, 0, 4, 0, u""},
        {"selection spanning a line break", u"ab\r\ncd", 1, 4, 1, 4, u"b\r\nc"},
        {"selection after an empty line", u"a\r\n\r\nb", 5, 1, 5, 1, u"b"},
        {"non-BMP character before the selection", u"\U0001F600ab", 2, 1, 2, 1, u"a"},
        {"non-BMP character inside the selection", u"a\U0001F600b", 0, 4, 0, 4, u"a\U0001F600b"},
        {"offset between CR and LF falls to the line's end", u"ab\r\ncd", 3, 0, 2, 0, u""},
        {"offset past the end falls to the end", u"ab", 5, 0, 2, 0, u""},
        {"length past the end stops at the end", u"ab\r\nc", 1, 100, 1, 4, u"b\r\nc"},
        {"negative offset falls to the start", u"ab", -3, 1, 0, 1, u"a"},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(S(c.text), c.start, c.length);
        EXPECT_EQ(buffer.SelStart(), c.selStart);
        EXPECT_EQ(buffer.SelLength(), c.selLength);
        EXPECT_EQ(buffer.SelText(), S(c.selText));
    }
}

// Each row starts from a selection inside another text, so the reset to 0 is visible and even the
// empty input is a change that notifies once. CR LF has to be matched as a pair: "\r\r\n" is two
// breaks, a lone CR and a pair, not three.
TEST_F(MessageBufferTest, SetTextTurnsEveryLineBreakIntoCrLfAndPutsTheCaretAtTheStart) {
    const struct {
        const char* name;
        const char16_t* input;
        const char16_t* text;
    } cases[] = {
        {"LF", u"a\nb", u"a\r\nb"},
        {"CR", u"a\rb", u"a\r\nb"},
        {"CR LF", u"a\r\nb", u"a\r\nb"},
        {"line separator", u"a\u2028b", u"a\r\nb"},
        {"paragraph separator", u"a\u2029b", u"a\r\nb"},
        {"CR before CR LF", u"a\r\r\nb", u"a\r\n\r\nb"},
        {"LF CR is two breaks", u"a\n\rb", u"a\r\n\r\nb"},
        {"break at the end", u"a\n", u"a\r\n"},
        {"only breaks", u"\n\n", u"\r\n\r\n"},
        {"empty", u"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(QStringLiteral("old text"), 3, 2);
        buffer.SetText(S(c.input));
        EXPECT_EQ(buffer.Text(), S(c.text));
        EXPECT_EQ(buffer.SelStart(), 0);
        EXPECT_EQ(buffer.SelLength(), 0);
        EXPECT_EQ(changed.count(), 1);
    }
}

// The comparison has to be made on the converted text. The input differs from the stored text only
// in its breaks, so the selection from 1 to 4 must survive; setting the text anew would send the
// caret to 0.
TEST_F(MessageBufferTest, SetTextWithTheSameTextChangesNothing) {
    Start(S(u"a\r\nb\r\nc"), 1, 3);
    buffer.SetText(S(u"a\nb\rc"));  // equal once its breaks are CR LF
    EXPECT_EQ(buffer.Text(), S(u"a\r\nb\r\nc"));
    EXPECT_EQ(buffer.SelStart(), 1);
    EXPECT_EQ(buffer.SelLength(), 3);
    EXPECT_EQ(changed.count(), 0);
}

// QTextDocument's toPlainText() turns no-break spaces into ordinary ones, so a Text() that relied
// on it would fail here. SetText and ReplaceSelection are both tried, as each has to leave the
// characters alone.
TEST_F(MessageBufferTest, TextKeepsEveryCharacterExactly) {
    // No-break space, soft hyphen, zero-width joiner, BOM, object replacement,
    // tab, an accented letter and an emoji: all of them must come back as given.
    const QString text = S(u"a\u00A0b\u00AD\u200D\uFEFF\uFFFC\t\u00E9\U0001F600\r\n\u00A0");
    buffer.SetText(text);
    EXPECT_EQ(buffer.Text(), text);

    Start(QStringLiteral("[]"), 1);
    buffer.ReplaceSelection(text);
    EXPECT_EQ(buffer.Text(), u'[' + text + u']');

    buffer.SetSelStart(1);
    buffer.SetSelLength(int(text.size()));
    EXPECT_EQ(buffer.SelText(), text);

    // The two noncharacters the document keeps as frame marks become line
    // breaks there; the text read back is the document's, offsets and all.
    buffer.SetText(S(u"a\uFDD0b\uFDD1c"));
    EXPECT_EQ(buffer.Text(), S(u"a\r\nb\r\nc"));
    // Offset 3 is past a, CR and LF, so it must land in the second block.
    buffer.SetSelStart(3);
    EXPECT_EQ(buffer.textCursor().block().text(), QStringLiteral("b"));
}

// The text read after each edit is brought up to date from the edit alone;
// it must be what reading the whole document gives, whatever the edit did to
// the line breaks around it.
TEST_F(MessageBufferTest, TextFollowsEveryKindOfEdit) {
    // The reference to compare with: toRawText() keeps special characters and separates blocks
    // with U+2029, which becomes CR LF as in Text().
    const auto fresh = [&] {
        return buffer.document()->toRawText().replace(QChar(u'\u2029'), QStringLiteral("\r\n"));
    };
    const auto key = [&](Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&buffer, pressed, modifiers);
    };
    // The steps run in order on one buffer, each starting from the text and caret the previous one
    // left, so adding, dropping or moving a step changes what the later ones edit.
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"typing in a line",
         [&] {
             buffer.SetSelStart(1);
             QTest::keyClicks(&buffer, "xy");
         }},
        {"Enter", [&] { key(Qt::Key_Return); }},
        {"Backspace joining lines",
         [&] {
             // Enter left the caret at the start of the new line, so Home keeps it there and
             // Backspace removes the break before it.
             key(Qt::Key_Home);
             key(Qt::Key_Backspace);
         }},
        {"Delete at a line's end",
         [&] {
             key(Qt::Key_End);
             key(Qt::Key_Delete);
         }},
        {"typing over lines",
         [&] {
             // The text now begins with "axyb", a break and the emoji line. Offsets 2 to 9 cover
             // y, b, the break, the emoji and c, so one key press removes a break and inserts a
             // letter.
             buffer.SetSelStart(2);
             buffer.SetSelLength(7);
             QTest::keyClicks(&buffer, "z");
         }},
        {"a replacement with breaks",
         [&] {
             // Offsets 3 to 7 hold the no-break space, a break and d; that one break gives way to
             // four, each written differently.
             buffer.SetSelStart(3);
             buffer.SetSelLength(4);
             buffer.ReplaceSelection(S(u"1\n2\r\n\r3\u2028"));
         }},
        {"undo", [&] { buffer.undo(); }},
        {"redo", [&] { buffer.redo(); }},
        {"the last line",
         [&] {
             key(Qt::Key_End, Qt::ControlModifier);
             QTest::keyClicks(&buffer, "end");
             key(Qt::Key_Return);
         }},
        {"the last break",
         [&] {
             key(Qt::Key_End, Qt::ControlModifier);
             // The first Backspace removes the break that the previous step typed, the second a
             // letter of the line before it.
             key(Qt::Key_Backspace);
             key(Qt::Key_Backspace);
         }},
        {"every place",
         [&] {
             buffer.ReplaceEach({0, 2, 5}, 1, QStringLiteral("Q"));
         }},
        {"a paste with every kind of break",
         [&] {
             QApplication::clipboard()->setText(S(u"p\n\rq\u2028\u2029r"));
             buffer.SetSelStart(1);
             buffer.paste();
         }},
        {"a paste with frame marks, which the document turns into breaks",
         [&] {
             QApplication::clipboard()->setText(S(u"f\uFDD0g\uFDD1"));
             buffer.paste();
         }},
        {"a replacement of everything",
         [&] {
             buffer.selectAll();
             buffer.ReplaceSelection(S(u"all\nnew\r\n") + S(kMixedText));
         }},
        {"everything",
         [&] {
             buffer.selectAll();
             key(Qt::Key_Delete);
         }},
        {"into nothing",
         [&] {
             QTest::keyClicks(&buffer, "a");
             key(Qt::Key_Return);
         }},
        {"undo to the start",
         [&] {
             while (buffer.document()->isUndoAvailable())
                 buffer.undo();
         }},
    };
    Start(S(kMixedText));
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        ASSERT_EQ(buffer.Text(), fresh());  // read before the edit, kept across it
        edit();
        // Stops at the first mismatch, since later steps would build on a text that is already
        // wrong.
        ASSERT_EQ(buffer.Text(), fresh());
    }
    EXPECT_TRUE(buffer.Text().isEmpty());  // the text set at the start is undone too
}

// Clear is silent, unlike SetText with an empty string, which notifies when there was text. A
// caller that wants listeners told has to call RaiseChanged itself.
TEST_F(MessageBufferTest, ClearEmptiesWithoutNotificationAndRaiseChangedRaisesOne) {
    Start(QStringLiteral("some text"));
    buffer.Clear();
    EXPECT_EQ(buffer.Text(), QString());
    EXPECT_EQ(changed.count(), 0);
    buffer.RaiseChanged();
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(MessageBufferTest, MovingTheSelectionRaisesNothing) {
    Start(QStringLiteral("one\r\ntwo"));
    buffer.SetSelStart(2);
    buffer.SetSelLength(4);
    buffer.SetSelStart(0);
    EXPECT_EQ(changed.count(), 0);
}

struct ReplaceCase {
    const char* name;
    const char16_t* text;
    int start;
    int length;
    const char16_t* inserted;
    const char16_t* result;
    int caret;
    int notifications;
};

// The caret goes to the selection's start plus the length of the insert once its breaks are CR LF.
// For "x\ny\rz\r\nw" at offset 1 that is 4 letters and 3 breaks of 2 units, so 1 + 10 = 11. An
// insert equal to what it replaces raises nothing, yet the selection still collapses to its end, 4
// in the last row.
TEST_F(MessageBufferTest, ReplaceSelectionPutsTheCaretAfterTheInsertedText) {
    const ReplaceCase cases[] = {
        {"insert at the caret", u"ab", 1, 0, u"[hr]", u"a[hr]b", 5, 1},
        {"selected word replaced", u"one word two", 4, 4, u"[hr]", u"one [hr] two", 8, 1},
        {"every kind of line break inserted", u"ab", 1, 0, u"x\ny\rz\r\nw", u"ax\r\ny\r\nz\r\nwb",
         11, 1},
        {"line separator inserted", u"a", 1, 0, u"b\u2028c", u"ab\r\nc", 5, 1},
        {"selection spanning a line break", u"ab\r\ncd", 1, 4, u"X", u"aXd", 2, 1},
        {"inserted after a line break", u"ab\r\ncd", 5, 0, u"[*]", u"ab\r\nc[*]d", 8, 1},
        {"non-BMP character before the selection", u"\U0001F600ab", 2, 1, u"[*]", u"\U0001F600[*]b",
         5, 1},
        {"empty text deletes the selection", u"abc", 1, 1, u"", u"ac", 1, 1},
        {"empty text at the caret changes nothing", u"abc", 1, 0, u"", u"abc", 1, 0},
        {"the selected text itself changes nothing", u"a\r\nb", 0, 4, u"a\nb", u"a\r\nb", 4, 0},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(S(c.text), c.start, c.length);
        buffer.ReplaceSelection(S(c.inserted));
        EXPECT_EQ(buffer.Text(), S(c.result));
        EXPECT_EQ(buffer.SelStart(), c.caret);
        EXPECT_EQ(buffer.SelLength(), 0);
        EXPECT_EQ(changed.count(), c.notifications);
    }
}

struct WrapCase {
    const char* name;
    const char16_t* text;
    int start;
    int length;
    const char16_t* openTag;
    const char16_t* closeTag;
    // Empty with keep on means that the selected text itself is wrapped; a text given here takes
    // the selection's place.
    const char16_t* wrapped;
    bool keep;
    // What the persistent selection source answers. When false, the caret ends up before the close
    // tag even if keep is true.
    bool persistent;
    const char16_t* result;
    int selStart;
    int selLength;
};

// Positions are worked out from where the close tag begins. Wrapping "word" at 2 in [b] puts the
// close tag at 2 + 3 + 4 = 9; going back the old length of 4 selects from 5, and without
// persistent selection the caret stays at 9. The row that passes "xy" shows that the old length
// counts, not the new: the close tag is at 7, and 7 - 4 = 3.
TEST_F(MessageBufferTest, WrapSelectionPlacesTheCaretOrSelectsTheWrappedTextAgain) {
    const WrapCase cases[] = {
        {"nothing selected: empty pair, caret between", u"ab", 1, 0, u"[b]", u"[/b]", u"", true,
         true, u"a[b][/b]b", 4, 0},
        {"word selected, persistent selection on", u"a word b", 2, 4, u"[b]", u"[/b]", u"", true,
         true, u"a [b]word[/b] b", 5, 4},
        {"word selected, persistent selection off", u"a word b", 2, 4, u"[b]", u"[/b]", u"", true,
         false, u"a [b]word[/b] b", 9, 0},
        {"image address replaces the selection, caret before the close tag", u"a word b", 2, 4,
         u"[img]", u"[/img]", u"http://i/x.png", false, true, u"a [img]http://i/x.png[/img] b", 21,
         0},
        {"selection spanning a line break", u"ab\r\ncd", 1, 4, u"[b]", u"[/b]", u"", true, true,
         u"a[b]b\r\nc[/b]d", 4, 4},
        {"keep with a text passed: the old length before the close tag", u"a word b", 2, 4, u"[b]",
         u"[/b]", u"xy", true, true, u"a [b]xy[/b] b", 3, 4},
        {"non-BMP character inside the selection", u"x\U0001F600y", 0, 4, u"[i]", u"[/i]", u"",
         true, true, u"[i]x\U0001F600y[/i]", 3, 4},
        {"non-BMP character before the selection", u"\U0001F600 word", 3, 4, u"[b]", u"[/b]", u"",
         true, true, u"\U0001F600 [b]word[/b]", 6, 4},
        {"colour around a selection that ends a line", u"red\r\nx", 0, 3, u"[color=Red]",
         u"[/color]", u"", true, true, u"[color=Red]red[/color]\r\nx", 11, 3},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(S(c.text), c.start, c.length);
        buffer.SetPersistentSelectionSource([&c] { return c.persistent; });
        buffer.WrapSelection(S(c.openTag), S(c.closeTag), S(c.wrapped), c.keep);
        EXPECT_EQ(buffer.Text(), S(c.result));
        EXPECT_EQ(buffer.SelStart(), c.selStart);
        EXPECT_EQ(buffer.SelLength(), c.selLength);
        EXPECT_EQ(changed.count(), 1);
    }
}

// The second wrap finds the word only if the first left it selected. Its start moves from 5 to 8
// to 11, three units for each open tag.
TEST_F(MessageBufferTest, TwoWrapsInARowNestAroundTheSameText) {
    Start(S(u"say\r\nword\r\n"), 5, 4);
    buffer.WrapSelection(QStringLiteral("[b]"), QStringLiteral("[/b]"), QString(), true);
    buffer.WrapSelection(QStringLiteral("[i]"), QStringLiteral("[/i]"), QString(), true);
    EXPECT_EQ(buffer.Text(), S(u"say\r\n[b][i]word[/i][/b]\r\n"));
    EXPECT_EQ(buffer.SelStart(), 11);
    EXPECT_EQ(buffer.SelText(), QStringLiteral("word"));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(MessageBufferTest, PersistentSelectionIsReadEachTimeAWrapRuns) {
    bool persistent = true;
    buffer.SetPersistentSelectionSource([&persistent] { return persistent; });
    Start(QStringLiteral("word"), 0, 4);
    buffer.WrapSelection(QStringLiteral("[b]"), QStringLiteral("[/b]"), QString(), true);
    EXPECT_EQ(buffer.SelText(), QStringLiteral("word"));

    // Only the captured variable changes, not the source, so an answer remembered from the first
    // wrap would fail. The word stands at 3 by now, and the caret lands at 3 + 3 + 4 = 10, before
    // [/i].
    persistent = false;
    buffer.WrapSelection(QStringLiteral("[i]"), QStringLiteral("[/i]"), QString(), true);
    EXPECT_EQ(buffer.Text(), QStringLiteral("[b][i]word[/i][/b]"));
    EXPECT_EQ(buffer.SelStart(), 10);
    EXPECT_EQ(buffer.SelLength(), 0);
}

TEST_F(MessageBufferTest, PersistentSelectionIsOnWhenNoSourceIsSet) {
    Start(QStringLiteral("word"), 0, 4);
    buffer.WrapSelection(QStringLiteral("[b]"), QStringLiteral("[/b]"), QString(), true);
    EXPECT_EQ(buffer.SelStart(), 3);
    EXPECT_EQ(buffer.SelLength(), 4);
}

// Qt's text widgets drop the undo history in setPlainText() and clear(), so SetText and Clear have
// to work as undoable edits instead. Removing the old text and inserting the new must form a
// single step.
TEST_F(MessageBufferTest, EveryProgramChangeIsOneUndoStepThatKeepsTheHistoryBeforeIt) {
    const struct {
        const char* name;
        std::function<void(TMessageBuffer&)> change;
        QString after;
    } cases[] = {
        {"wrap",
         [](TMessageBuffer& b) {
             b.WrapSelection(QStringLiteral("[b]"), QStringLiteral("[/b]"), QString(), true);
         },
         QStringLiteral("one [b]word[/b]")},
        {"image wrap",
         [](TMessageBuffer& b) {
             b.WrapSelection(QStringLiteral("[img]"), QStringLiteral("[/img]"),
                             QStringLiteral("http://x/y.png"), false);
         },
         QStringLiteral("one [img]http://x/y.png[/img]")},
        {"replace", [](TMessageBuffer& b) { b.ReplaceSelection(QStringLiteral("[hr]\n")); },
         S(u"one [hr]\r\n")},
        {"set text", [](TMessageBuffer& b) { b.SetText(QStringLiteral("other\ntext")); },
         S(u"other\r\ntext")},
        {"clear", [](TMessageBuffer& b) { b.Clear(); }, QString()},
        {"paste",
         [](TMessageBuffer& b) {
             QApplication::clipboard()->setText(QStringLiteral("[hr]\n"));
             b.paste();
         },
         S(u"one [hr]\r\n")},
    };
    buffer.setFocus();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        buffer.SetText(QString());
        // Leaves just the typing and the change under test to undo, so undoing everything ends in
        // an empty text.
        buffer.document()->clearUndoRedoStacks();
        QTest::keyClicks(&buffer, "one word");
        buffer.SetSelStart(4);
        buffer.SetSelLength(4);
        c.change(buffer);
        ASSERT_EQ(buffer.Text(), c.after);
        // The change itself has raised its signal by now; from here the count covers the undo
        // alone.
        changed.clear();

        buffer.undo();  // the whole command at once, one notification
        EXPECT_EQ(buffer.Text(), QStringLiteral("one word"));
        EXPECT_EQ(changed.count(), 1);
        ASSERT_TRUE(buffer.document()->isUndoAvailable());  // the typing is still there
        // How many steps the typing took is up to the document, so the loops ask it instead of
        // counting.
        while (buffer.document()->isUndoAvailable()) {
            buffer.undo();
        }
        EXPECT_TRUE(buffer.Text().isEmpty());
        while (buffer.document()->isRedoAvailable()) {
            buffer.redo();
        }
        EXPECT_EQ(buffer.Text(), c.after);
    }
}

// Were the typing merged into the wrap's undo step, the first undo would take the tags away too.
// Typing over the selection removes "word" and inserts "xy", and one undo has to reverse both.
TEST_F(MessageBufferTest, TypingAfterACommandIsAStepOfItsOwn) {
    buffer.setFocus();
    QTest::keyClicks(&buffer, "word");
    buffer.SetSelStart(0);
    buffer.SetSelLength(4);
    buffer.WrapSelection(QStringLiteral("[b]"), QStringLiteral("[/b]"), QString(), true);
    QTest::keyClicks(&buffer, "xy");  // types over the selected word
    EXPECT_EQ(buffer.Text(), QStringLiteral("[b]xy[/b]"));
    buffer.undo();
    EXPECT_EQ(buffer.Text(), QStringLiteral("[b]word[/b]"));
    buffer.undo();
    EXPECT_EQ(buffer.Text(), QStringLiteral("word"));
}

TEST_F(MessageBufferTest, AReplacementEqualToTheSelectionAddsNoUndoStep) {
    Start(QStringLiteral("abc"), 1, 1);
    // Start leaves an undoable step of its own, which would hide whether the replacement added
    // one.
    buffer.document()->clearUndoRedoStacks();
    buffer.ReplaceSelection(QStringLiteral("b"));
    EXPECT_FALSE(buffer.document()->isUndoAvailable());
    EXPECT_EQ(buffer.SelStart(), 2);
    EXPECT_EQ(buffer.SelLength(), 0);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(MessageBufferTest, EveryUserEditRaisesOneNotification) {
    buffer.setFocus();
    QTest::keyClicks(&buffer, "abc");
    EXPECT_EQ(changed.count(), 3);

    changed.clear();
    QTest::keyClick(&buffer, Qt::Key_Backspace);
    QTest::keyClick(&buffer, Qt::Key_Return);
    QTest::keyClick(&buffer, Qt::Key_Left);  // moves only
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(buffer.Text(), S(u"ab\r\n"));

    // selectAll changes no text, so the three signals come from cut, paste and undo, one each,
    // however many steps the edit takes inside.
    changed.clear();
    buffer.selectAll();
    buffer.cut();
    buffer.paste();
    buffer.undo();
    EXPECT_EQ(changed.count(), 3);
}

// Qt answers Shift+Enter with a U+2028 line separator inside the block, so the buffer has to make
// a real break of it. The text is then a, b, CR, LF, c, with the caret at 5.
TEST_F(MessageBufferTest, ShiftEnterBreaksTheLineLikeEnter) {
    buffer.setFocus();
    QTest::keyClicks(&buffer, "ab");
    QTest::keyClick(&buffer, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&buffer, "c");
    EXPECT_EQ(buffer.Text(), S(u"ab\r\nc"));
    EXPECT_EQ(buffer.SelStart(), 5);
}

TEST_F(MessageBufferTest, TypedCharactersArriveUnchanged) {
    buffer.setFocus();
    for (const QString& typed : {S(u"\u00A0"), S(u"\U0001F600"), S(u"\u0416")}) {
        // Built by hand so that one event carries the whole text. The emoji arrives as two units
        // in one event, so three events put the caret at 1 + 2 + 1 = 4 and count as three changes.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
        QApplication::sendEvent(&buffer, &press);
    }
    EXPECT_EQ(buffer.Text(), S(u"\u00A0\U0001F600\u0416"));
    EXPECT_EQ(buffer.SelStart(), 4);
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(MessageBufferTest, CutAndPasteKeepEveryCharacter) {
    const QString text = S(u"a\u00A0b\r\n\U0001F600c");
    Start(text);
    buffer.selectAll();
    buffer.cut();
    EXPECT_EQ(buffer.Text(), QString());
    buffer.paste();
    EXPECT_EQ(buffer.Text(), text);
    EXPECT_EQ(buffer.SelStart(), text.size());
}

// The separator is one unit on the clipboard and two in the text, so the caret after the pasted y
// is at 1 + 4 = 5.
TEST_F(MessageBufferTest, PastedLineSeparatorsBecomeLineBreaks) {
    Start(QStringLiteral("<>"), 1);
    QApplication::clipboard()->setText(S(u"x\u2028y"));
    buffer.paste();
    EXPECT_EQ(buffer.Text(), S(u"<x\r\ny>"));
    EXPECT_EQ(buffer.SelStart(), 5);
}

// What follows the text line by line may stand aside for a long paste, as
// for a long text set by the program; a read-only editor takes no paste.
TEST_F(MessageBufferTest, ALongPasteIsABulkEdit) {
    QSignalSpy bulk(&buffer, &TMessageBuffer::BulkEdit);
    // A line has 5 units and the integer division drops at most 4, so one more line puts the
    // length above kBulkEditFrom whatever its value.
    QString text = QStringLiteral("line\n").repeated(TMessageBuffer::kBulkEditFrom / 5 + 1);
    QApplication::clipboard()->setText(text);
    Start(QStringLiteral("<>"), 1);
    buffer.setReadOnly(true);
    // The refusal has to come before the signal, or listeners would be told of an edit that does
    // not take place.
    buffer.paste();
    EXPECT_EQ(buffer.Text(), QStringLiteral("<>"));
    EXPECT_EQ(bulk.count(), 0);

    buffer.setReadOnly(false);
    buffer.paste();
    // One signal with true, then one with false. A listener that stands aside on the first relies
    // on the second to resume.
    ASSERT_EQ(bulk.count(), 2);
    EXPECT_TRUE(bulk.at(0).at(0).toBool());
    EXPECT_FALSE(bulk.at(1).at(0).toBool());
    // replace() alters text in place, so this has to come after the LF version was put on the
    // clipboard.
    const QString expected = u'<' + text.replace(u'\n', QStringLiteral("\r\n")) + u'>';
    EXPECT_EQ(buffer.Text(), expected);
    EXPECT_EQ(buffer.SelStart(), expected.size() - 1);
    EXPECT_EQ(changed.count(), 1);
}

// The text has 608890 units, so start is 608850, in the last line but one and after 19998 breaks.
// A mapping that counted a break as one offset would be wrong by 19998 there. The 30 units
// selected take in an emoji and a break.
TEST_F(MessageBufferTest, BigTextMapsOffsetsNearItsEnd) {
    QString text;
    for (int line = 0; line < 20000; ++line) {
        text += QStringLiteral("line %1 with some words \U0001F600\r\n").arg(line);
    }
    Start(text);
    const int start = int(text.size()) - 40;
    buffer.SetSelStart(start);
    buffer.SetSelLength(30);
    EXPECT_EQ(buffer.SelStart(), start);
    EXPECT_EQ(buffer.SelText(), text.mid(start, 30));
    buffer.WrapSelection(QStringLiteral("[b]"), QStringLiteral("[/b]"), QString(), true);
    EXPECT_EQ(buffer.SelStart(), start + 3);
    EXPECT_EQ(buffer.SelText(), text.mid(start, 30));
}

// The colour of the selection while the editor has no focus.
int PixelsOf(QWidget* widget, const QColor& colour) {
    // grab() renders the widget into a picture. Just exact matches are counted, so blended pixels
    // at letter edges drop out, and callers compare with zero because the number itself depends on
    // font and scaling.
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixelColor(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

// The buffer has to put the Active highlight in place of the Inactive one even when a caller sets
// a palette where they differ. This is checked in the palette first, then in the painted pixels.
TEST_F(MessageBufferTest, SelectionLooksTheSameWithoutTheFocus) {
    const QColor active(200, 0, 0);
    const QColor inactive(0, 200, 0);
    QPalette colours = buffer.palette();
    colours.setColor(QPalette::Active, QPalette::Highlight, active);
    colours.setColor(QPalette::Inactive, QPalette::Highlight, inactive);
    buffer.setPalette(colours);
    EXPECT_EQ(buffer.palette().color(QPalette::Inactive, QPalette::Highlight), active);

    Start(QStringLiteral("wwwwwwwwww"), 0, 10);
    // With the focus the Active colour would be drawn anyway, and the pixel counts would prove
    // nothing.
    ASSERT_FALSE(buffer.hasFocus());
    EXPECT_GT(PixelsOf(buffer.viewport(), active), 0);
    EXPECT_EQ(PixelsOf(buffer.viewport(), inactive), 0);
}

TEST_F(MessageBufferTest, SelectionLooksTheSameAfterTheApplicationPaletteChanges) {
    const QPalette before = QApplication::palette();
    QPalette colours = before;
    colours.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 0, 200));
    colours.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0, 200, 0));
    QApplication::setPalette(colours);
    // Lets events posted by the palette change reach the buffer before its palette is read.
    QCoreApplication::processEvents();
    const QPalette seen = buffer.palette();
    // Put back before the checks, as the palette belongs to the whole application and later tests
    // would otherwise run with these colours.
    QApplication::setPalette(before);
    EXPECT_EQ(seen.color(QPalette::Active, QPalette::Highlight), QColor(0, 0, 200));
    EXPECT_EQ(seen.color(QPalette::Inactive, QPalette::Highlight), QColor(0, 0, 200));
}

}  // namespace
