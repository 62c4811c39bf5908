#pragma once

#include <string>
#include <string_view>

namespace ib2html {

// ConvertTags and the line breaks of step 7 in one left-to-right scan, for
// texts in which the tag rules cannot interact. Each "[" is decided where it
// stands: a simple tag (rules 1 to 25) or a closing or box tag (31, 33, 36 to
// 38) becomes its HTML; [url], [email] and [img] pair with the next "[" that
// is not a simple tag when that begins their closing tag; an opening tag with
// a value takes the text up to the next "]". The HTML goes on through rules
// 39 to 41 and the line-break rule as it is written.
//
// That equals the rule-by-rule passes as long as no value holds a "[" (a
// later rule could find a tag inside it) and no [email] or [img] waits on an
// earlier kind of pair that could vanish before its own rule runs. The scan
// reports such a text as interacting, and a text with a [no] block that still
// needs protecting, and leaves both to the caller.
enum class TagScanOutcome { kConverted, kNeedsNoBlocks, kInteracts };

struct TagScanResult {
    TagScanOutcome outcome;
    // The text holds "[#]" (or the image server base does): hidden text must
    // still be removed, and line breaks the removal joins converted.
    bool mayHoldHiddenText;
};

// text: the message after steps 1 to 4 (and 5 when noBlocksDone). Writes the
// converted text to out when the outcome is kConverted.
TagScanResult ScanTags(std::string_view text, std::string_view imageServerBase, bool noBlocksDone,
                       std::string& out);

}  // namespace ib2html
