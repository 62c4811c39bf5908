#pragma once

#include <QObject>
#include <QTextOption>
#include <QtGlobal>

class QPlainTextEdit;
class QTextBlock;

// Decides where an editor's lines wrap: at spaces while no line holds a word
// longer than kLongWord characters (a run without a space), anywhere while one
// does. Qt lays out each wrapped line of a long word by measuring the word to
// its end before it breaks it anywhere, so one key in a word of n characters
// took about n * n / (characters a line holds) steps: seconds for a quarter
// of a megabyte. Wrapping anywhere takes a step per character.
//
// A change is looked at only around where it happened; the whole text is
// searched again only when a long word may have gone (a space typed, or text
// removed) while the lines wrap anywhere, and then the line where a long word
// was last seen is looked at first.
class TLongWordWrap : public QObject {
    Q_OBJECT
public:
    static constexpr int kLongWord = 500;

    // Follows edit's document from now on; a child of edit.
    explicit TLongWordWrap(QPlainTextEdit* edit);

    bool WrapsAnywhere() const { return anywhere_; }
    // The characters looked at so far, which a change costs in proportion
    // to what it changed.
    qint64 Scanned() const { return scanned_; }

private:
    void FollowChange(int position, int removed, int added);
    // Whether a long word touches the document's characters from to to.
    bool LongWordAround(int from, int to, bool& spaceInside);
    bool LongWordAnywhere();
    bool LongWordIn(const QTextBlock& block);
    void WrapAnywhere(bool anywhere);

    QPlainTextEdit* edit_;
    QTextOption::WrapMode wordsMode_;  // the edit's own, which wraps at spaces
    bool anywhere_ = false;
    int lastSeenIn_ = -1;  // the block number where a long word was last seen
    qint64 scanned_ = 0;
};
