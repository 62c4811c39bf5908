#pragma once

#include <string>
#include <string_view>

namespace ib2html {

// ConvertTags and DecodeLineBreaks in one left-to-right scan, for texts in
// which the tag rules cannot interact. Each "[" is decided where it stands: a
// simple or table tag, a link or font closing, or a box tag becomes its HTML;
// [url], [email] and [img] pair with the next "[" that is not a simple tag
// when that begins their closing tag; an opening tag with a value takes the
// text up to the next "]". The HTML goes on through the whitespace pairs, the
// built-in smiles and the line breaks as it is written.
//
// That equals the rule-by-rule passes as long as no value holds a "[" (a
// later rule could find a tag inside it) and no [email] or [img] waits on an
// earlier kind of pair that could vanish before its own rule runs. The scan
// reports such a text as interacting, and a text with a [no] block that still
// needs protecting, and leaves both to the caller.
//
// For a text whose tags interact, the caller applies the rules up to the boxes
// one by one (ConvertTagsBeforeBoxes) and leaves the rest to the scan: the box
// rules only replace tags where they stand, as they do in a text whose tags do
// not interact.
enum class TagScanOutcome { kConverted, kNeedsNoBlocks, kInteracts };

// What the text has been through before the scan.
enum class TagScanInput {
    kEncoded,            // EncodeMessage
    kNoBlocksProtected,  // EncodeMessage and ProtectNoBlocks
    kBoxTagsLeft,        // and ConvertTagsBeforeBoxes: the scan converts the rest
};

struct TagScanResult {
    TagScanOutcome outcome;
    // The text holds "[#]" (or the image server base does): hidden text must
    // still be removed, and line breaks the removal joins converted.
    bool mayHoldHiddenText;
};

// Writes the converted text to out when the outcome is kConverted.
TagScanResult ScanTags(std::string_view text, std::string_view imageServerBase, TagScanInput input,
                       std::string& out);

}  // namespace ib2html
