/*
 * Finds one value in a single pass, without Qt and without building a table of sections. Line
 * breaks are first made CR LF; then each trimmed line either turns inSection on or off or, inside
 * the wanted section, has its key compared. The helpers decode UTF-8 themselves, so that blanks
 * and letter case beyond ASCII count too, and they rely on the text being valid UTF-8.
 */
#include "app/IniScan.h"

#include "app/ByteText.h"

namespace {

// The code point at p (valid UTF-8) and its length in bytes.
char32_t CodePointAt(std::string_view text, std::size_t p, std::size_t* length) {
    const auto c = static_cast<unsigned char>(text[p]);
    // A continuation byte carries its data in the low six bits.
    const auto more = [&](std::size_t i) { return char32_t(text[p + i] & 0x3F); };
    if (c < 0x80) {
        *length = 1;
        return c;
    }
    if (c < 0xE0) {
        *length = 2;
        // The bytes C2 A0 give 2 << 6 | 0x20 = 0xA0, the no-break space, which IsBlank accepts.
        return char32_t(c & 0x1F) << 6 | more(1);
    }
    if (c < 0xF0) {
        *length = 3;
        return char32_t(c & 0x0F) << 12 | more(1) << 6 | more(2);
    }
    *length = 4;
    return char32_t(c & 0x07) << 18 | more(1) << 12 | more(2) << 6 | more(3);
}

// The characters Qt counts as blanks (QChar::isSpace).
bool IsBlank(char32_t c) {
    return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::string_view Trimmed(std::string_view text) {
    std::size_t start = 0;
    std::size_t length = 0;
    while (start < text.size() && IsBlank(CodePointAt(text, start, &length))) {
        start += length;
    }
    std::size_t end = text.size();
    while (end > start) {
        // Back to the start of the last character.
        std::size_t last = end - 1;
        // Bytes of the form 10xxxxxx continue a character, so this stops at its first byte;
        // decoding from the middle would give a wrong code point.
        while (last > start && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) {
            --last;
        }
        if (!IsBlank(CodePointAt(text, last, &length))) {
            break;
        }
        end = last;
    }
    return text.substr(start, end - start);
}

// Whether text folds to the same as lower, an ASCII name in lower case. Two
// characters beyond ASCII fold to ASCII letters: the Kelvin sign and the
// long s.
bool FoldsTo(std::string_view text, std::string_view lower) {
    // Walks the text by whole characters, as the sizes may differ in a match: the Kelvin sign
    // takes three bytes and stands for the one letter "k".
    std::size_t at = 0;
    for (const char want : lower) {
        if (at >= text.size()) {
            return false;
        }
        std::size_t length = 0;
        char32_t c = CodePointAt(text, at, &length);
        at += length;
        if (c >= 'A' && c <= 'Z') {
            c += 'a' - 'A';
        } else if (c == 0x212A) {
            c = 'k';
        } else if (c == 0x017F) {
            c = 's';
        }
        if (c != char32_t(static_cast<unsigned char>(want))) {
            return false;
        }
    }
    // Text left over means no match: "keys" does not fold to "key".
    return at == text.size();
}

std::string Lower(std::string_view ascii) {
    std::string lower(ascii);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = char(c + ('a' - 'A'));
        }
    }
    return lower;
}

}  // namespace

std::string IniValueUtf8(std::string_view text, std::string_view section, std::string_view key,
                         std::string fallback) {
    const std::string normalized = NormalizeLineBreaksUtf8(std::string(text));
    const std::string wantedSection = Lower(section);
    const std::string wantedKey = Lower(key);
    const std::string_view all(normalized);
    bool inSection = false;
    // start may equal the size, which gives one last empty line; after the final line it is past
    // the size and the loop ends.
    for (std::size_t start = 0; start <= all.size();) {
        std::size_t end = all.find("\r\n", start);
        if (end == std::string_view::npos) {
            end = all.size();
        }
        const std::string_view line = Trimmed(all.substr(start, end - start));
        start = end + 2;
        if (line.empty() || line.front() == ';') {
            continue;
        }
        // As TIniLines (IniLines.h): "[]" is no section line.
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            // Decided afresh at each section line, so a section that appears twice is searched in
            // both places, as TIniFile merges them.
            inSection = FoldsTo(Trimmed(line.substr(1, line.size() - 2)), wantedSection);
            continue;
        }
        if (!inSection) {
            continue;
        }
        const std::size_t eq = line.find('=');
        // Without "=", eq is npos and substr takes the whole line as the key.
        if (FoldsTo(Trimmed(line.substr(0, eq)), wantedKey)) {
            // A key that is present without "=" gives an empty value, not the fallback.
            return eq == std::string_view::npos ? std::string()
                                                : std::string(Trimmed(line.substr(eq + 1)));
        }
    }
    return fallback;
}
