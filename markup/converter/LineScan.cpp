#include "markup/converter/LineScan.h"

#include <algorithm>

#include "markup/converter/MarkupText.h"
#include "markup/converter/TagRules.h"
#include "markup/converter/TagSyntax.h"

namespace ib2html {

namespace {

// A smile code of the map longer than this is not looked for.
constexpr std::size_t kMaxSmileName = 64;

// Boxes open at once that the state keeps apart; deeper ones count as quotes.
constexpr unsigned kKindedBoxes = 16;
constexpr unsigned kMaxBoxes = 31;

// What the lines before left open, packed into a non-negative int: bit 0 a
// [no] body, bit 1 a [#] body, bits 2 to 6 the number of open boxes, bits 7
// on which of them are code boxes (the first at bit 7).
struct State {
    bool literal = false;
    bool hidden = false;
    unsigned boxes = 0;
    unsigned codeBoxes = 0;

    static State Decode(int packed) {
        State s;
        if (packed <= 0) {
            return s;
        }
        const auto bits = static_cast<unsigned>(packed);
        s.literal = (bits & 1u) != 0;
        s.hidden = (bits & 2u) != 0;
        s.boxes = (bits >> 2) & 31u;
        s.codeBoxes = bits >> 7;
        return s;
    }

    int Encode() const {
        return static_cast<int>((literal ? 1u : 0u) | (hidden ? 2u : 0u) | (boxes << 2) |
                                (codeBoxes << 7));
    }

    bool InCodeBox() const {
        return boxes > 0 && boxes <= kKindedBoxes && (codeBoxes >> (boxes - 1) & 1u) != 0;
    }

    void OpenBox(bool code) {
        if (boxes == kMaxBoxes) {
            return;
        }
        if (boxes < kKindedBoxes) {
            const unsigned bit = 1u << boxes;
            codeBoxes = code ? (codeBoxes | bit) : (codeBoxes & ~bit);
        }
        ++boxes;
    }

    // One closing tag closes whichever box is innermost.
    void CloseBox() {
        if (boxes == 0) {
            return;
        }
        --boxes;
        if (boxes < kKindedBoxes) {
            codeBoxes &= ~(1u << boxes);
        }
    }
};

const TagSyntax& BodyTag(TagEffect effect) {
    for (const TagSyntax& t : RenderedTags()) {
        if (t.effect == effect) {
            return t;
        }
    }
    return RenderedTags().front();  // never: both bodies are rendered tags
}

// The auto-link rule sees the text after angle brackets were escaped, so a
// ">" typed before an address is "&gt;" to it and keeps nothing from linking.
bool BlocksAutoLinkAsTyped(char c) {
    return c != '>' && BlocksAutoLink(c);
}

class Scan {
public:
    Scan(std::string_view line, int state, std::vector<std::uint16_t>& roles,
         const LineScanner::SmileNames& isSmileName)
        : line_(line), roles_(roles), s_(State::Decode(state)), isSmileName_(isSmileName) {
        roles_.assign(line.size(), 0);
    }

    int Run() {
        const std::string_view literalEnd = BodyTag(TagEffect::kLiteralBody).closing;
        const std::string_view hiddenEnd = BodyTag(TagEffect::kHiddenBody).closing;
        while (pos_ < line_.size()) {
            if (s_.literal) {
                const std::size_t end = FindNoCase(line_, pos_, literalEnd);
                const std::size_t stop = end == kNone ? line_.size() : end;
                MarkLiteralText(stop);
                if (end == kNone) {
                    break;
                }
                ChangeState(end, literalEnd.size(), [](State& s) { s.literal = false; });
                continue;
            }
            pos_ = line_.find_first_of("[:", pos_);
            if (pos_ == kNone) {
                break;
            }
            if (line_[pos_] == ':') {
                AtColon(true);
            } else if (s_.hidden && MatchesAt(line_, pos_, hiddenEnd)) {
                ChangeState(pos_, hiddenEnd.size(), [](State& s) { s.hidden = false; });
            } else {
                AtBracket();
            }
        }
        Flush(line_.size());
        return s_.Encode();
    }

private:
    // The roles the state gives every byte up to where it changes.
    std::uint16_t BodyRoles() const {
        return static_cast<std::uint16_t>((s_.hidden ? kHiddenRole : 0) |
                                          (s_.literal || s_.InCodeBox() ? kLiteralRole : 0));
    }

    void Mark(std::size_t from, std::size_t to, std::uint16_t role) {
        to = std::min(to, line_.size());
        for (std::size_t i = from; i < to; ++i) {
            roles_[i] |= role;
        }
    }

    void Flush(std::size_t to) {
        Mark(bodyFrom_, to, BodyRoles());
        bodyFrom_ = std::max(bodyFrom_, to);
    }

    // A tag of length at at that changes the state: the bytes before it keep
    // the old body roles, the tag itself none.
    template <typename Change>
    void ChangeState(std::size_t at, std::size_t length, Change change) {
        Flush(at);
        Mark(at, at + length, kTagRole);
        change(s_);
        pos_ = bodyFrom_ = at + length;
    }

    // A [no] body up to stop: no tag is rendered there, but the auto-links
    // and the built-in smiles, whose rules need no "[", still are.
    void MarkLiteralText(std::size_t stop) {
        for (pos_ = FindByte(line_, pos_, ':'); pos_ != kNone && pos_ < stop;
             pos_ = FindByte(line_, pos_, ':')) {
            AtColon(false);
        }
        pos_ = stop;
    }

