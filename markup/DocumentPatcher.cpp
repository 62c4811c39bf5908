#include "markup/DocumentPatcher.h"

#include <algorithm>
#include <cstring>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>

namespace {

// Positions just after each line separator in the top frame of document
// (tables skipped) that lie in [from, to), in document order.
QList<int> TopFrameLineSeparators(const QTextDocument* document, int from, int to) {
    QList<int> found;
    QTextFrame* root = document->rootFrame();
    for (QTextFrame::iterator it = root->begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        if (!block.isValid()) {
            continue;  // a table: its breaks are not in the top frame
        }
        const int start = block.position();
        if (start + block.length() <= from) {
            continue;
        }
        if (start >= to) {
            break;
        }
        const QString text = block.text();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const int position = start + int(i);
            if (text[i] == QChar::LineSeparator && position >= from && position < to) {
                found.append(position + 1);
            }
        }
    }
    return found;
}

// The documents of a long message are megabytes long and differ in a few
// characters: memcmp passes over equal blocks many times faster than a loop
// over characters, which then finds the difference within its block.
constexpr qsizetype kCompareBlock = 2048;

qsizetype CommonPrefix(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* x = reinterpret_cast<const char16_t*>(a.constData());
    const char16_t* y = reinterpret_cast<const char16_t*>(b.constData());
    qsizetype i = 0;
    while (i + kCompareBlock <= n &&
           std::memcmp(x + i, y + i, kCompareBlock * sizeof(char16_t)) == 0) {
        i += kCompareBlock;
    }
    while (i < n && x[i] == y[i]) {
        ++i;
    }
    return i;
}

qsizetype CommonSuffix(const QString& a, const QString& b, qsizetype limit) {
    const char16_t* x = reinterpret_cast<const char16_t*>(a.constData()) + a.size();
    const char16_t* y = reinterpret_cast<const char16_t*>(b.constData()) + b.size();
    qsizetype n = 0;
    while (n + kCompareBlock <= limit && std::memcmp(x - n - kCompareBlock, y - n - kCompareBlock,
                                                     kCompareBlock * sizeof(char16_t)) == 0) {
        n += kCompareBlock;
    }
    while (n < limit && x[-1 - n] == y[-1 - n]) {
        ++n;
    }
    return n;
}

}  // namespace

TDocumentPatcher::TDocumentPatcher(QObject* resourceProvider)
    : resourceProvider_(resourceProvider) {}

TDocumentPatcher::~TDocumentPatcher() = default;

TDocumentPatcher::Points TDocumentPatcher::Measure(const QTextDocument* document,
                                                   const QString& html) {
    Points points;
    points.html = html;
    struct Found {
        THtmlNesting::Break at;
        THtmlNesting::Chain open;
    };
    THtmlNesting nesting(html);
    QList<Found> breaks;
    THtmlNesting::Break found;
    // The box is where the least is open around a line break.
    int boxDepth = -1;
    while (nesting.NextTopFrameBreak(&found)) {
        breaks.append(Found{found, found.plain ? nesting.Open() : THtmlNesting::Chain()});
        if (found.plain && (boxDepth < 0 || found.depth < boxDepth)) {
            boxDepth = found.depth;
            points.boxStart = found.contentStart;
            points.box = nesting.Open();
        }
    }
    if (!nesting.Certain() || boxDepth < 0) {
        return points;
    }
    // Every break of the model must be a line separator of the document;
    // anything else means the model and the reader disagree.
    const QList<int> separators = TopFrameLineSeparators(document, 0, document->characterCount());
    if (separators.size() != breaks.size()) {
        return points;
    }
    for (qsizetype i = 0; i < breaks.size(); ++i) {
        if (IsCut(breaks[i].at, breaks[i].open, points.box)) {
            points.cuts.append(
                Cut{breaks[i].at.end, separators[i], breaks[i].open.mid(points.box.size())});
        }
    }
    points.ready = true;
    return points;
}

void TDocumentPatcher::Take(Points points) {
    html_ = std::move(points.html);
    ready_ = points.ready;
    box_ = std::move(points.box);
    boxStart_ = points.boxStart;
    cuts_ = std::move(points.cuts);
}

bool TDocumentPatcher::IsCut(const THtmlNesting::Break& found, const THtmlNesting::Chain& open,
                             const THtmlNesting::Chain& box) {
    return found.plain && open.size() >= box.size() &&
           (box.isEmpty() || open[box.size() - 1].start == box.last().start);
}

qsizetype TDocumentPatcher::FindCut(qsizetype offset) const {
    const auto it = std::lower_bound(cuts_.cbegin(), cuts_.cend(), offset,
                                     [](const Cut& cut, qsizetype o) { return cut.offset < o; });
    return it != cuts_.cend() && it->offset == offset ? qsizetype(it - cuts_.cbegin()) : -1;
}

