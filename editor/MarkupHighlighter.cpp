#include "editor/MarkupHighlighter.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

#include <QPalette>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>

#include "app/ByteText.h"

namespace {

// What spelling found in a line, and for which text and roles it found it.
class TBlockSpelling : public QTextBlockUserData {
public:
    std::vector<TTextSpan> misspelled;
    std::size_t textKey = 0;
    std::size_t key = 0;
    int generation = -1;
    bool checked = false;
};

QColor Blend(const QColor& base, const QColor& over, double share) {
    const auto mix = [share](int a, int b) { return int(a + (b - a) * share + 0.5); };
    return QColor(mix(base.red(), over.red()), mix(base.green(), over.green()),
                  mix(base.blue(), over.blue()));
}

// The line as UTF-8 with, for each UTF-16 unit, the offset of its first byte
// (a low surrogate shares its high surrogate's). A lone surrogate becomes
// U+FFFD, three bytes, as the converter sees it.
void EncodeLine(const QString& text, std::string& bytes, std::vector<int>& firstByte) {
    bytes.clear();
    firstByte.resize(std::size_t(text.size()));
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    const int size = int(text.size());
    for (int i = 0; i < size; ++i) {
        firstByte[std::size_t(i)] = int(bytes.size());
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < size && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
            firstByte[std::size_t(i)] = firstByte[std::size_t(i - 1)];
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(bytes, c);
    }
}

std::size_t SpellingKey(const QString& text, const std::vector<std::uint16_t>& roles) {
    return qHash(text) ^ qHashBits(roles.data(), roles.size() * sizeof(std::uint16_t), 0x5bd1e995);
}

}  // namespace

int ScanLineRoles(const ib2html::LineScanner& scanner, const QString& line, int state,
                  std::vector<std::uint16_t>& roles) {
    static thread_local std::string bytes;
    static thread_local std::vector<int> firstByte;
    static thread_local std::vector<std::uint16_t> byteRoles;
    EncodeLine(line, bytes, firstByte);
    const int next = scanner.Scan(bytes, state, byteRoles);
    roles.resize(std::size_t(line.size()));
    for (std::size_t i = 0; i < roles.size(); ++i) {
        roles[i] = byteRoles[std::size_t(firstByte[i])];
    }
    return next;
}

// The misspelled words' wave where the theme names no colour of its own.
const QColor kMisspelledRed(0xC4, 0x16, 0x1C);

TMarkupColors MarkupColors(const QPalette& palette, const QColor& misspelled) {
    TMarkupColors colors;
    colors.tag = palette.color(QPalette::Link);
    colors.value = palette.color(QPalette::LinkVisited);
    colors.link = palette.color(QPalette::Link);
    colors.smileBack =
        Blend(palette.color(QPalette::Base), palette.color(QPalette::Highlight), 0.22);
    colors.literalBack = Blend(palette.color(QPalette::Base), palette.color(QPalette::Text), 0.07);
    colors.hidden = palette.color(QPalette::PlaceholderText);
    colors.misspelled = misspelled;
    return colors;
}

TMarkupHighlighter::TMarkupHighlighter(QTextDocument* document, TSpellChecker* speller,
                                       ib2html::LineScanner::SmileNames isSmileName)
    : QSyntaxHighlighter(static_cast<QObject*>(nullptr)),
      speller_(speller),
      scanner_(std::move(isSmileName)),
      formats_(std::size_t(1) << ib2html::kMarkupRoleBits) {
    pendingTimer_.setSingleShot(true);
    pendingTimer_.setInterval(0);
    connect(&pendingTimer_, &QTimer::timeout, this, &TMarkupHighlighter::CheckPendingSlice);
    scanTimer_.setSingleShot(true);
    scanTimer_.setInterval(0);
    connect(&scanTimer_, &QTimer::timeout, this, &TMarkupHighlighter::ScanWaitingSlice);
    setDocument(document);
}

