#include "editor/LongWordWrap.h"

#include <algorithm>

#include <QPlainTextEdit>
#include <QStringView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Where text holds more than longest characters in a row none of which is a
// space (a line break counts as one); -1 where it does not.
qsizetype LongRunEnd(QStringView text, int longest) {
    int run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        run = text[i].isSpace() ? 0 : run + 1;
        if (run > longest) {
            return i;
        }
    }
    return -1;
}

}  // namespace

TLongWordWrap::TLongWordWrap(QPlainTextEdit* edit)
    : QObject(edit), edit_(edit), wordsMode_(edit->wordWrapMode()) {
    QTextDocument* doc = edit->document();
    connect(doc, &QTextDocument::contentsChange, this, &TLongWordWrap::FollowChange);
    if (!doc->isEmpty()) {
        FollowChange(0, 0, doc->characterCount() - 1);
    }
}

void TLongWordWrap::FollowChange(int position, int removed, int added) {
    bool spaceInside = false;
    if (LongWordAround(position, position + added, spaceInside)) {
        WrapAnywhere(true);
        return;
    }
    // Only characters taken out or a space put in make a word shorter.
    if (anywhere_ && (removed > 0 || spaceInside) && !LongWordAnywhere()) {
        WrapAnywhere(false);
    }
}

// A long word that touches the change runs on for more than kLongWord
// characters to one side of it at least, so the characters of the change and
// kLongWord + 1 on either side show it.
bool TLongWordWrap::LongWordAround(int from, int to, bool& spaceInside) {
    const QTextDocument* doc = edit_->document();
    const int last = doc->characterCount() - 1;  // the end, before the closing separator
    const int start = std::clamp(from - kLongWord - 1, 0, last);
    const int end = std::clamp(to + kLongWord + 1, start, last);
    QTextCursor cursor(edit_->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    const QString text = cursor.selectedText();
    scanned_ += text.size();
    const QStringView changed =
        QStringView(text).mid(std::clamp(from - start, 0, int(text.size())),
                              std::max(0, std::min(to, end) - std::max(from, start)));
    spaceInside = std::any_of(changed.begin(), changed.end(), [](QChar c) { return c.isSpace(); });
    const qsizetype runEnd = LongRunEnd(text, kLongWord);
    if (runEnd < 0) {
        return false;
    }
    lastSeenIn_ = doc->findBlock(start + int(runEnd)).blockNumber();
    return true;
}

bool TLongWordWrap::LongWordAnywhere() {
    const QTextDocument* doc = edit_->document();
    if (lastSeenIn_ >= 0 && LongWordIn(doc->findBlockByNumber(lastSeenIn_))) {
        return true;
    }
    int number = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next(), ++number) {
        if (number != lastSeenIn_ && LongWordIn(block)) {
            lastSeenIn_ = number;
            return true;
        }
    }
    lastSeenIn_ = -1;
    return false;
}

bool TLongWordWrap::LongWordIn(const QTextBlock& block) {
    // A line no longer than a long word cannot hold one; its text is not read.
    if (!block.isValid() || block.length() - 1 <= kLongWord) {
        return false;
    }
    const QString text = block.text();
    scanned_ += text.size();
    return LongRunEnd(text, kLongWord) >= 0;
}

void TLongWordWrap::WrapAnywhere(bool anywhere) {
    if (anywhere == anywhere_) {
        return;
    }
    anywhere_ = anywhere;
    edit_->setWordWrapMode(anywhere ? QTextOption::WrapAnywhere : wordsMode_);
}
