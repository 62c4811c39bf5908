#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// How the converter will treat each part of a message, told one line at a
// time for the editor's highlighting and spell checking. A line is scanned
// in the state the lines before it left (the bodies and boxes they opened
// and did not close) and gives the state for the line after it, so that a
// change re-scans only the lines whose state it changes.
namespace ib2html {

// What a byte of a line belongs to, as bits: several may hold at once.
enum MarkupRole : std::uint16_t {
    kTagRole = 1u << 0,       // a tag the converter renders
    kValueRole = 1u << 1,     // a rendered tag's value, or the address of a picture
    kLinkRole = 1u << 2,      // an address that becomes a link
    kSmileRole = 1u << 3,     // a smile code shown as its picture
    kLiteralRole = 1u << 4,   // the body of [no] or of a code box
    kHiddenRole = 1u << 5,    // the body of [#], which the converter removes
    kUnclosedRole = 1u << 6,  // an opening tag left as text for want of its end on its line
};
inline constexpr int kMarkupRoleBits = 7;

// The state before the first line; a negative state counts as this one.
inline constexpr int kFirstLineState = 0;

class LineScanner {
public:
    // Whether name, the text between two colons as typed, is the code of a
    // smile the preview shows as its picture.
    using SmileNames = std::function<bool(std::string_view name)>;

    explicit LineScanner(SmileNames isSmileName = {});

    // Fills roles with one entry per byte of line (UTF-8, without its line
    // break) and returns the state for the next line.
    int Scan(std::string_view line, int state, std::vector<std::uint16_t>& roles) const;

private:
    SmileNames isSmileName_;
};

}  // namespace ib2html
