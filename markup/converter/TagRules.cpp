#include "markup/converter/TagRules.h"

#include <bitset>
#include <cstring>
#include <initializer_list>

#include "markup/converter/Ib2HtmlStages.h"
#include "markup/converter/MarkupText.h"

namespace ib2html {

namespace {

unsigned char Lower(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u | 0x20) : u;
}

// The pairs of characters that follow a "[" anywhere in a text, letters in
// lower case. No tag rule writes a "[" of its own: a value or a link's text is
// copied whole from the text, and every HTML it writes begins with "<" or "&".
// So a tag whose first two characters after "[" never follow one in the text
// cannot appear in any later pass either, and its rule is skipped. (The smile
// rules write the image server base, which may hold anything; only the hidden
// text rule runs after them.)
class BracketPairs {
public:
    explicit BracketPairs(std::string_view text) {
        for (std::size_t at = FindByte(text, 0, '['); at != kNone;
             at = FindByte(text, at + 1, '[')) {
            seen_.set(Key(text, at));
        }
    }

    // Whether the text may hold the tag (lower case, beginning with "[").
    bool MayHold(std::string_view tag) const { return seen_.test(Key(tag, 0)); }

    template <typename Tags>
    bool MayHoldAny(const Tags& tags) const {
        for (std::string_view tag : tags) {
            if (MayHold(tag)) {
                return true;
            }
        }
        return false;
    }

private:
    static std::size_t Key(std::string_view text, std::size_t at) {
        const unsigned char a = at + 1 < text.size() ? Lower(text[at + 1]) : 0;
        const unsigned char b = at + 2 < text.size() ? Lower(text[at + 2]) : 0;
        return std::size_t{a} << 8 | b;
    }

    std::bitset<1 << 16> seen_;
};

// Replaces every match of the alternatives, tried in their order at each
// position, left to right and without overlap. All alternatives begin with
// the same character.
template <typename Alternatives>
void ReplaceTags(std::string& s, const Alternatives& alternatives, std::string_view html) {
    const char first = std::begin(alternatives)->front();
    RulePass pass(s);
    const std::string_view text = pass.Input();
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
        pass.Replace(at, at + length, html.size()).append(html);
        at = FindByte(text, at + length, first);
    }
    pass.Finish();
}

void ReplaceTag(std::string& s, std::string_view tag, std::string_view html) {
    ReplaceTags(s, std::initializer_list<std::string_view>{tag}, html);
}

// "\[open\]([^\[]+)\[/close\]": the text runs to the next "[", which must
// begin the closing tag.
void ReplacePairs(std::string& s, const PairTag& rule) {
    RulePass pass(s);
    const std::string_view text = pass.Input();
    for (std::size_t at = FindByte(text, 0, '['); at != kNone;) {
        const std::size_t from = at + rule.open.size();
        const std::size_t next = MatchesAt(text, at, rule.open) ? FindByte(text, from, '[') : kNone;
        if (next == kNone || next == from || !MatchesAt(text, next, rule.close)) {
            at = FindByte(text, at + 1, '[');
            continue;
        }
        const std::string_view inner = text.substr(from, next - from);
        const std::size_t end = next + rule.close.size();
        std::string& out = pass.Replace(
            at, end,
            rule.before.size() + 2 * inner.size() + rule.middle.size() + rule.after.size());
        out.append(rule.before).append(inner);
        if (rule.twice) {
            out.append(rule.middle).append(inner);
        }
        out.append(rule.after);
        at = FindByte(text, end, '[');
    }
    pass.Finish();
}

// "\[open([^\]]+)\]": the value runs to the next "]" and must not be empty.
void ReplaceValues(std::string& s, const ValueTag& rule) {
    RulePass pass(s);
    const std::string_view text = pass.Input();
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
        pass.Replace(at, close + 1, rule.before.size() + (close - from) + rule.after.size())
            .append(rule.before)
            .append(text, from, close - from)
            .append(rule.after);
        at = FindNoCase(text, close + 1, rule.open);
    }
    pass.Finish();
}

// "\s\s": whitespace taken in pairs from the left. No pair starts at i or
// at i + 1 when the character at i + 1 is no whitespace.
void ReplaceSpacePairs(std::string& s) {
    RulePass pass(s);
    const std::string_view text = pass.Input();
    for (std::size_t i = 0; i + 1 < text.size();) {
        if (!IsSpace(static_cast<unsigned char>(text[i + 1]))) {
            i += 2;
        } else if (IsSpace(static_cast<unsigned char>(text[i]))) {
            pass.Replace(i, i + 2, kSpacePair.size()).append(kSpacePair);
            i += 2;
        } else {
            ++i;
        }
    }
    pass.Finish();
}

}  // namespace

