#include <algorithm>

#include "markup/converter/Ib2HtmlStages.h"
#include "markup/converter/MarkupText.h"
#include "markup/converter/TagRules.h"

namespace ib2html {

std::string ReplaceAmpersands(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    std::size_t copied = 0;
    for (std::size_t at = FindByte(text, 0, '&'); at != kNone;) {
        const std::size_t group = AmpersandGroupLength(text, at);
        if (group == 0) {
            at = FindByte(text, at + 1, '&');
            continue;
        }
        // The four characters go back unchanged and are not examined again:
        // an ampersand among them starts no match of its own.
        out.append(text, copied, at - copied).append("&amp;");
        out.append(text, at + 1, group);
        copied = at + 1 + group;
        at = FindByte(text, copied, '&');
    }
    out.append(text, copied);
    return out;
}

bool HasModerationMarker(std::string_view text) {
    return FindNoCase(text, 0, "#moderation mode") != kNone;
}

std::string EscapeAngleBrackets(std::string_view text) {
    if (HasModerationMarker(text)) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else {
            out += c;
        }
    }
    return out;
}

std::string InsertAutoLinks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;  // also where the search for the next match starts
    for (std::size_t colon = FindByte(text, 0, ':'); colon != kNone;) {
        const std::size_t start = AddressStartAt(text, colon);
        // The character before the address is the match's first group; it
        // cannot belong to the previous match. Only the very start of the
        // text lets an address stand without one.
        const bool linked =
            start != kNone && (start == 0 || (start > copied && !BlocksAutoLink(text[start - 1])));
        if (!linked) {
            colon = FindByte(text, colon + 1, ':');
            continue;
        }
        const std::size_t end = AddressEnd(text, colon + 3);
        const std::string_view address = text.substr(start, end - start);
        out.append(text, copied, start - copied);
        out.append("<a target=_blank href=\"").append(address).append("\">");
        out.append(address).append("</a>");
        copied = end;
        colon = FindByte(text, end, ':');
    }
    out.append(text, copied);
    return out;
}

std::string EncodeLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t at = FindByte(text, 0, '\r'); at != kNone; at = FindByte(text, at + 1, '\r')) {
        if (at + 1 < text.size() && text[at + 1] == '\n') {
            out.append(text, copied, at - copied).append("\\n");
            copied = at + 2;
        }
    }
    out.append(text, copied);
    return out;
}

std::string DecodeLineBreaks(std::string text) {
    RulePass pass(text);
    const std::string_view in = pass.Input();
    for (std::size_t at = FindByte(in, 0, '\\'); at != kNone;) {
        if (at + 1 < in.size() && in[at + 1] == 'n') {
            pass.Replace(at, at + 2, 4).append("<br>");
            at = FindByte(in, at + 2, '\\');
        } else {
            at = FindByte(in, at + 1, '\\');
        }
    }
    pass.Finish();
    return text;
}

namespace {

void AppendProtected(std::string& out, std::string_view group) {
    std::size_t copied = 0;
    for (std::size_t at = FindByte(group, 0, '['); at != kNone; at = FindByte(group, at + 1, '[')) {
        out.append(group, copied, at - copied).append("&#91;");
        copied = at + 1;
    }
    out.append(group, copied);
}

}  // namespace

// The loop "while [no](.*)[/no] matches, replace its leftmost match" in one
// pass. The text is seen as out + pending + rest of the input: out is final
// except for its last three characters, pending is the bracket-free text of
// the blocks just replaced, and the input is still the original. A
// replacement can only make a new "[no]" that starts in the last three
// characters before the replaced block (pending holds no "["), so that is the
// only place to look before searching the input further; the closing "[/no]"
// of any block always lies in the input, because pending holds no "[".
std::string ProtectNoBlocks(std::string_view text) {
    std::size_t open = FindNoCase(text, 0, kNoOpenTag);
    if (open == kNone) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    std::string pending;
    std::size_t pendingStart = 0;
    std::size_t in = 0;  // the rest of the input starts here

    const auto finish = [&] {
        out.append(pending, pendingStart);
        out.append(text, in);
        return out;
    };

    while (true) {
        // A "[no]" that lies wholly in the input, at open.
        const std::size_t close = FindNoCase(text, open + kNoOpenTag.size(), kNoCloseTag);
        if (close == kNone) {
            return finish();
        }
        out.append(text, in, open - in);
        AppendProtected(pending,
                        text.substr(open + kNoOpenTag.size(), close - (open + kNoOpenTag.size())));
        in = close + kNoCloseTag.size();

        // Replacements that make a new "[no]" in front of the pending text.
        while (true) {
            const std::size_t prefix = out.size();
            const std::size_t pendingSize = pending.size() - pendingStart;
            const auto at = [&](std::size_t v) -> char {
                if (v < prefix) {
                    return out[v];
                }
                v -= prefix;
                if (v < pendingSize) {
                    return pending[pendingStart + v];
                }
                v -= pendingSize;
                return in + v < text.size() ? text[in + v] : '\0';
            };
            std::size_t made = kNone;
            for (std::size_t v = prefix >= 3 ? prefix - 3 : 0; v < prefix && made == kNone; ++v) {
                if (at(v) == '[' && (at(v + 1) | 0x20) == 'n' && (at(v + 2) | 0x20) == 'o' &&
                    at(v + 3) == ']') {
                    made = v;
                }
            }
            if (made == kNone) {
                break;
            }
            // Where the new block's content starts: in the pending text or,
            // past its end, in the input.
            const std::size_t contentStart = made + kNoOpenTag.size();
            const std::size_t fromPending = std::min(contentStart - prefix, pendingSize);
            const std::size_t inputSkip = contentStart - prefix - fromPending;
            const std::size_t blockClose = FindNoCase(text, in + inputSkip, kNoCloseTag);
            if (blockClose == kNone) {
                return finish();
            }
            out.resize(made);
            pendingStart += fromPending;
            AppendProtected(pending, text.substr(in + inputSkip, blockClose - (in + inputSkip)));
            in = blockClose + kNoCloseTag.size();
        }
        out.append(pending, pendingStart);
        pending.clear();
        pendingStart = 0;

        open = FindNoCase(text, in, kNoOpenTag);
        if (open == kNone) {
            return finish();
        }
    }
}

}  // namespace ib2html
