#include "app/ByteText.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

bool StartsWith(std::string_view bytes, const char* mark, std::size_t n) {
    return bytes.size() >= n && std::memcmp(bytes.data(), mark, n) == 0;
}

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at p, or 0 when none starts there.
std::size_t SequenceLength(const unsigned char* p, const unsigned char* end) {
    const unsigned char c = *p;
    if (c < 0x80) {
        return 1;
    }
    std::size_t extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3, cp = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (std::size_t(end - p) <= extra) {
        return 0;
    }
    for (std::size_t i = 1; i <= extra; ++i) {
        if (!IsContinuation(p[i])) {
            return 0;
        }
        cp = cp << 6 | (p[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return extra + 1;
}

// Eight bytes at a time while they are ASCII, which most message text is.
const unsigned char* SkipAscii(const unsigned char* p, const unsigned char* end) {
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ULL) {
            break;
        }
        p += 8;
    }
    while (p < end && *p < 0x80) {
        ++p;
    }
    return p;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    const std::size_t units = bytes.size() / 2;  // an odd last byte is dropped
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto unit = [p, bigEndian](std::size_t i) {
        return bigEndian ? char16_t(p[2 * i] << 8 | p[2 * i + 1])
                         : char16_t(p[2 * i + 1] << 8 | p[2 * i]);
    };
    std::string out;
    out.reserve(units * 3 / 2);
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t u = unit(i);
        if (u < 0xD800 || u > 0xDFFF) {
            AppendUtf8(out, u);
        } else if (u < 0xDC00 && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + (char32_t(u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else {
            out += '?';  // as Qt writes a lone surrogate
        }
    }
    return out;
}

// UTF-8 after a mark, as Qt reads it: each byte that starts no valid
// sequence stands for one U+FFFD.
std::string RepairUtf8(std::string_view bytes) {
    if (StartsWith(bytes, kUtf8Mark, 3)) {
        bytes.remove_prefix(3);
    }
    if (IsValidUtf8(bytes)) {
        return std::string(bytes);
    }
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const auto* ascii = SkipAscii(p, end);
        out.append(reinterpret_cast<const char*>(p), std::size_t(ascii - p));
        p = ascii;
        if (p == end) {
            break;
        }
        const std::size_t n = SequenceLength(p, end);
        if (n == 0) {
            out += kReplacement;
            ++p;
        } else {
            out.append(reinterpret_cast<const char*>(p), n);
            p += n;
        }
    }
    return out;
}

std::string Windows1251ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            AppendUtf8(out, kWindows1251High[b - 0x80]);
        }
    }
    return out;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | cp >> 6);
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | cp >> 12);
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | cp >> 18);
        out += char(0x80 | (cp >> 12 & 0x3F));
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

const std::array<char16_t, 128> kWindows1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

namespace {

// From p, one sequence at a time; the ends of the well-formed byte
// sequences of the Unicode standard (table 3-7): the second byte's range
// excludes overlong forms, surrogates and code points beyond U+10FFFF. Stops
// at stop or at the first sequence that ends past it; null for malformed.
const unsigned char* ValidateFrom(const unsigned char* p, const unsigned char* stop,
                                  const unsigned char* end) {
    const auto in = [](unsigned char b, unsigned char low, unsigned char high) {
        return b >= low && b <= high;
    };
    while (p < stop) {
        const unsigned char c = *p;
        const std::ptrdiff_t left = end - p;
        if (c < 0x80) {
            ++p;
        } else if (in(c, 0xC2, 0xDF)) {
            if (left < 2 || !IsContinuation(p[1])) {
                return nullptr;
            }
            p += 2;
        } else if (in(c, 0xE0, 0xEF)) {
            const unsigned char low = c == 0xE0 ? 0xA0 : 0x80;
            const unsigned char high = c == 0xED ? 0x9F : 0xBF;
            if (left < 3 || !in(p[1], low, high) || !IsContinuation(p[2])) {
                return nullptr;
            }
            p += 3;
        } else if (in(c, 0xF0, 0xF4)) {
            const unsigned char low = c == 0xF0 ? 0x90 : 0x80;
            const unsigned char high = c == 0xF4 ? 0x8F : 0xBF;
            if (left < 4 || !in(p[1], low, high) || !IsContinuation(p[2]) ||
                !IsContinuation(p[3])) {
                return nullptr;
            }
            p += 4;
        } else {
            return nullptr;
        }
    }
    return p;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
#if defined(__SSE2__)
    // Sixteen bytes at a time while they hold nothing but ASCII and two-byte
    // sequences (Latin, Cyrillic, Greek ...): there every lead byte C2..DF
    // must be followed by a continuation byte and every continuation byte
    // must follow a lead, which one comparison of bit masks tells. Anything
    // else goes one sequence at a time.
    const __m128i contBelow = _mm_set1_epi8(-64);  // 0x80..0xBF are -128..-65
    const __m128i leadAbove = _mm_set1_epi8(-63);  // 0xC2..0xDF are -62..-33
    const __m128i leadBelow = _mm_set1_epi8(-32);
    unsigned carry = 0;  // the last block ended with a lead byte
    while (end - p >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned high = unsigned(_mm_movemask_epi8(block));
        if (high == 0 && carry == 0) {
            p += 16;
            continue;
        }
        const unsigned cont = unsigned(_mm_movemask_epi8(_mm_cmplt_epi8(block, contBelow)));
        const unsigned lead = unsigned(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpgt_epi8(block, leadAbove), _mm_cmplt_epi8(block, leadBelow))));
        if ((high & ~(cont | lead)) != 0) {
            // A longer sequence or a byte that starts none: from the start of
            // the sequence this block is in, one at a time, past the block.
            p = ValidateFrom(p - carry, p + 16, end);
            if (p == nullptr) {
                return false;
            }
            carry = 0;
            continue;
        }
        if (cont != (((lead << 1) | carry) & 0xFFFF)) {
            return false;
        }
        carry = lead >> 15;
        p += 16;
    }
    p -= carry;
