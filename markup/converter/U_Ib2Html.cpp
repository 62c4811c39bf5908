#include "markup/converter/U_Ib2Html.h"

#include "markup/converter/FusedTags.h"
#include "markup/converter/Ib2HtmlStages.h"

namespace {

std::string Finish(const ib2html::TagScanResult& scan, std::string html) {
    if (scan.mayHoldHiddenText) {
        return ib2html::DecodeLineBreaks(ib2html::RemoveHiddenText(std::move(html)));
    }
    return html;
}

}  // namespace

// The encodings before the [no] blocks in one pass (EncodeMessage), the tag
// rules and line breaks in a second (ScanTags); the [no] loop and the
// rule-by-rule passes only for texts that need them.
std::string Ib2Html(std::string_view message, std::string_view imageServerBase) {
    using namespace ib2html;
    const std::string encoded = EncodeMessage(message);
    std::string html;
    TagScanResult scan = ScanTags(encoded, imageServerBase, TagScanInput::kEncoded, html);
    if (scan.outcome == TagScanOutcome::kConverted) {
        return Finish(scan, std::move(html));
    }
    // A [no] block to protect, or tags that interact; the scan may have
    // stopped at the latter before it came to a [no] block.
    std::string text = ProtectNoBlocks(encoded);
    if (scan.outcome == TagScanOutcome::kNeedsNoBlocks) {
        html.clear();
        scan = ScanTags(text, imageServerBase, TagScanInput::kNoBlocksProtected, html);
        if (scan.outcome == TagScanOutcome::kConverted) {
            return Finish(scan, std::move(html));
        }
    }
    // Tags that interact: their rules one by one, then the scan for the rest.
    std::string().swap(html);
    text = ConvertTagsBeforeBoxes(std::move(text));
    scan = ScanTags(text, imageServerBase, TagScanInput::kBoxTagsLeft, html);
    return Finish(scan, std::move(html));
}