// Qt's own link from the document's changes to the highlighting is cut while
// the text is replaced, and so is its pass over every line when it comes
// back: on a text of twenty megabytes each took a third of a second or more.
// The lines the change made wait instead, as new lines do, for the slices.
void TMarkupHighlighter::StandAside(bool aside) {
    QTextDocument* doc = document();
    // It stands aside while it follows the changes on its own.
    if (doc == nullptr || aside == bool(asideChanges_)) {
        return;
    }
    if (aside) {
        scanTimer_.stop();
        disconnect(doc, SIGNAL(contentsChange(int, int, int)), this,
                   SLOT(_q_reformatBlocks(int, int, int)));
        changedFrom_ = INT_MAX;
        changedTo_ = -1;
        asideChanges_ =
            connect(doc, &QTextDocument::contentsChange, this, [this](int from, int, int added) {
                changedFrom_ = std::min(changedFrom_, from);
                changedTo_ = std::max(changedTo_, from + added);
            });
        return;
    }
    disconnect(asideChanges_);
    connect(doc, SIGNAL(contentsChange(int, int, int)), this,
            SLOT(_q_reformatBlocks(int, int, int)));
    if (changedTo_ < 0) {
        return;
    }
    // The lines changed and the one after them, whose state may change with
    // theirs, wait; a slice goes on from the last while the states change.
    QTextBlock block = doc->findBlock(changedFrom_);
    const QTextBlock last = doc->findBlock(changedTo_).next();
    const int first = block.blockNumber();
    while (block.isValid()) {
        block.setUserState(kWaiting);
        if (block == last) {
            break;
        }
        block = block.next();
    }
    scanFrom_ = scanFrom_ < 0 ? first : std::min(scanFrom_, first);
    scanTimer_.start();
}

void TMarkupHighlighter::SetColors(const TMarkupColors& colors) {
    colors_ = colors;
    std::fill(formats_.begin(), formats_.end(), std::nullopt);
    rehighlight();
}

const QTextCharFormat& TMarkupHighlighter::FormatFor(std::uint16_t roles) {
    std::optional<QTextCharFormat>& cached = formats_[roles];
    if (cached) {
        return *cached;
    }
    QTextCharFormat format;
    if (roles & ib2html::kLiteralRole) {
        format.setBackground(colors_.literalBack);
    }
    if (roles & ib2html::kSmileRole) {
        format.setBackground(colors_.smileBack);
    }
    if (roles & ib2html::kHiddenRole) {
        format.setForeground(colors_.hidden);
        format.setFontItalic(true);
    }
    if (roles & ib2html::kValueRole) {
        format.setForeground(colors_.value);
    }
    if (roles & ib2html::kLinkRole) {
        format.setFontUnderline(true);
        if (!(roles & ib2html::kValueRole)) {
            format.setForeground(colors_.link);
        }
    }
    if (roles & ib2html::kTagRole) {
        format.setForeground(colors_.tag);
    }
    // An opening tag that stays text for want of its end: in the tags'
    // colour, slanted and dashed, so that it does not pass for a working one.
    if (roles & ib2html::kUnclosedRole) {
        format.setForeground(colors_.tag);
        format.setFontItalic(true);
        format.setUnderlineStyle(QTextCharFormat::DashUnderline);
    }
    cached = format;
    return *cached;
}

void TMarkupHighlighter::highlightBlock(const QString& text) {
    // A line after one that waits waits too: the state it starts in is not
    // known yet.
    const bool afterWaiting = currentBlock().previous().isValid() && previousBlockState() < 0;
    if (afterWaiting || !MayScanNow()) {
        WaitForScan();
        return;
    }
    setCurrentBlockState(ScanLineRoles(scanner_, text, previousBlockState(), roles_));
    const int size = int(text.size());
    for (int i = 0; i < size;) {
        int j = i + 1;
        while (j < size && roles_[std::size_t(j)] == roles_[std::size_t(i)]) {
            ++j;
        }
        if (roles_[std::size_t(i)] != 0) {
            setFormat(i, j - i, FormatFor(roles_[std::size_t(i)]));
        }
        i = j;
    }
    if (speller_ != nullptr && speller_->Active()) {
        MarkSpelling(text, roles_);
    } else if (currentBlockUserData() != nullptr) {
        setCurrentBlockUserData(nullptr);
    }
}

