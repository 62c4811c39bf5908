#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

// Small text helpers shared by the converter's passes. The converter works on
// UTF-8 bytes: every pattern character is ASCII, so a byte comparison finds
// exactly the characters a pattern names, and letter case is folded for the
// ASCII letters only.
namespace ib2html {

constexpr std::size_t kNone = std::string_view::npos;

// The whitespace class of the rules: space, tab, LF, CR and FF (not VT, not
// U+00A0).
inline bool IsSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

inline bool IsAsciiLetter(unsigned char c) {
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}

// True when text holds pattern at pos, ASCII letters compared without regard
// to case. The pattern is written in lower case.
inline bool MatchesAt(std::string_view text, std::size_t pos, std::string_view pattern) {
    if (pos > text.size() || text.size() - pos < pattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[pos + i]);
        const auto p = static_cast<unsigned char>(pattern[i]);
        if (c != p && !(IsAsciiLetter(p) && (c | 0x20) == p)) {
            return false;
        }
    }
    return true;
}

// The position of the next byte c at or after from, or kNone.
inline std::size_t FindByte(std::string_view text, std::size_t from, char c) {
    if (from >= text.size()) {
        return kNone;
    }
    if (text[from] == c) {
        return from;  // runs such as "[[[[" would call memchr at every byte
    }
    const void* hit = std::memchr(text.data() + from, c, text.size() - from);
    return hit == nullptr ? kNone : static_cast<const char*>(hit) - text.data();
}

// The next occurrence of pattern (lower case, first character not a letter)
// at or after from, letter case ignored; kNone when there is none.
inline std::size_t FindNoCase(std::string_view text, std::size_t from, std::string_view pattern) {
    for (std::size_t at = FindByte(text, from, pattern[0]); at != kNone;
         at = FindByte(text, at + 1, pattern[0])) {
        if (MatchesAt(text, at, pattern)) {
            return at;
        }
    }
    return kNone;
}

// The number of bytes of the character that starts at pos: a well-formed
// UTF-8 sequence counts as one character, any other byte as one on its own.
inline std::size_t CharLength(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else {
        return 1;
    }
    if (text.size() - pos < length) {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return length;
}

// ReplaceAmpersands' condition: an ampersand at pos is followed by four characters of
// which the first is not "a", the second not "m", the third not "p" and the
// fourth not ";". Returns the byte length of the four characters, or 0.
inline std::size_t AmpersandGroupLength(std::string_view text, std::size_t pos) {
    static constexpr char kExcluded[4] = {'a', 'm', 'p', ';'};
    std::size_t at = pos + 1;
    for (char excluded : kExcluded) {
        if (at >= text.size()) {
            return 0;
        }
        const auto c = static_cast<unsigned char>(text[at]);
        if (c == static_cast<unsigned char>(excluded) ||
            (IsAsciiLetter(static_cast<unsigned char>(excluded)) && (c | 0x20) == excluded)) {
            return 0;
        }
        at += CharLength(text, at);
    }
    return at - (pos + 1);
}

// Makes room in out for more bytes while the input has been read up to done
// of its total bytes. A text can come out fifty times its size (a pasted run
// of quote tags); growing out to the size it is on course for, rather than
// by doubling, moves such output once or twice instead of at every doubling
// and touches far less fresh memory. The guess is held to eight times what
// is needed now, and is only a guess: when it cannot be had, out grows by
// half as strings do.
inline void MakeRoom(std::string& out, std::size_t more, std::size_t done, std::size_t total) {
    const std::size_t needed = out.size() + more;
    if (needed <= out.capacity()) {
        return;
    }
    const std::size_t least = std::max(needed, out.capacity() + out.capacity() / 2);
    std::size_t target = least;
    if (done > 0 && done < total) {
        const double onCourse = static_cast<double>(needed) * static_cast<double>(total) /
                                static_cast<double>(done) * 1.125;
        const double capped = std::min(onCourse, static_cast<double>(needed) * 8);
        target = std::max(target, static_cast<std::size_t>(capped));
    }
    try {
        out.reserve(target);
    } catch (const std::bad_alloc&) {
        out.reserve(least);
    }
}

// One pass of a rule that changes a text in place. Nothing is allocated or
// copied before the rule first matches, so a pass that finds nothing costs
// only its search; the text stays as it was until Finish puts the output in
// its place.
class RulePass {
public:
    explicit RulePass(std::string& text) : text_(text) {}
    RulePass(const RulePass&) = delete;
    RulePass& operator=(const RulePass&) = delete;

    std::string_view Input() const { return text_; }

    // The input from from to to is replaced: copies the input before from
    // and returns the output, with room for more bytes, for the replacement.
    std::string& Replace(std::size_t from, std::size_t to, std::size_t more) {
        if (!replaced_) {
            out_.reserve(text_.size() + more);
            replaced_ = true;
        }
        MakeRoom(out_, from - copied_ + more, from, text_.size());
        out_.append(text_, copied_, from - copied_);
        copied_ = to;
        return out_;
    }

    // Puts the output in place of the text, when the rule matched.
    void Finish() {
        if (replaced_) {
            out_.append(text_, copied_);
            text_.swap(out_);
        }
    }

private:
    std::string& text_;
    std::string out_;
    std::size_t copied_ = 0;
    bool replaced_ = false;
};

}  // namespace ib2html

namespace ib2html {

// Auto-links: when the colon at c belongs to "http://" or "ftp://" (any
// letter case) followed by at least one character that is not whitespace,
// the position where the scheme starts; else kNone.
inline std::size_t AddressStartAt(std::string_view text, std::size_t c) {
    if (c < 3 || text.size() - c < 4 || text[c + 1] != '/' || text[c + 2] != '/' ||
        IsSpace(static_cast<unsigned char>(text[c + 3])) || !MatchesAt(text, c - 2, "tp")) {
        return kNone;
    }
    if (c >= 4 && MatchesAt(text, c - 4, "ht")) {
        return c - 4;
    }
    return MatchesAt(text, c - 3, "f") ? c - 3 : kNone;
}

// An address runs up to the next whitespace character or the end of the text.
inline std::size_t AddressEnd(std::string_view text, std::size_t from) {
    while (from < text.size() && !IsSpace(static_cast<unsigned char>(text[from]))) {
        ++from;
    }
    return from;
}

// A character before an address that keeps it from being linked: the address
// then sits in an attribute or directly after a tag.
inline bool BlocksAutoLink(char c) {
    return c == '"' || c == '>' || c == '=' || c == ']';
}

}  // namespace ib2html
