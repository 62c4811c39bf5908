#include "markup/HtmlNesting.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <QChar>
#include <QRegularExpression>
#include <QString>

#include "markup/ViewerCopy.h"

namespace {

enum Display { kShowInline, kShowBlock, kShowTable, kHidden };

enum Element {
    kA,
    kB,
    kBody,
    kBr,
    kCenter,
    kDiv,
    kFont,
    kHead,
    kHr,
    kHtml,
    kI,
    kImg,
    kLi,
    kLink,
    kMeta,
    kP,
    kS,
    kSmall,
    kSpan,
    kSub,
    kSup,
    kTable,
    kTd,
    kTh,
    kTitle,
    kTr,
    kU,
    kUl,
    kElementCount
};

struct Known {
    const char* name;
    Display display;
    bool empty;  // closes at once, never holds anything
    bool plain;  // may stand around a line break where the view can be patched
};

// The elements the preview's documents are made of, with how the reader
// displays them. Inline elements, boxes (div, center, p) and the document's
// own frame may stand around a patchable line break; tables, lists and the
// hidden head may not.
constexpr Known kKnown[kElementCount] = {
    {"a", kShowInline, false, true},     {"b", kShowInline, false, true},
    {"body", kShowBlock, false, true},   {"br", kShowInline, true, false},
    {"center", kShowBlock, false, true}, {"div", kShowBlock, false, true},
    {"font", kShowInline, false, true},  {"head", kHidden, false, false},
    {"hr", kShowBlock, true, false},     {"html", kShowInline, false, true},
    {"i", kShowInline, false, true},     {"img", kShowInline, true, false},
    {"li", kShowBlock, false, false},    {"link", kHidden, false, false},
    {"meta", kHidden, true, false},      {"p", kShowBlock, false, true},
    {"s", kShowInline, false, true},     {"small", kShowInline, false, true},
    {"span", kShowInline, false, true},  {"sub", kShowInline, false, true},
    {"sup", kShowInline, false, true},   {"table", kShowTable, false, false},
    {"td", kShowBlock, false, false},    {"th", kShowBlock, false, false},
    {"title", kHidden, false, false},    {"tr", kShowTable, false, false},
    {"u", kShowInline, false, true},     {"ul", kShowBlock, false, false},
};

bool IsAsciiAlnum(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// The known element of that name, letter case ignored; -1 for none. Called
// for every tag of a document: no allocation, no Unicode case folding.
int Lookup(QStringView name) {
    constexpr qsizetype kLongest = 6;
    if (name.isEmpty() || name.size() > kLongest) {
        return -1;
    }
    char lower[kLongest];
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (!IsAsciiAlnum(c)) {
            return -1;
        }
        lower[i] = char(c.toLatin1() | (c.isUpper() ? 0x20 : 0));
    }
    for (int i = 0; i < kElementCount; ++i) {
        const char* known = kKnown[i].name;
        if (std::strlen(known) == std::size_t(name.size()) &&
            std::memcmp(known, lower, std::size_t(name.size())) == 0) {
            return i;
        }
    }
    return -1;
}

bool AllowedIn(int element, int parent) {
    switch (element) {
        case kTr:
            return parent == kTable;
        case kTd:
        case kTh:
            return parent == kTr;
        case kBody:
            return parent != kHead;
        default:
            return true;
    }
}

bool IsSpace(QChar c) {
    return c.isSpace() && c != QChar::ParagraphSeparator;
}

}  // namespace

THtmlNesting::THtmlNesting(QStringView html, qsizetype from, Chain chain)
    : html_(html), pos_(from), chain_(std::move(chain)) {}

bool THtmlNesting::NextTopFrameBreak(Break* found) {
    while (certain_ && pos_ < html_.size()) {
        // Text, entities included, never opens or closes anything.
        const qsizetype tag = html_.indexOf(u'<', pos_);
        if (tag < 0) {
            pos_ = html_.size();
            break;
        }
        pos_ = tag;
        if (ReadTag() != Tag::Break) {
            continue;
        }
        bool topFrame = true;
        bool plain = true;
        for (const OpenElement& open : chain_) {
            const Known& known = kKnown[open.element];
            topFrame = topFrame && known.display != kHidden && known.display != kShowTable &&
                       open.element != kTd && open.element != kTh;
            plain = plain && known.plain;
        }
        if (!chain_.isEmpty() && kKnown[chain_.last().element].display == kShowTable) {
            // Where the reader puts a line break between a table's cells is
            // not worth modelling.
            return Uncertain();
        }
        if (!topFrame) {
            continue;
        }
        found->end = pos_;
        found->plain = plain;
        found->depth = int(chain_.size());
        found->innermost = chain_.isEmpty() ? -1 : chain_.last().start;
        found->contentStart = chain_.isEmpty() ? 0 : chain_.last().contentStart;
        return true;
    }
    return false;
}