// Whether the elements open at a cut point of the text shown and at one of
// html are the same elements with the same start tags.
bool TDocumentPatcher::SameInner(const THtmlNesting::Chain& old, const THtmlNesting::Chain& now,
                                 const QString& html) const {
    if (old.size() != now.size()) {
        return false;
    }
    for (qsizetype i = 0; i < old.size(); ++i) {
        if (old[i].element != now[i].element ||
            QStringView(html_).mid(old[i].start, old[i].contentStart - old[i].start) !=
                QStringView(html).mid(now[i].start, now[i].contentStart - now[i].start)) {
            return false;
        }
    }
    return true;
}

bool TDocumentPatcher::Patch(QTextDocument* document, const QString& html, qsizetype longestPart) {
    if (!ready_) {
        return false;
    }
    const qsizetype prefix = CommonPrefix(html_, html);
    const qsizetype suffix =
        CommonSuffix(html_, html, std::min(html_.size(), html.size()) - prefix);
    if (prefix < boxStart_) {
        return false;  // the change reaches into what holds the message
    }
    const qsizetype delta = html.size() - html_.size();
    const qsizetype changeEnd = html.size() - suffix;

    // From the last cut point before the change, or from the box's start.
    const auto after = std::upper_bound(cuts_.cbegin(), cuts_.cend(), prefix,
                                        [](qsizetype o, const Cut& cut) { return o < cut.offset; });
    const qsizetype first = (after - cuts_.cbegin()) - 1;  // -1: from the box's start
    const bool fromBox = first < 0;
    const qsizetype start = fromBox ? boxStart_ : cuts_[first].offset;
    const THtmlNesting::Chain inner = fromBox ? THtmlNesting::Chain() : cuts_[first].inner;

    // Up to the first cut point after the change that was one, with the same
    // elements open, before it too; or to the end.
    struct Found {
        THtmlNesting::Break at;
        bool cut = false;
        THtmlNesting::Chain inner;
    };
    THtmlNesting nesting(html, start, box_ + inner);
    QList<Found> breaks;
    THtmlNesting::Break found;
    qsizetype end = -1;
    qsizetype last = -1;  // the old cut point at the end
    while (nesting.NextTopFrameBreak(&found)) {
        if (longestPart > 0 && found.end - start > longestPart) {
            return false;
        }
        const bool cut = IsCut(found, nesting.Open(), box_);
        breaks.append(
            Found{found, cut, cut ? nesting.Open().mid(box_.size()) : THtmlNesting::Chain()});
        if (cut && found.end >= changeEnd) {
            last = FindCut(found.end - delta);
            if (last >= 0 && SameInner(cuts_[last].inner, breaks.last().inner, html)) {
                end = found.end;
                break;
            }
        }
    }
    if (end < 0) {
        // To the end. The rest is laid out at once, where a full reading lays
        // out only what shows: worth it for up to two thirds of the text.
        if (!nesting.Certain() || fromBox || (html.size() - start) * 3 > html.size() * 2) {
            return false;
        }
    }

    if (longestPart > 0 && (end < 0 ? html.size() : end) - start > longestPart) {
        return false;
    }

    // Read the part into the scratch document.
    PrepareScratch(document);
    const QString boxPrefix = html.left(boxStart_);
    const QStringView part = QStringView(html).mid(start, (end < 0 ? html.size() : end) - start);
    int from = -1;
    if (fromBox) {
        from = BoxSeparator(boxPrefix);
        if (from < 0) {
            return false;
        }
        scratch_->setHtml(QString(boxPrefix).append(part));
    } else {
        QString prefixText = boxPrefix;
        for (const THtmlNesting::OpenElement& open : inner) {
            prefixText.append(QStringView(html).mid(open.start, open.contentStart - open.start));
        }
        from = PrimerEnd(prefixText);
        if (from < 0) {
            return false;
        }
        scratch_->setHtml(prefixText.append(u"<br>").append(part));
    }
    const int to = scratch_->characterCount() - 1;
    if (to < from ||
        (end >= 0 && (to == from || scratch_->characterAt(to - 1) != QChar::LineSeparator))) {
        return false;
    }
    const QList<int> separators = TopFrameLineSeparators(scratch_.get(), from, to);
    if (separators.size() != breaks.size()) {
        return false;
    }

    // The part of the document it takes the place of.
    const int oldFrom = fromBox ? from : cuts_[first].position;
    const int oldTo = end < 0 ? document->characterCount() - 1 : cuts_[last].position;
    const QChar opening = fromBox ? QChar(QChar::ParagraphSeparator) : QChar(QChar::LineSeparator);
    if (oldTo < oldFrom || document->characterAt(fromBox ? oldFrom : oldFrom - 1) != opening ||
        (end >= 0 && document->characterAt(oldTo - 1) != QChar::LineSeparator)) {
        return false;
    }

    const int lengthBefore = document->characterCount();
    QTextCursor source(scratch_.get());
    source.setPosition(from);
    source.setPosition(to, QTextCursor::KeepAnchor);
    const QTextDocumentFragment replacement = source.selection();
    QTextCursor target(document);
    target.beginEditBlock();
    target.setPosition(oldFrom);
    target.setPosition(oldTo, QTextCursor::KeepAnchor);
    if (replacement.isEmpty()) {
        target.removeSelectedText();
    } else {
        target.insertFragment(replacement);
    }
    target.endEditBlock();
    const int grown = (to - from) - (oldTo - oldFrom);
    if (document->characterCount() != lengthBefore + grown) {
        ready_ = false;
        return false;
    }

    // The cut points of the new text: those before the part, those in it,
    // and those after it, moved.
    QList<Cut> cuts = cuts_.mid(0, first + 1);
    for (qsizetype i = 0; i < breaks.size(); ++i) {
        if (breaks[i].cut) {
            cuts.append(Cut{breaks[i].at.end, oldFrom + (separators[i] - from), breaks[i].inner});
        }
    }
    if (end >= 0) {
        // An element still open after the part was opened before it, after
        // it, or in it; then it was open at the old part's end, and its
        // counterpart is the one open at the same depth at the new part's end.
        const qsizetype oldEnd = end - delta;
        const THtmlNesting::Chain& oldAtEnd = cuts_[last].inner;
        const THtmlNesting::Chain& newAtEnd = breaks.last().inner;
        for (qsizetype i = last + 1; i < cuts_.size(); ++i) {
            Cut cut = cuts_[i];
            cut.offset += delta;
            cut.position += grown;
            for (THtmlNesting::OpenElement& open : cut.inner) {
                if (open.start >= oldEnd) {
                    open.start += delta;
                    open.contentStart += delta;
                } else if (open.start >= start) {
                    qsizetype depth = 0;
                    while (depth < oldAtEnd.size() && oldAtEnd[depth].start != open.start) {
                        ++depth;
                    }
                    if (depth == oldAtEnd.size()) {
                        ready_ = false;  // cannot be; trust nothing
                        return false;
                    }
                    open = newAtEnd[depth];
                }
            }
            cuts.append(std::move(cut));
        }
    }
    cuts_ = std::move(cuts);
    html_ = html;
    return true;
}