void TMarkupHighlighter::MarkSpelling(const QString& text,
                                      const std::vector<std::uint16_t>& roles) {
    auto* data = static_cast<TBlockSpelling*>(currentBlockUserData());
    if (data == nullptr) {
        data = new TBlockSpelling;
        setCurrentBlockUserData(data);
    }
    const std::size_t textKey = qHash(text);
    const std::size_t key = SpellingKey(text, roles);
    const bool known =
        data->checked && data->key == key && data->generation == speller_->Generation();
    if (!known) {
        if (!forceCheck_ && !MayCheckNow()) {
            data->checked = false;
            // A line whose text is unchanged keeps its marks until it is
            // checked again, so that they do not blink off and on.
            if (data->textKey != textKey) {
                data->misspelled.clear();
            } else {
                ApplySpelling(data->misspelled, roles);
            }
            if (!pendingTimer_.isActive()) {
                pendingFrom_ = currentBlock().blockNumber();
                pendingTimer_.start();
            }
            return;
        }
        data->misspelled.clear();
        for (const TTextSpan& word : WordsToCheck(text, roles)) {
            if (!speller_->IsCorrect(text.mid(word.start, word.length))) {
                data->misspelled.push_back(word);
            }
        }
        data->textKey = textKey;
        data->key = key;
        data->generation = speller_->Generation();
        data->checked = true;
    }
    ApplySpelling(data->misspelled, roles);
}

void TMarkupHighlighter::ApplySpelling(const std::vector<TTextSpan>& misspelled,
                                       const std::vector<std::uint16_t>& roles) {
    for (const TTextSpan& word : misspelled) {
        if (std::size_t(word.start) + std::size_t(word.length) > roles.size()) {
            continue;
        }
        QTextCharFormat format = FormatFor(roles[std::size_t(word.start)]);
        // A wave of its own: the style's spell-check underline is a thin
        // dotted line in some styles, easy to miss.
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        format.setUnderlineColor(colors_.misspelled.isValid() ? colors_.misspelled
                                                              : kMisspelledRed);
        setFormat(word.start, word.length, format);
    }
}

// How long this turn of the event loop has been highlighting; the clock
// starts with the first line highlighted in the turn.
qint64 TMarkupHighlighter::TurnElapsed() {
    if (!turnOpen_) {
        turnOpen_ = true;
        turn_.start();
        QTimer::singleShot(0, this, [this] { turnOpen_ = false; });
    }
    return turn_.elapsed();
}

bool TMarkupHighlighter::MayCheckNow() {
    // Lines highlighted late are left to the spelling's own slices, so that
    // the highlighting reaches the lines in view sooner.
    return !inScanSlice_ && TurnElapsed() < kAtOnceMs;
}

// Whether a line may be highlighted now: within a slice while it lasts,
// otherwise while this turn of the event loop has time. An opened or pasted
// message of many megabytes would otherwise hold the window for seconds.
bool TMarkupHighlighter::MayScanNow() {
    if (forceScanTo_ >= 0 && currentBlock().blockNumber() <= forceScanTo_) {
        return true;
    }
    return inScanSlice_ ? scanSlice_.elapsed() < kSliceMs : TurnElapsed() < kScanAtOnceMs;
}

// The current line waits, unhighlighted, for a later slice. Its state is
// the one a line gets when it is made, so that Qt goes no further than it
// when it re-highlights the lines after a change.
void TMarkupHighlighter::WaitForScan() {
    setCurrentBlockState(kWaiting);
    const int number = currentBlock().blockNumber();
    if (scanFrom_ < 0 || number < scanFrom_) {
        scanFrom_ = number;
    }
    if (!inScanSlice_) {
        scanTimer_.start();
    }
}

