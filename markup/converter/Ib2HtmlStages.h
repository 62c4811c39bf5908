#pragma once

#include <string>
#include <string_view>

// The converter's steps one by one, each a plain pass over the whole text in
// the order Ib2Html runs them. Ib2Html fuses steps where their matches cannot
// interact; these stay as the yardstick it is compared with (tests, benchmarks,
// fuzzing), and the tag rules before the boxes are the path for texts whose
// tags interact. A step that takes its text by value hands it back without a
// copy when it finds nothing to change.
namespace ib2html {

std::string ReplaceAmpersands(std::string_view text);
bool HasModerationMarker(std::string_view text);
std::string EscapeAngleBrackets(std::string_view text);
std::string InsertAutoLinks(std::string_view text);
std::string EncodeLineBreaks(std::string_view text);
std::string ProtectNoBlocks(std::string_view text);
std::string ConvertTags(std::string text, std::string_view imageServerBase);
std::string DecodeLineBreaks(std::string text);

// All of the above in their order.
std::string Ib2HtmlRuleByRule(std::string_view message, std::string_view imageServerBase);

// ConvertTags up to the boxes: every tag rule but the code and quote boxes,
// the whitespace pairs, the smiles and hidden text.
std::string ConvertTagsBeforeBoxes(std::string text);

// The last rule of ConvertTags on its own.
std::string RemoveHiddenText(std::string text);

// The steps before the [no] blocks in one pass: the same text as
// EncodeLineBreaks(InsertAutoLinks(EscapeAngleBrackets(ReplaceAmpersands(message)))).
std::string EncodeMessage(std::string_view message);

}  // namespace ib2html
