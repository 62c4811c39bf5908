#include "markup/DocumentPatcher.h"

#include <algorithm>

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

qsizetype CommonPrefix(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    const auto mismatch = std::mismatch(a.constData(), a.constData() + n, b.constData());
    return qsizetype(mismatch.first - a.constData());
}

qsizetype CommonSuffix(const QString& a, const QString& b, qsizetype limit) {
    qsizetype n = 0;
    const QChar* x = a.constData() + a.size();
    const QChar* y = b.constData() + b.size();
    while (n < limit && x[-1 - n] == y[-1 - n]) {
        ++n;
    }
    return n;
}

}  // namespace

TDocumentPatcher::TDocumentPatcher(QObject* resourceProvider)
    : resourceProvider_(resourceProvider) {}

TDocumentPatcher::~TDocumentPatcher() = default;

void TDocumentPatcher::Loaded(QTextDocument* document, const QString& html) {
    html_ = html;
    ready_ = false;
    cuts_.clear();
    box_.clear();

    THtmlNesting nesting(html);
    QList<THtmlNesting::Break> breaks;
    THtmlNesting::Break found;
    // The box is where the least is open around a line break.
    int boxDepth = -1;
    qsizetype boxInnermost = -1;
    while (nesting.NextTopFrameBreak(&found)) {
        breaks.append(found);
        if (found.plain && (boxDepth < 0 || found.depth < boxDepth)) {
            boxDepth = found.depth;
            boxInnermost = found.innermost;
            boxStart_ = found.contentStart;
            box_ = nesting.Open();
        }
    }
    if (!nesting.Certain() || boxDepth < 0) {
        return;
    }
    // Every break of the model must be a line separator of the document;
    // anything else means the model and the reader disagree.
    const QList<int> separators = TopFrameLineSeparators(document, 0, document->characterCount());
    if (separators.size() != breaks.size()) {
        return;
    }
    for (qsizetype i = 0; i < breaks.size(); ++i) {
        const THtmlNesting::Break& b = breaks[i];
        if (b.plain && b.depth == boxDepth && b.innermost == boxInnermost) {
            cuts_.append(Cut{b.end, separators[i]});
        }
    }
    ready_ = true;
}

bool TDocumentPatcher::IsCut(const THtmlNesting::Break& found) const {
    return found.plain && found.depth == box_.size() &&
           found.innermost == (box_.isEmpty() ? -1 : box_.last().start);
}

qsizetype TDocumentPatcher::FindCut(qsizetype offset) const {
    const auto it = std::lower_bound(cuts_.cbegin(), cuts_.cend(), offset,
                                     [](const Cut& cut, qsizetype o) { return cut.offset < o; });
    return it != cuts_.cend() && it->offset == offset ? qsizetype(it - cuts_.cbegin()) : -1;
}

bool TDocumentPatcher::Patch(QTextDocument* document, const QString& html) {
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
    const qsizetype firstKept = after - cuts_.cbegin();  // cuts before it stay
    const bool fromBox = firstKept == 0;
    const qsizetype start = fromBox ? boxStart_ : cuts_[firstKept - 1].offset;

    // Up to the first cut point after the change that was one before it
    // too, or to the end.
    THtmlNesting nesting(html, start, box_);
    QList<THtmlNesting::Break> breaks;
    THtmlNesting::Break found;
    qsizetype end = -1;
    qsizetype oldEndCut = -1;
    while (nesting.NextTopFrameBreak(&found)) {
        breaks.append(found);
        if (found.end >= changeEnd && IsCut(found)) {
            oldEndCut = FindCut(found.end - delta);
            if (oldEndCut >= 0) {
                end = found.end;
                break;
            }
        }
    }
    if (end < 0) {
        // To the end: only worth it for a short tail.
        if (!nesting.Certain() || fromBox || (html.size() - start) * 2 > html.size()) {
            return false;
        }
    }

    // Read the part into the scratch document.
    PrepareScratch(document);
    ReadPrefix(html.left(boxStart_));
    const QStringView part = QStringView(html).mid(start, (end < 0 ? html.size() : end) - start);
    int from = 0;
    if (fromBox) {
        if (boxSeparator_ < 0) {
            return false;
        }
        scratch_->setHtml(html.left(start).append(part));
        from = boxSeparator_;
    } else {
        if (primerEnd_ < 0) {
            return false;
        }
        scratch_->setHtml(QString(prefix_).append(u"<br>").append(part));
        from = primerEnd_;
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
    const int oldFrom = fromBox ? boxSeparator_ : cuts_[firstKept - 1].position;
    const int oldTo = end < 0 ? document->characterCount() - 1 : cuts_[oldEndCut].position;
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
    QList<Cut> cuts = cuts_.mid(0, firstKept);
    for (qsizetype i = 0; i < breaks.size(); ++i) {
        if (IsCut(breaks[i])) {
            cuts.append(Cut{breaks[i].end, oldFrom + (separators[i] - from)});
        }
    }
    if (end >= 0) {
        for (qsizetype i = oldEndCut + 1; i < cuts_.size(); ++i) {
            cuts.append(Cut{cuts_[i].offset + delta, cuts_[i].position + grown});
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
    if (scratch_->defaultFont() != document->defaultFont()) {
        scratch_->setDefaultFont(document->defaultFont());
        prefix_.clear();
    }
    if (scratch_->defaultStyleSheet() != document->defaultStyleSheet()) {
        scratch_->setDefaultStyleSheet(document->defaultStyleSheet());
        prefix_.clear();
    }
    if (scratch_->baseUrl() != document->baseUrl()) {
        scratch_->setBaseUrl(document->baseUrl());
        prefix_.clear();
    }
}

void TDocumentPatcher::ReadPrefix(const QString& prefix) {
    if (prefix == prefix_ && !prefix_.isNull()) {
        return;
    }
    prefix_ = prefix;
    scratch_->setHtml(prefix + QStringLiteral("<br>"));
    primerEnd_ = scratch_->characterCount() - 1;
    if (primerEnd_ < 1 || scratch_->characterAt(primerEnd_ - 1) != QChar::LineSeparator) {
        primerEnd_ = -1;
    }
    scratch_->setHtml(prefix);
    const QTextBlock last = scratch_->lastBlock();
    boxSeparator_ = last.length() == 1 && last.position() > 0 &&
                            scratch_->characterAt(last.position() - 1) == QChar::ParagraphSeparator
                        ? last.position() - 1
                        : -1;
}