void TMarkupHighlighter::ScanWaitingSlice() {
    QTextDocument* doc = document();
    if (doc == nullptr || scanFrom_ < 0) {
        return;
    }
    const QScopedValueRollback<bool> slice(inScanSlice_, true);
    scanSlice_.start();
    QTextBlock block = doc->findBlockByNumber(scanFrom_);
    scanFrom_ = -1;
    while (block.isValid()) {
        if (block.userState() < 0) {
            // Highlights the lines after it too, while their states change
            // and the slice lasts; one left waiting sets scanFrom_ again.
            rehighlightBlock(block);
            if (scanFrom_ >= 0) {
                break;
            }
        }
        block = block.next();
        const bool forced = forceScanTo_ >= 0 && block.blockNumber() <= forceScanTo_;
        if (block.isValid() && !forced && scanSlice_.elapsed() >= kSliceMs) {
            scanFrom_ = block.blockNumber();
            break;
        }
    }
    if (scanFrom_ >= 0) {
        scanTimer_.start();
    } else if (speller_ != nullptr && speller_->Active()) {
        pendingTimer_.start();
    }
}

void TMarkupHighlighter::CheckPendingSlice() {
    QTextDocument* doc = document();
    if (doc == nullptr || speller_ == nullptr || !speller_->Active()) {
        return;
    }
    // Lines waiting to be highlighted come first; the last slice of them
    // starts the spelling again.
    if (ScanPending()) {
        return;
    }
    QElapsedTimer slice;
    slice.start();
    QTextBlock block = doc->findBlockByNumber(pendingFrom_);
    if (!block.isValid()) {
        block = doc->begin();
    }
    const int generation = speller_->Generation();
    const QScopedValueRollback<bool> force(forceCheck_, true);
    for (int visited = doc->blockCount(); visited > 0; --visited) {
        const auto* data = static_cast<const TBlockSpelling*>(block.userData());
        if (data == nullptr || !data->checked || data->generation != generation) {
            // The line is highlighted already and only its spelling is due:
            // it is highlighted whole whatever the turn has taken, since a
            // line cut short here would wait to be highlighted again, and
            // every line after it with it.
            const QScopedValueRollback<int> whole(forceScanTo_, block.blockNumber());
            rehighlightBlock(block);
        }
        block = block.next().isValid() ? block.next() : doc->begin();
        if (slice.elapsed() >= kSliceMs && visited > 1) {
            pendingFrom_ = block.blockNumber();
            pendingTimer_.start();
            return;
        }
    }
}

void TMarkupHighlighter::CheckLineNow(int position) {
    QTextDocument* doc = document();
    if (doc == nullptr || speller_ == nullptr || !speller_->Active()) {
        return;
    }
    const QTextBlock block = doc->findBlock(position);
    // The line is highlighted now, and so are the lines before it that wait:
    // they give the state it starts in.
    const QScopedValueRollback<int> forceScan(forceScanTo_, block.blockNumber());
    if (scanFrom_ >= 0 && scanFrom_ <= block.blockNumber()) {
        ScanWaitingSlice();
    }
    const auto* data = static_cast<const TBlockSpelling*>(block.userData());
    if (data == nullptr || !data->checked || data->generation != speller_->Generation()) {
        const QScopedValueRollback<bool> force(forceCheck_, true);
        rehighlightBlock(block);
    }
}

std::optional<TTextSpan> TMarkupHighlighter::MisspelledAt(int position) const {
    const QTextDocument* doc = document();
    if (doc == nullptr) {
        return std::nullopt;
    }
    const QTextBlock block = doc->findBlock(position);
    const auto* data = static_cast<const TBlockSpelling*>(block.userData());
    if (data == nullptr || !data->checked) {
        return std::nullopt;
    }
    const int column = position - block.position();
    for (const TTextSpan& word : data->misspelled) {
        if (column >= word.start && column <= word.start + word.length) {
            return TTextSpan{block.position() + word.start, word.length};
        }
    }
    return std::nullopt;
}

void TMarkupHighlighter::RecheckSpelling() {
    if (speller_ == nullptr || !speller_->Active()) {
        rehighlight();
        return;
    }
    pendingFrom_ = 0;
    pendingTimer_.start();
}
