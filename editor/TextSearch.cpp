/*
 * Finds literal matches of a pattern as a sorted list of start positions, then answers questions
 * about that list without touching the text again. FindAllMatches scans once; NextMatch,
 * PreviousMatch and MatchIndexAt use binary search, so they need the starts in ascending order.
 * PatternForDocument has to be applied to a pattern with line breaks before the scan.
 */
#include "editor/TextSearch.h"

#include <algorithm>

#include "app/TextCodec.h"

namespace {

bool IsWordCodePoint(char32_t c) {
    return c == U'_' || QChar::isLetterOrNumber(c) || QChar::category(c) == QChar::Mark_NonSpacing;
}

// The code point that ends just before index, a surrogate pair read whole.
char32_t CodePointBefore(QStringView text, qsizetype index) {
    const QChar last = text[index - 1];
    if (last.isLowSurrogate() && index >= 2 && text[index - 2].isHighSurrogate()) {
        return QChar::surrogateToUcs4(text[index - 2], last);
    }
    return last.unicode();
}

// A lone surrogate is returned as it stands, so broken text cannot read past the end.
char32_t CodePointAt(QStringView text, qsizetype index) {
    const QChar first = text[index];
    if (first.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
        return QChar::surrogateToUcs4(first, text[index + 1]);
    }
    return first.unicode();
}

// The edge of the text counts as a word boundary; the end tests also keep the neighbour lookups
// inside the text.
bool IsWholeWord(QStringView text, qsizetype start, qsizetype length) {
    const qsizetype end = start + length;
    const bool openBefore = start == 0 || !IsWordCodePoint(CodePointBefore(text, start));
    const bool openAfter = end == text.size() || !IsWordCodePoint(CodePointAt(text, end));
    return openBefore && openAfter;
}

}  // namespace

std::vector<int> FindAllMatches(QStringView text, QStringView pattern,
                                const TFindOptions& options) {
    std::vector<int> starts;
    if (pattern.isEmpty()) {
        return starts;
    }
    const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(pattern, from, cs);
        if (at < 0) {
            break;
        }
        if (options.wholeWords && !IsWholeWord(text, at, pattern.size())) {
            // A word match may begin inside this one ("aa" in "aaa a").
            from = at + 1;
            continue;
        }
        starts.push_back(int(at));
        // Going on behind the whole match keeps matches from overlapping: "aa" in "aaaa" gives 0
        // and 2, not 1.
        from = at + pattern.size();
    }
    return starts;
}

int NextMatch(const std::vector<int>& starts, int from, bool wrap) {
    const auto next = std::lower_bound(starts.begin(), starts.end(), from);
    if (next != starts.end()) {
        return *next;
    }
    return wrap && !starts.empty() ? starts.front() : -1;
}

// With starts 2 and 6, length 3 and from 8, the bound is 5: the search stops at 6, whose match
// ends at 9, and the answer is 2.
int PreviousMatch(const std::vector<int>& starts, int length, int from, bool wrap) {
    // The first match that ends after from; the one before it is the answer.
    const auto after = std::upper_bound(starts.begin(), starts.end(), from - length);
    if (after != starts.begin()) {
        return *(after - 1);
    }
    return wrap && !starts.empty() ? starts.back() : -1;
}

int MatchIndexAt(const std::vector<int>& starts, int position) {
    const auto at = std::lower_bound(starts.begin(), starts.end(), position);
    return at != starts.end() && *at == position ? int(at - starts.begin()) : -1;
}

QString PatternForDocument(const QString& pattern) {
    QString text = NormalizeLineBreaks(pattern);
    text.replace(QLatin1String("\r\n"), QString(QChar(QChar::ParagraphSeparator)));
    return text;
}
