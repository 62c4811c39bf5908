/*
 * Derives one flat list of tag descriptions from the converter's rule tables and answers which of
 * them begins at a given position. The list and an index over it are built together on first use
 * and stay unchanged afterwards. A lookup folds the character after "[" to lower case, takes that
 * character's short candidate list and compares each candidate with the text.
 */
#include "markup/converter/TagSyntax.h"

#include <array>

#include "markup/converter/MarkupText.h"
#include "markup/converter/TagRules.h"

namespace ib2html {

namespace {

TagSyntax Whole(std::string_view tag, bool beforeEnclosing, TagEffect effect = TagEffect::kPlain) {
    return {tag, TagShape::kWhole, effect, TagContent::kNothing, {}, beforeEnclosing};
}

// What the value or enclosed text becomes, told by the HTML written before it.
TagContent ContentOf(std::string_view htmlBefore) {
    // Must come before the "href=" test: the HTML for mail links holds both, so `<a href="mailto:`
    // would otherwise count as kAddress.
    if (htmlBefore.find("mailto:") != std::string_view::npos) {
        return TagContent::kMailAddress;
    }
    if (htmlBefore.find("href=") != std::string_view::npos) {
        return TagContent::kAddress;
    }
    return htmlBefore.find("src=") != std::string_view::npos ? TagContent::kPicture
                                                             : TagContent::kSetting;
}

std::vector<TagSyntax> MakeRenderedTags() {
    std::vector<TagSyntax> tags;
    // The simple and table tags: converted first, in the order of the rule tables.
    for (const LiteralTag& t : kSimpleTags) {
        tags.push_back(Whole(t.tag, true));
    }
    tags.push_back(Whole(kCellTag, true));
    tags.push_back(Whole(kRowTag.tag, true));
    tags.push_back(Whole(kTableCloseTag.tag, true));
    for (const PairTag& p : kPairTags) {
        tags.push_back(
            {p.open, TagShape::kEnclosing, TagEffect::kPlain, ContentOf(p.before), p.close, false});
    }
    for (const ValueTag* v : kValueTags) {
        tags.push_back(
            {v->open, TagShape::kValue, TagEffect::kPlain, ContentOf(v->before), {}, false});
    }
    // From here on a tag is still unconverted when the enclosing tags pair, and its "[" stops
    // them: "[url]a[b]c[/url]" pairs, "[url]a[/color]c[/url]" does not.
    for (std::string_view t : kLinkCloseTags) {
        tags.push_back(Whole(t, false));
    }
    for (std::string_view t : kFontCloseTags) {
        tags.push_back(Whole(t, false));
    }
    tags.push_back(Whole(kCodeTag, false, TagEffect::kOpenCodeBox));
    for (std::string_view t : kQuoteOpenTags) {
        tags.push_back(Whole(t, false, TagEffect::kOpenQuoteBox));
    }
    for (std::string_view t : kBoxCloseTags) {
        tags.push_back(Whole(t, false, TagEffect::kCloseBox));
    }
    tags.push_back({kNoOpenTag, TagShape::kBody, TagEffect::kLiteralBody, TagContent::kNothing,
                    kNoCloseTag, false});
    tags.push_back({kHiddenOpenTag, TagShape::kBody, TagEffect::kHiddenBody, TagContent::kNothing,
                    kHiddenCloseTag, false});
    return tags;
}

// The rendered tags filed under the character after "[", lower case.
struct TagIndex {
    // Declared before byChar because the index holds pointers into this vector; adding or removing
    // elements later would leave them dangling.
    std::vector<TagSyntax> tags = MakeRenderedTags();
    std::array<std::vector<const TagSyntax*>, 256> byChar;

    TagIndex() {
        for (const TagSyntax& t : tags) {
            byChar[static_cast<unsigned char>(t.tag[1])].push_back(&t);
        }
    }
};

const TagIndex& Index() {
    static const TagIndex index;
    return index;
}

}  // namespace

const std::vector<TagSyntax>& RenderedTags() {
    return Index().tags;
}

const TagSyntax* RenderedTagAt(std::string_view text, std::size_t pos) {
    // The shortest tags, such as "[b]", take three characters, so fewer left at pos cannot match,
    // and text[pos + 1] is in range below.
    if (pos + 2 >= text.size() || text[pos] != '[') {
        return nullptr;
    }
    auto c = static_cast<unsigned char>(text[pos + 1]);
    if (c >= 'A' && c <= 'Z') {
        c = static_cast<unsigned char>(c | 0x20);
    }
    // Order within the list does not matter: "[u]", "[url]" and "[url=" share 'u', but at most one
    // matches.
    for (const TagSyntax* t : Index().byChar[c]) {
        if (MatchesAt(text, pos, t->tag)) {
            return t;
        }
    }
    return nullptr;
}

}  // namespace ib2html
