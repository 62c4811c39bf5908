#pragma once

#include <string>
#include <string_view>

// The converter's steps one by one, each a plain pass over the whole text in
// the order Ib2Html runs them. Ib2Html fuses steps where their matches cannot
// interact; these stay as the yardstick it is compared with (tests, benchmarks,
// fuzzing) and as the path for texts whose tags interact.
namespace ib2html {

std::string ReplaceAmpersands(std::string_view text);
bool HasModerationMarker(std::string_view text);
std::string EscapeAngleBrackets(std::string_view text);
std::string InsertAutoLinks(std::string_view text);
std::string EncodeLineBreaks(std::string_view text);
std::string ProtectNoBlocks(std::string_view text);
std::string ConvertTags(std::string_view text, std::string_view imageServerBase);
std::string DecodeLineBreaks(std::string_view text);

// The last rule of ConvertTags on its own.
std::string RemoveHiddenText(std::string_view text);

// All of the above in their order.
std::string Ib2HtmlRuleByRule(std::string_view message, std::string_view imageServerBase);

// Steps 1 to 4 in one pass: the same text as EncodeLineBreaks(InsertAutoLinks(
// EscapeAngleBrackets(ReplaceAmpersands(message)))).
std::string EncodeMessage(std::string_view message);

}  // namespace ib2html
