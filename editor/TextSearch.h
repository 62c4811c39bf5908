#pragma once

#include <vector>

#include <QString>
#include <QStringView>

// Plain-text search as the find bar does it: the pattern is taken literally,
// matches never overlap, and a match is the pattern's length long (letter
// case is compared unit by unit, so ignoring it never changes the length).

struct TFindOptions {
    bool matchCase = false;
    // Only matches with no letter, digit or "_" right before or right after.
    bool wholeWords = false;
};

// The start of every match in text, in ascending order. An empty pattern
// matches nothing.
std::vector<int> FindAllMatches(QStringView text, QStringView pattern, const TFindOptions& options);

// Where a search from a position lands among the matches (ascending starts,
// each length long): forward, the first match that starts at or after from;
// backward, the last match that ends at or before from. With wrap, the search
// goes on from the other end of the text. -1 when there is none.
int NextMatch(const std::vector<int>& starts, int from, bool wrap);
int PreviousMatch(const std::vector<int>& starts, int length, int from, bool wrap);

// The index of the match that starts at position, or -1.
int MatchIndexAt(const std::vector<int>& starts, int position);

// The pattern as the editor's document keeps it: every line break (CR LF,
// CR, LF, U+2028, U+2029) as one paragraph break (U+2029).
QString PatternForDocument(const QString& pattern);
