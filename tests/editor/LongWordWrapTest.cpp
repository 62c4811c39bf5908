#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "editor/LongWordWrap.h"
#include "editor/MessageBuffer.h"

namespace {

constexpr int kLong = TLongWordWrap::kLongWord;

QString Letters(int count) {
    QString word;
    for (int i = 0; i < count; ++i) {
        word += QChar(u'a' + i % 26);
    }
    return word;
}

QString Prose(int words) {
    QString text;
    for (int i = 0; i < words; ++i) {
        text += QStringLiteral("word%1 ").arg(i);
    }
    return text;
}

// The message buffer in a small window, with the keeper it makes for itself.
class LongWordWrapTest : public ::testing::Test {
protected:
    LongWordWrapTest() {
        buffer.resize(300, 200);
        buffer.show();
        wrap = buffer.findChild<TLongWordWrap*>();
    }

    QTextOption::WrapMode Mode() const { return buffer.wordWrapMode(); }

    // Types text at the offset as a key press would put it in.
    void TypeAt(int offset, const QString& text) {
        buffer.SetSelStart(offset);
        buffer.ReplaceSelection(text);
    }

    TMessageBuffer buffer;
    TLongWordWrap* wrap = nullptr;
};

TEST_F(LongWordWrapTest, LinesWrapAnywhereExactlyWhileALineHoldsALongWord) {
    ASSERT_NE(wrap, nullptr);
    const QTextOption::WrapMode atSpaces = QTextOption::WrapAtWordBoundaryOrAnywhere;
    buffer.SetText(Prose(300));
    EXPECT_EQ(Mode(), atSpaces);

    // A word just short of long changes nothing; one letter more does.
    TypeAt(10, QStringLiteral(" ") + Letters(kLong) + u' ');
    EXPECT_EQ(Mode(), atSpaces);
    EXPECT_FALSE(wrap->WrapsAnywhere());
    TypeAt(11, QStringLiteral("x"));
    EXPECT_EQ(Mode(), QTextOption::WrapAnywhere);

    // The long word is still shown whole, line by line within the view.
    QTextBlock block = buffer.document()->firstBlock();
    const QTextLayout* layout = block.layout();
    buffer.document()->documentLayout()->blockBoundingRect(block);
    ASSERT_GT(layout->lineCount(), 1);
    for (int i = 0; i < layout->lineCount(); ++i) {
        EXPECT_LE(layout->lineAt(i).naturalTextWidth(), buffer.viewport()->width()) << "line " << i;
    }

    // A space cuts it in two words short enough, and Undo brings it back.
    TypeAt(11 + kLong / 2, QStringLiteral(" "));
    EXPECT_EQ(Mode(), atSpaces);
    buffer.undo();
    EXPECT_EQ(Mode(), QTextOption::WrapAnywhere);

    // A long word on a line of its own, then taken out with its line.
    buffer.SetText(Prose(10) + QStringLiteral("\r\n") + Letters(3 * kLong) +
                   QStringLiteral("\r\nend"));
    EXPECT_EQ(Mode(), QTextOption::WrapAnywhere);
    QTextCursor cursor(buffer.document()->findBlockByNumber(1));
    cursor.select(QTextCursor::BlockUnderCursor);
    cursor.removeSelectedText();
    EXPECT_EQ(Mode(), atSpaces);
    buffer.SetText(Letters(kLong + 1));
    EXPECT_EQ(Mode(), QTextOption::WrapAnywhere);
    buffer.Clear();
    EXPECT_EQ(Mode(), atSpaces);
}

TEST_F(LongWordWrapTest, AKeyLooksOnlyAroundItselfAndAtTheLineLastSeenLong) {
    ASSERT_NE(wrap, nullptr);
    const int letters = 200000;
    buffer.SetText(Prose(400) + QStringLiteral("\r\n") + Letters(letters) + QStringLiteral("\r\n") +
                   Prose(400));
    ASSERT_TRUE(wrap->WrapsAnywhere());
    const int wordStart = int(Prose(400).size()) + 2;

    // A key in the word, or one taken back there, costs the same whatever
    // the word's length: its own character and a long word's worth either side.
    const int window = 2 * (kLong + 1) + 1;
    for (int key = 0; key < 10; ++key) {
        const qint64 before = wrap->Scanned();
        buffer.SetSelStart(wordStart + letters / 2);
        if (key % 2 == 0) {
            buffer.ReplaceSelection(QStringLiteral("x"));
        } else {
            buffer.SetSelLength(1);
            buffer.ReplaceSelection(QString());
        }
        EXPECT_LE(wrap->Scanned() - before, window) << "key " << key;
    }
    EXPECT_TRUE(wrap->WrapsAnywhere());

    // A space typed in the prose may have ended a long word: the line where
    // one was seen last answers, and the prose lines, short, are not read.
    const qint64 before = wrap->Scanned();
    TypeAt(3, QStringLiteral(" "));
    EXPECT_TRUE(wrap->WrapsAnywhere());
    EXPECT_LE(wrap->Scanned() - before, window + letters + 1);
}

}  // namespace