// "\[#\](.*)\[/#\]": each [#] with the nearest [/#] after it goes, with
// everything between. Only removes, so the text is compacted where it lies.
std::string RemoveHiddenText(std::string text) {
    std::size_t kept = 0;  // the text before it is final
    std::size_t copied = 0;
    for (std::size_t at = FindNoCase(text, 0, kHiddenOpenTag); at != kNone;) {
        const std::size_t close = FindNoCase(text, at + kHiddenOpenTag.size(), kHiddenCloseTag);
        if (close == kNone) {
            break;
        }
        if (kept != copied) {
            std::memmove(&text[kept], text.data() + copied, at - copied);
        }
        kept += at - copied;
        copied = close + kHiddenCloseTag.size();
        at = FindNoCase(text, copied, kHiddenOpenTag);
    }
    if (copied > 0) {
        text.erase(kept, copied - kept);
    }
    return text;
}

namespace {

// The tag rules up to the boxes, each as a pass of its own over the whole text.
void ConvertTagsBeforeBoxes(std::string& s, const BracketPairs& tags) {
    for (const LiteralTag& rule : kSimpleTags) {
        if (tags.MayHold(rule.tag)) {
            ReplaceTag(s, rule.tag, rule.html);
        }
    }
    if (tags.MayHold(kCellTag)) {
        if (FindNoCase(s, 0, kEmptyCellTags) != kNone) {
            ReplaceTag(s, kSpacedCellTag, kEmptyCell);
        }
        ReplaceTag(s, kCellTag, kCell);
    }
    for (const LiteralTag& rule : {kRowTag, kTableCloseTag}) {
        if (tags.MayHold(rule.tag)) {
            ReplaceTag(s, rule.tag, rule.html);
        }
    }
    for (const PairTag& rule : kPairTags) {
        if (tags.MayHold(rule.open) && tags.MayHold(rule.close)) {
            ReplacePairs(s, rule);
        }
    }
    const auto values = [&](const ValueTag& rule) {
        if (tags.MayHold(rule.open)) {
            ReplaceValues(s, rule);
        }
    };
    values(kUrlValue);
    values(kEmailValue);
    if (tags.MayHoldAny(kLinkCloseTags)) {
        ReplaceTags(s, kLinkCloseTags, "</a>");
    }
    values(kColorValue);
    if (tags.MayHoldAny(kFontCloseTags)) {
        ReplaceTags(s, kFontCloseTags, "</font>");
    }
    values(kSizeValue);
    values(kFontValue);
}

}  // namespace

std::string ConvertTagsBeforeBoxes(std::string text) {
    const BracketPairs tags(text);
    ConvertTagsBeforeBoxes(text, tags);
    return text;
}

std::string ConvertTags(std::string s, std::string_view imageServerBase) {
    const BracketPairs tags(s);
    ConvertTagsBeforeBoxes(s, tags);
    if (tags.MayHold(kCodeTag)) {
        ReplaceTag(s, kCodeTag, kCodeOpen);
    }
    if (tags.MayHoldAny(kQuoteOpenTags)) {
        ReplaceTags(s, kQuoteOpenTags, kQuoteOpen);
    }
    if (tags.MayHoldAny(kBoxCloseTags)) {
        ReplaceTags(s, kBoxCloseTags, kBoxClose);
    }
    ReplaceSpacePairs(s);
    const std::string base(imageServerBase);
    for (const BuiltInSmile& smile : kBuiltInSmiles) {
        ReplaceTag(s, smile.code, "<img src=" + base + std::string(smile.picture) + ">");
    }
    if (tags.MayHold(kHiddenOpenTag) || base.find('[') != std::string::npos) {
        s = RemoveHiddenText(std::move(s));
    }
    return s;
}

std::string Ib2HtmlRuleByRule(std::string_view message, std::string_view imageServerBase) {
    std::string s = ReplaceAmpersands(message);
    s = EscapeAngleBrackets(s);
    s = InsertAutoLinks(s);
    s = EncodeLineBreaks(s);
    s = ProtectNoBlocks(s);
    s = ConvertTags(std::move(s), imageServerBase);
    return DecodeLineBreaks(std::move(s));
}

}  // namespace ib2html