THtmlNesting::Tag THtmlNesting::ReadTag() {
    const qsizetype tagStart = pos_;
    ++pos_;  // "<"
    EatSpace();
    if (pos_ >= html_.size()) {
        Uncertain();
        return Tag::None;
    }
    const QChar c = html_[pos_];
    if (c == u'!') {
        ReadComment();
        return Tag::None;
    }
    if (c == u'/') {
        ReadCloseTag();
        return Tag::None;
    }
    int element = -1;
    if (!ReadStartTag(tagStart, &element)) {
        return Tag::None;
    }
    return element == kBr ? Tag::Break : Tag::Other;
}

bool THtmlNesting::ReadStartTag(qsizetype tagStart, int* read) {
    if (html_[pos_] == u'"' || html_[pos_] == u'\'') {
        return Uncertain();
    }
    const int element = Lookup(ReadWord());
    if (element < 0) {
        return Uncertain();
    }
    if (pos_ < html_.size() && html_[pos_].isSpace() && !ReadAttributes()) {
        return false;
    }
    bool closed = false;
    while (pos_ < html_.size() && html_[pos_] != u'>') {
        closed = closed || html_[pos_] == u'/';
        ++pos_;
    }
    if (pos_ >= html_.size()) {
        return Uncertain();  // a tag the text does not finish
    }
    ++pos_;

    // Where the reader hangs the new element.
    qsizetype parent = chain_.size() - 1;
    const auto parentIs = [&](int kind) { return parent >= 0 && chain_[parent].element == kind; };
    const auto isOpen = [&](int kind) {
        return std::any_of(chain_.cbegin(), chain_.cend(),
                           [kind](const OpenElement& open) { return open.element == kind; });
    };
    // A cell or row outside any table gets a table (and row) made up for it.
    if (element == kTd && !isOpen(kTr)) {
        if (isOpen(kTable)) {
            return Uncertain();  // readers of different ages differ here
        }
        chain_.append(OpenElement{kTable, tagStart, tagStart});
        chain_.append(OpenElement{kTr, tagStart, tagStart});
        parent = chain_.size() - 1;
    }
    if (element == kTh && !parentIs(kTr)) {
        return Uncertain();
    }
    if (element == kTr && !isOpen(kTable)) {
        chain_.append(OpenElement{kTable, tagStart, tagStart});
        parent = chain_.size() - 1;
    }
    if (element == kP) {
        // A paragraph closes the inline elements around it when it stands in
        // another paragraph.
        qsizetype block = parent;
        while (block >= 0 && kKnown[chain_[block].element].display != kShowBlock) {
            --block;
        }
        if (block >= 0 && chain_[block].element == kP) {
            parent = block;
        }
    }
    if ((element == kP || element == kLi) && parentIs(element)) {
        --parent;
    }
    while (parent >= 0 && !AllowedIn(element, chain_[parent].element)) {
        --parent;
    }
    chain_.resize(parent + 1);
    if (!kKnown[element].empty && !closed) {
        chain_.append(OpenElement{element, tagStart, pos_});
    }
    *read = element;
    return true;
}

bool THtmlNesting::ReadCloseTag() {
    ++pos_;  // "/"
    if (pos_ < html_.size() && (html_[pos_] == u'"' || html_[pos_] == u'\'')) {
        return Uncertain();
    }
    const QStringView name = ReadWord().trimmed();
    while (pos_ < html_.size()) {
        if (html_[pos_++] == u'>') {
            break;
        }
    }
    if (name.isEmpty()) {
        return Uncertain();
    }
    bool plainName = true;
    for (QChar c : name) {
        plainName = plainName && IsAsciiAlnum(c);
    }
    if (!plainName) {
        return Uncertain();
    }
    const int element = Lookup(name);
    if (element < 0) {
        return true;  // nothing of that name is open: the reader ignores it
    }
    if (kKnown[element].empty) {
        return Uncertain();
    }
    for (qsizetype i = chain_.size() - 1; i >= 0; --i) {
        if (chain_[i].element == element) {
            chain_.resize(i);
            break;
        }
    }
    return true;
}

