#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// What the converter does with each tag it renders, read from its own rule
// tables (TagRules.h): the editor's highlighting asks here, so that it knows
// exactly the tags the converter knows and no list of names is kept twice.
namespace ib2html {

enum class TagShape {
    kWhole,      // rendered where it stands, paired or not: "[b]", "[/url]"
    kValue,      // "[url=": rendered with the value up to the next "]"; "[url=]" stays text
    kEnclosing,  // "[url]": rendered only when text without "[" and the closing tag follow
    kBody,       // "[no]": opens a body that the closing tag ends, however much later;
                 // without a later closing tag it stays text
};

// What a tag does to the text that follows it.
enum class TagEffect {
    kPlain,         // none of these
    kOpenCodeBox,   // [code]
    kOpenQuoteBox,  // [q], [quote]
    kCloseBox,      // [/q], [/quote], [/code]: one closing serves either box
    kLiteralBody,   // [no]: no tag is rendered up to its closing tag
    kHiddenBody,    // [#]: everything up to its closing tag is removed
};

// What the value of a kValue tag, or the text a kEnclosing tag encloses,
// becomes.
enum class TagContent {
    kNothing,
    kAddress,      // the address of a link
    kMailAddress,  // an e-mail address behind a link
    kPicture,      // the address of a picture
    kSetting,      // a colour, size or font name
};

struct TagSyntax {
    std::string_view tag;  // lower case, from "[" to its "]" (or "=" for kValue)
    TagShape shape;
    TagEffect effect;
    TagContent content;
    // kEnclosing and kBody: the tag that ends it.
    std::string_view closing;
    // kWhole: rendered before the kEnclosing tags pair, so that it may stand
    // inside the text they enclose.
    bool beforeEnclosing;
};

// Every tag the converter renders, each once.
const std::vector<TagSyntax>& RenderedTags();

// The rendered tag that begins at pos (a "["), letter case ignored; null
// when there is none. No rendered tag is the beginning of another.
const TagSyntax* RenderedTagAt(std::string_view text, std::size_t pos);

}  // namespace ib2html
