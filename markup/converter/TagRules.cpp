#include "markup/converter/TagRules.h"

#include <initializer_list>

#include "markup/converter/Ib2HtmlStages.h"
#include "markup/converter/MarkupText.h"

namespace ib2html {

namespace {

// Replaces every match of the alternatives, tried in their order at each
// position, left to right and without overlap. All alternatives begin with
// the same character.
template <typename Alternatives>
std::string ReplaceTags(std::string_view text, const Alternatives& alternatives,
                        std::string_view html) {
    const char first = std::begin(alternatives)->front();
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t at = FindByte(text, 0, first); at != kNone;) {
        std::size_t length = 0;
        for (std::string_view tag : alternatives) {
            if (MatchesAt(text, at, tag)) {
                length = tag.size();
                break;
            }
        }
        if (length == 0) {
            at = FindByte(text, at + 1, first);
            continue;
        }
        out.append(text, copied, at - copied).append(html);
        copied = at + length;
        at = FindByte(text, copied, first);
    }
    out.append(text, copied);
    return out;
}

std::string ReplaceTag(std::string_view text, std::string_view tag, std::string_view html) {
    return ReplaceTags(text, std::initializer_list<std::string_view>{tag}, html);
}

// "\[open\]([^\[]+)\[/close\]": the text runs to the next "[", which must
// begin the closing tag.
std::string ReplacePairs(std::string_view text, const PairTag& rule) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t at = FindByte(text, 0, '['); at != kNone;) {
        const std::size_t from = at + rule.open.size();
        const std::size_t next = MatchesAt(text, at, rule.open) ? FindByte(text, from, '[') : kNone;
        if (next == kNone || next == from || !MatchesAt(text, next, rule.close)) {
            at = FindByte(text, at + 1, '[');
            continue;
        }
        const std::string_view inner = text.substr(from, next - from);
        out.append(text, copied, at - copied).append(rule.before).append(inner);
        if (rule.twice) {
            out.append(rule.middle).append(inner);
        }
        out.append(rule.after);
        copied = next + rule.close.size();
        at = FindByte(text, copied, '[');
    }
    out.append(text, copied);
    return out;
}

// "\[open([^\]]+)\]": the value runs to the next "]" and must not be empty.
std::string ReplaceValues(std::string_view text, const ValueTag& rule) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t at = FindNoCase(text, 0, rule.open); at != kNone;) {
        const std::size_t from = at + rule.open.size();
        const std::size_t close = FindByte(text, from, ']');
        if (close == kNone) {
            break;  // no later opening tag finds a "]" either
        }
        if (close == from) {
            at = FindNoCase(text, at + 1, rule.open);
            continue;
        }
        out.append(text, copied, at - copied).append(rule.before);
        out.append(text, from, close - from).append(rule.after);
        copied = close + 1;
        at = FindNoCase(text, copied, rule.open);
    }
    out.append(text, copied);
    return out;
}

// "\s\s": whitespace taken in pairs from the left.
std::string ReplaceSpacePairs(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsSpace(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
            IsSpace(static_cast<unsigned char>(text[i + 1]))) {
            out.append(kSpacePair);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

// "\[#\](.*)\[/#\]": each [#] with the nearest [/#] after it goes, with
// everything between.
std::string RemoveHiddenText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t at = FindNoCase(text, 0, kHiddenOpenTag); at != kNone;) {
        const std::size_t close = FindNoCase(text, at + kHiddenOpenTag.size(), kHiddenCloseTag);
        if (close == kNone) {
            break;
        }
        out.append(text, copied, at - copied);
        copied = close + kHiddenCloseTag.size();
        at = FindNoCase(text, copied, kHiddenOpenTag);
    }
    out.append(text, copied);
    return out;
}

std::string ConvertTags(std::string_view text, std::string_view imageServerBase) {
    std::string s(text);
    for (const LiteralTag& rule : kSimpleTags) {
        s = ReplaceTag(s, rule.tag, rule.html);
    }
    if (FindNoCase(s, 0, kEmptyCellTags) != kNone) {
        s = ReplaceTag(s, kSpacedCellTag, kEmptyCell);
    }
    s = ReplaceTag(s, kCellTag, kCell);
    s = ReplaceTag(s, kRowTag.tag, kRowTag.html);
    s = ReplaceTag(s, kTableCloseTag.tag, kTableCloseTag.html);
    for (const PairTag& rule : kPairTags) {
        s = ReplacePairs(s, rule);
    }
    s = ReplaceValues(s, kUrlValue);
    s = ReplaceValues(s, kEmailValue);
    s = ReplaceTags(s, kLinkCloseTags, "</a>");
    s = ReplaceValues(s, kColorValue);
    s = ReplaceTags(s, kFontCloseTags, "</font>");
    s = ReplaceValues(s, kSizeValue);
    s = ReplaceValues(s, kFontValue);
    s = ReplaceTag(s, kCodeTag, kCodeOpen);
    s = ReplaceTags(s, kQuoteOpenTags, kQuoteOpen);
    s = ReplaceTags(s, kBoxCloseTags, kBoxClose);
    s = ReplaceSpacePairs(s);
    const std::string base(imageServerBase);
    s = ReplaceTag(s, ":)", "<img src=" + base + "/s/smile.gif>");
    s = ReplaceTag(s, ":(", "<img src=" + base + "/s/sad.gif>");
    return RemoveHiddenText(s);
}

std::string Ib2HtmlRuleByRule(std::string_view message, std::string_view imageServerBase) {
    std::string s = ReplaceAmpersands(message);
    s = EscapeAngleBrackets(s);
    s = InsertAutoLinks(s);
    s = EncodeLineBreaks(s);
    s = ProtectNoBlocks(s);
    s = ConvertTags(s, imageServerBase);
    return DecodeLineBreaks(s);
}

}  // namespace ib2html