bool THtmlNesting::ReadComment() {
    ++pos_;  // "!"
    if (pos_ + 1 >= html_.size() || html_[pos_] != u'-' || html_[pos_ + 1] != u'-') {
        return Uncertain();
    }
    pos_ += 2;
    const qsizetype end = html_.indexOf(u"-->", pos_);
    pos_ = end >= 0 ? end + 3 : html_.size();
    return true;
}

bool THtmlNesting::ReadAttributes() {
    while (pos_ < html_.size()) {
        EatSpace();
        if (pos_ < html_.size() && (html_[pos_] == u'>' || html_[pos_] == u'/')) {
            break;
        }
        const QStringView key = ReadWord();
        if (key.isEmpty()) {
            break;
        }
        // Style and alignment attributes would need the reader's styling
        // rules; an entity could spell either. The one exception is the
        // text size the view's copy gives a <font size> (ViewerCopy.h), which
        // nests nothing otherwise.
        const bool style = key.size() == 5 && key.compare(u"style", Qt::CaseInsensitive) == 0;
        if ((key.size() == 5 && key.compare(u"align", Qt::CaseInsensitive) == 0) ||
            key.contains(u'&')) {
            return Uncertain();
        }
        EatSpace();
        QStringView value;
        if (pos_ < html_.size() && html_[pos_] == u'=') {
            ++pos_;
            EatSpace();
            value = ReadWord();
        }
        if (style && !IsViewerFontSize(value)) {
            return Uncertain();
        }
    }
    return true;
}

// A word as the reader takes it: quoted with " or ' (a ' after a backslash
// does not end it), else up to ">", "/>", "<", "=" or a space. Entities in it
// do not move its end: none that the reader knows holds any of those.
QStringView THtmlNesting::ReadWord() {
    const qsizetype n = html_.size();
    if (pos_ < n && (html_[pos_] == u'"' || html_[pos_] == u'\'')) {
        const QChar quote = html_[pos_];
        const qsizetype start = ++pos_;
        while (pos_ < n) {
            const QChar c = html_[pos_++];
            if (c == quote && (quote == u'"' || html_[pos_ - 2] != u'\\')) {
                return html_.mid(start, pos_ - 1 - start);
            }
        }
        return html_.mid(start);
    }
    const qsizetype start = pos_;
    while (pos_ < n) {
        const QChar c = html_[pos_];
        if (c == u'>' || (c == u'/' && pos_ + 1 < n && html_[pos_ + 1] == u'>') || c == u'<' ||
            c == u'=' || c.isSpace()) {
            break;
        }
        ++pos_;
    }
    return html_.mid(start, pos_ - start);
}

void THtmlNesting::EatSpace() {
    while (pos_ < html_.size() && IsSpace(html_[pos_])) {
        ++pos_;
    }
}

bool THtmlNesting::Uncertain() {
    certain_ = false;
    pos_ = html_.size();
    return false;
}

bool StyleSheetIsLocal(QStringView css) {
    QString text;
    text.reserve(css.size());
    for (qsizetype i = 0; i < css.size(); ++i) {
        if (css[i] == u'/' && i + 1 < css.size() && css[i + 1] == u'*') {
            const qsizetype close = css.indexOf(u"*/", i + 2);
            if (close < 0) {
                break;
            }
            i = close + 1;
            continue;
        }
        text.append(css[i].toLower());
    }
    // The sheet's encoding, which styles nothing, may lead it; any other
    // at-rule brings in what cannot be told from here.
    static const QRegularExpression charset(QStringLiteral("^\\s*@charset\\s+\"[^\"]*\"\\s*;"));
    text.remove(charset);
    if (text.contains(u'@')) {
        return false;
    }
    // Pseudo-classes and sibling combinators look beyond the element.
    int depth = 0;
    for (QChar c : std::as_const(text)) {
        depth += c == u'{' ? 1 : c == u'}' ? -1 : 0;
        if (depth == 0 && (c == u':' || c == u'+' || c == u'~')) {
            return false;
        }
    }
    for (const char* property : {"display", "white-space", "float", "page-break", "-qt-"}) {
        if (text.contains(QLatin1String(property))) {
            return false;
        }
    }
    return true;
}