#endif
    return ValidateFrom(p, end, end) != nullptr;
}

TextEncoding DetectTextEncoding(std::string_view bytes) {
    if (StartsWith(bytes, "\xFF\xFE", 2)) {
        return TextEncoding::kUtf16Le;
    }
    if (StartsWith(bytes, "\xFE\xFF", 2)) {
        return TextEncoding::kUtf16Be;
    }
    if (StartsWith(bytes, kUtf8Mark, 3)) {
        return TextEncoding::kUtf8Marked;
    }
    return IsValidUtf8(bytes) ? TextEncoding::kUtf8 : TextEncoding::kWindows1251;
}

std::size_t ByteOrderMarkSize(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::kUtf16Le:
        case TextEncoding::kUtf16Be:
            return 2;
        case TextEncoding::kUtf8Marked:
            return 3;
        default:
            return 0;
    }
}

std::string DecodeTextToUtf8(std::string bytes) {
    const TextEncoding encoding = DetectTextEncoding(bytes);
    const std::string_view text = std::string_view(bytes).substr(ByteOrderMarkSize(encoding));
    switch (encoding) {
        case TextEncoding::kUtf16Le:
            return Utf16ToUtf8(text, false);
        case TextEncoding::kUtf16Be:
            return Utf16ToUtf8(text, true);
        case TextEncoding::kUtf8Marked:
            return RepairUtf8(text);
        case TextEncoding::kWindows1251:
            return Windows1251ToUtf8(text);
        case TextEncoding::kUtf8:
            break;
    }
    return bytes;
}

namespace {

// The length of the line break at i (a lone CR or LF, CR LF, U+2028 or
// U+2029), 0 for none, and whether it is CR LF already.
std::size_t BreakAt(const std::string& text, std::size_t i, bool* crLf) {
    const std::size_t n = text.size();
    *crLf = false;
    switch (text[i]) {
        case '\r':
            *crLf = i + 1 < n && text[i + 1] == '\n';
            return *crLf ? 2 : 1;
        case '\n':
            return 1;
        case '\xE2':
            return i + 2 < n && text[i + 1] == '\x80' &&
                           (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')
                       ? 3
                       : 0;
        default:
            return 0;
    }
}

// The first byte at or after i that may begin a line break; n for none.
std::size_t NextBreakByte(const std::string& text, std::size_t i) {
    const std::size_t n = text.size();
    const char* p = text.data();
    while (i < n && p[i] != '\r' && p[i] != '\n' && p[i] != '\xE2') {
        ++i;
    }
    return i;
}

// Whether the byte at q, one that may begin a line break, begins one that
// is not CR LF; the LF of a CR LF begins none.
bool OtherBreakAt(const char* q, const char* begin, const char* end) {
    switch (*q) {
        case '\n':
            return q == begin || q[-1] != '\r';
        case '\r':
            return q + 1 == end || q[1] != '\n';
        default:
            return end - q >= 3 && q[1] == '\x80' && (q[2] == '\xA8' || q[2] == '\xA9');
    }
}

// Whether every line break of the text is CR LF already.
bool AllBreaksCrLf(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* q = begin;
#if defined(__SSE2__)
    // Sixteen bytes at a time: most blocks hold no byte a break begins with.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i e2 = _mm_set1_epi8(char(0xE2));
    for (; end - q >= 16; q += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        unsigned found = unsigned(_mm_movemask_epi8(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)),
                         _mm_cmpeq_epi8(block, e2))));
        for (; found != 0; found &= found - 1) {
            if (OtherBreakAt(q + __builtin_ctz(found), begin, end)) {
                return false;
            }
        }
    }
#endif
    for (; q < end; ++q) {
        if ((*q == '\r' || *q == '\n' || *q == '\xE2') && OtherBreakAt(q, begin, end)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string NormalizeLineBreaksUtf8(std::string text) {
    if (AllBreaksCrLf(text)) {
        return text;
    }
    const std::size_t n = text.size();
    std::string out;
    out.reserve(n + n / 16);
    std::size_t run = 0;  // start of the characters not yet copied
    bool crLf = false;
    for (std::size_t i = NextBreakByte(text, 0); i < n; i = NextBreakByte(text, i)) {
        const std::size_t length = BreakAt(text, i, &crLf);
        if (length == 0) {
            ++i;
            continue;
        }
        out.append(text, run, i - run).append("\r\n");
        i += length;
        run = i;
    }
    out.append(text, run, std::string::npos);
    return out;
}

std::string WithCrLfLinesUtf8(std::string_view text) {
    std::string result;
    result.reserve(text.size() + text.size() / 32 + 2);
    const std::size_t n = text.size();
    std::size_t lineStart = 0;
    for (std::size_t i = text.find_first_of("\r\n"); i < n; i = text.find_first_of("\r\n", i + 1)) {
        result.append(text, lineStart, i - lineStart).append("\r\n");
        if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') {
            ++i;
        }
        lineStart = i + 1;
    }
    if (lineStart < n) {
        result.append(text, lineStart).append("\r\n");
    }
    return result;
}
