#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Text as bytes, in plain C++: what the command-line converter needs to read
// a message the way the editor does without loading Qt, and what the
// program's Qt-based reader (TextCodec.h) shares with it. UTF-8 throughout.

// The upper half of Windows-1251 as UTF-16 units; 0x98 is unassigned there
// and maps to U+0098.
extern const std::array<char16_t, 128> kWindows1251High;

// Appends one code point to UTF-8 text.
void AppendUtf8(std::string& out, char32_t codePoint);

// Strict UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF,
// no sequence cut short.
bool IsValidUtf8(std::string_view bytes);

// How a file's bytes are read: a byte-order mark decides (FF FE UTF-16LE,
// FE FF UTF-16BE, EF BB BF UTF-8); without one, UTF-8 when the bytes are
// valid UTF-8, else Windows-1251.
enum class TextEncoding { kUtf16Le, kUtf16Be, kUtf8Marked, kUtf8, kWindows1251 };
TextEncoding DetectTextEncoding(std::string_view bytes);
// How many bytes the mark of an encoding takes.
std::size_t ByteOrderMarkSize(TextEncoding encoding);

// The text the bytes hold, read as DetectTextEncoding says, in UTF-8. It is
// exactly what reading the bytes into Qt text and writing that as UTF-8
// gives: an odd last byte of UTF-16 is dropped, a lone surrogate of UTF-16
// becomes "?", every byte that starts no valid sequence after a UTF-8 mark
// becomes U+FFFD, and a second UTF-8 mark right after the first is dropped.
// Valid UTF-8 without a mark is handed back as it came, without a copy.
std::string DecodeTextToUtf8(std::string bytes);

// Every line break of UTF-8 text (CR LF, lone CR, lone LF, U+2028, U+2029)
// becomes CR LF. A text whose breaks are all CR LF already is handed back
// without a copy.
std::string NormalizeLineBreaksUtf8(std::string text);

// The text's lines, split at CR LF, at a lone CR and at a lone LF, each
// followed by CR LF; a break at the very end makes no empty last line.
std::string WithCrLfLinesUtf8(std::string_view text);