void TDocumentPatcher::PrepareScratch(const QTextDocument* document) {
    if (!scratch_) {
        scratch_ = std::make_unique<QTextDocument>();
        scratch_->setUndoRedoEnabled(false);
        // Resources are asked of the parent's loadResource().
        scratch_->setParent(resourceProvider_);
    }
    // What the prefixes give depends on these.
    if (scratch_->defaultFont() != document->defaultFont() ||
        scratch_->defaultStyleSheet() != document->defaultStyleSheet() ||
        scratch_->baseUrl() != document->baseUrl()) {
        scratch_->setDefaultFont(document->defaultFont());
        scratch_->setDefaultStyleSheet(document->defaultStyleSheet());
        scratch_->setBaseUrl(document->baseUrl());
        primerEnds_.clear();
        boxPrefix_.clear();
    }
}

int TDocumentPatcher::PrimerEnd(const QString& prefix) {
    auto known = primerEnds_.constFind(prefix);
    if (known != primerEnds_.cend()) {
        return *known;
    }
    if (primerEnds_.size() > 64) {
        primerEnds_.clear();
    }
    scratch_->setHtml(prefix + QStringLiteral("<br>"));
    int end = scratch_->characterCount() - 1;
    if (end < 1 || scratch_->characterAt(end - 1) != QChar::LineSeparator) {
        end = -1;
    }
    primerEnds_.insert(prefix, end);
    return end;
}

int TDocumentPatcher::BoxSeparator(const QString& prefix) {
    if (prefix != boxPrefix_ || boxPrefix_.isNull()) {
        boxPrefix_ = prefix;
        scratch_->setHtml(prefix);
        const QTextBlock last = scratch_->lastBlock();
        boxSeparator_ =
            last.length() == 1 && last.position() > 0 &&
                    scratch_->characterAt(last.position() - 1) == QChar::ParagraphSeparator
                ? last.position() - 1
                : -1;
    }
    return boxSeparator_;
}