    void AtColon(bool smileMap) {
        for (const BuiltInSmile& smile : kBuiltInSmiles) {
            const std::string_view code = smile.code;
            if (MatchesAt(line_, pos_, code)) {
                Mark(pos_, pos_ + code.size(), kSmileRole);
                pos_ += code.size();
                return;
            }
        }
        if (smileMap && isSmileName_) {
            const std::size_t close = FindByte(line_, pos_ + 1, ':');
            if (close != kNone && close > pos_ + 1 && close - pos_ - 1 <= kMaxSmileName &&
                isSmileName_(line_.substr(pos_ + 1, close - pos_ - 1))) {
                Mark(pos_, close + 1, kSmileRole);
                pos_ = close + 1;
                return;
            }
        }
        // An address runs to the next whitespace and takes the tags in it
        // along; they are still rendered, so the scan goes on inside it.
        if (pos_ >= linkEnd_) {
            const std::size_t start = AddressStartAt(line_, pos_);
            if (start != kNone && (start == 0 || !BlocksAutoLinkAsTyped(line_[start - 1]))) {
                linkEnd_ = AddressEnd(line_, pos_ + 3);
                Mark(start, linkEnd_, kLinkRole);
            }
        }
        ++pos_;
    }

    void AtBracket() {
        const TagSyntax* tag = RenderedTagAt(line_, pos_);
        if (tag == nullptr) {
            ++pos_;
            return;
        }
        switch (tag->shape) {
            case TagShape::kWhole:
                AtWholeTag(*tag);
                break;
            case TagShape::kValue:
                AtValueTag(*tag);
                break;
            case TagShape::kEnclosing:
                AtEnclosingTag(*tag);
                break;
            case TagShape::kBody:
                ChangeState(pos_, tag->tag.size(), [tag](State& s) {
                    (tag->effect == TagEffect::kLiteralBody ? s.literal : s.hidden) = true;
                });
                break;
        }
    }

    void AtWholeTag(const TagSyntax& tag) {
        switch (tag.effect) {
            case TagEffect::kOpenCodeBox:
            case TagEffect::kOpenQuoteBox: {
                const bool code = tag.effect == TagEffect::kOpenCodeBox;
                ChangeState(pos_, tag.tag.size(), [code](State& s) { s.OpenBox(code); });
                break;
            }
            case TagEffect::kCloseBox:
                ChangeState(pos_, tag.tag.size(), [](State& s) { s.CloseBox(); });
                break;
            default:
                Mark(pos_, pos_ + tag.tag.size(), kTagRole);
                pos_ += tag.tag.size();
                break;
        }
    }

    static std::uint16_t ContentRoles(TagContent content) {
        switch (content) {
            case TagContent::kAddress:
            case TagContent::kMailAddress:
                return kLinkRole;
            default:
                return kValueRole;
        }
    }

    // "[name=value]": the value runs to the next "]" and must not be empty.
    void AtValueTag(const TagSyntax& tag) {
        const std::size_t from = pos_ + tag.tag.size();
        const std::size_t close = NextCloseBracket(from);
        if (close == kNone) {
            Mark(pos_, from, kUnclosedRole);
            pos_ = from;
            return;
        }
        if (close == from) {
            ++pos_;
            return;
        }
        Mark(pos_, from, kTagRole);
        Mark(from, close, static_cast<std::uint16_t>(kValueRole | ContentRoles(tag.content)));
        Mark(close, close + 1, kTagRole);
        pos_ = close + 1;
    }

    // The first "]" at or after from. A line of value tags that no "]"
    // follows would otherwise be searched to its end once per tag.
    std::size_t NextCloseBracket(std::size_t from) {
        const bool known =
            closeFrom_ != kNone && from >= closeFrom_ && (closeAt_ == kNone || from <= closeAt_);
        if (!known) {
            closeFrom_ = from;
            closeAt_ = FindByte(line_, from, ']');
        }
        return closeAt_;
    }

    // "[url]text[/url]": the text holds no "[" but of the tags rendered
    // before these pair, and is not empty.
    void AtEnclosingTag(const TagSyntax& tag) {
        const std::size_t from = pos_ + tag.tag.size();
        std::size_t at = FindByte(line_, from, '[');
        while (at != kNone) {
            const TagSyntax* inner = RenderedTagAt(line_, at);
            if (inner == nullptr || inner->shape != TagShape::kWhole || !inner->beforeEnclosing) {
                break;
            }
            Mark(at, at + inner->tag.size(), kTagRole);
            at = FindByte(line_, at + inner->tag.size(), '[');
        }
        const bool closes = at != kNone && MatchesAt(line_, at, tag.closing);
        if (closes && at == from) {
            pos_ = from;  // nothing enclosed: the opening tag stays text
            return;
        }
        if (!closes) {
            // Inner tags marked above are rendered whether or not this pairs.
            Mark(pos_, from, kUnclosedRole);
            pos_ = from;
            return;
        }
        Mark(pos_, from, kTagRole);
        Mark(from, at, ContentRoles(tag.content));
        Mark(at, at + tag.closing.size(), kTagRole);
        pos_ = at + tag.closing.size();
    }

    std::string_view line_;
    std::vector<std::uint16_t>& roles_;
    State s_;
    const LineScanner::SmileNames& isSmileName_;
    std::size_t pos_ = 0;
    std::size_t bodyFrom_ = 0;  // the body roles are given up to here
    std::size_t linkEnd_ = 0;   // the end of the last auto-link
    // The last search for "]": where it started and what it found.
    std::size_t closeFrom_ = kNone;
    std::size_t closeAt_ = kNone;
};

}  // namespace

LineScanner::LineScanner(SmileNames isSmileName) : isSmileName_(std::move(isSmileName)) {}

int LineScanner::Scan(std::string_view line, int state, std::vector<std::uint16_t>& roles) const {
    return ::ib2html::Scan(line, state, roles, isSmileName_).Run();
}

}  // namespace ib2html
