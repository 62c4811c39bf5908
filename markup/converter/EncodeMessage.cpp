#include "markup/converter/ByteSearch.h"
#include "markup/converter/Ib2HtmlStages.h"
#include "markup/converter/MarkupText.h"

namespace ib2html {

namespace {

// Bytes at which an ampersand, an angle bracket, an auto-link or a line break
// may be encoded; everything else is copied.
const ByteSet kWithBrackets = {'&', '\r', ':', '<', '>'};
const ByteSet kWithoutBrackets = {'&', '\r', ':'};

class MessageEncoder {
public:
    MessageEncoder(std::string_view text, std::string& out)
        : text_(text),
          out_(out),
          moderated_(HasModerationMarker(text)),
          active_(moderated_ ? kWithoutBrackets : kWithBrackets) {}

    void Run() {
        const std::size_t n = text_.size();
        std::size_t i = 0;
        while (i < n) {
            const std::size_t j = FindAnyOf(text_.data(), i, n, active_);
            out_.append(text_, i, j - i);
            if (j == n) {
                break;
            }
            i = text_[j] == ':' ? Colon(j) : Escape(j);
        }
    }

private:
    // Ampersand, angle bracket or line break at i; returns where to go on.
    std::size_t Escape(std::size_t i) {
        switch (text_[i]) {
            case '&':
                if (i >= ampersandGroupEnd_) {
                    const std::size_t group = AmpersandGroupLength(text_, i);
                    if (group != 0) {
                        // Its four characters are not examined as ampersands.
                        ampersandGroupEnd_ = i + 1 + group;
                        Append("&amp;", i);
                        return i + 1;
                    }
                }
                out_ += '&';
                return i + 1;
            case '<':
                Append("&lt;", i);
                return i + 1;
            case '>':
                Append("&gt;", i);
                return i + 1;
            case '\r':
                if (i + 1 < text_.size() && text_[i + 1] == '\n') {
                    out_.append("\\n");
                    return i + 2;
                }
                out_ += '\r';
                return i + 1;
            default:
                out_ += text_[i];
                return i + 1;
        }
    }

    // The auto-link at a colon. The scheme before it has been copied unchanged
    // (it is letters only), so the output byte in front of it is the last byte
    // of the character that the escapes left before the address: ";" for an
    // escaped bracket or an ampersand that took the scheme as its group, "n"
    // for a line break, a continuation byte for a character beyond ASCII.
    std::size_t Colon(std::size_t colon) {
        const std::size_t start = AddressStartAt(text_, colon);
        if (start == kNone) {
            out_ += ':';
            return colon + 1;
        }
        const std::size_t outStart = out_.size() - (colon - start);
        if (outStart > 0 && BlocksAutoLink(out_[outStart - 1])) {
            out_ += ':';
            return colon + 1;
        }
        const std::size_t end = AddressEnd(text_, colon + 3);
        MakeRoom(out_, 2 * (end - start) + 29, colon, text_.size());
        out_.resize(outStart);
        out_.append("<a target=_blank href=\"");
        const std::size_t addressStart = out_.size();
        for (std::size_t i = start; i < end;) {
            const char c = text_[i];
            if (c == '&' || (!moderated_ && (c == '<' || c == '>'))) {
                i = Escape(i);
            } else {
                out_ += c;
                ++i;
            }
        }
        const std::size_t addressLength = out_.size() - addressStart;
        out_.append("\">");
        // Reserved first, so that the copy reads from a buffer that stays put.
        out_.reserve(out_.size() + addressLength + 4);
        out_.append(out_.data() + addressStart, addressLength);
        out_.append("</a>");
        return end;
    }

    // Appends an entity, written for the text read up to at.
    void Append(std::string_view entity, std::size_t at) {
        MakeRoom(out_, entity.size(), at, text_.size());
        out_.append(entity);
    }

    std::string_view text_;
    std::string& out_;
    const bool moderated_;
    const ByteSet& active_;
    std::size_t ampersandGroupEnd_ = 0;  // characters before it are examined no more as ampersands
};

}  // namespace

std::string EncodeMessage(std::string_view message) {
    std::string out;
    out.reserve(message.size() + message.size() / 8 + 64);
    MessageEncoder(message, out).Run();
    return out;
}

}  // namespace ib2html
