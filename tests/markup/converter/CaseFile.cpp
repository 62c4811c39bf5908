/*
 * Reads conversion cases from text files and describes texts for failure reports. LoadCaseFile
 * walks a file line by line through the header with its macros, then the input and the expected
 * output of each case, and passes the content through Decode. Visible goes the other way for
 * single characters, and DescribeDifference uses it. Both directions share one table of marks, so
 * a report can be read in the notation of the files.
 */
#include "tests/markup/converter/CaseFile.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

// The file notation: characters that a plain text file would lose or hide.
const std::pair<std::string, std::string> kNotation[] = {
    {"⏎", "\r\n"}, {"␍", "\r"}, {"␊", "\n"},     {"⇥", "\t"},
    {"␌", "\f"},   {"␋", "\v"}, {"⍽", "\u00A0"}, {"␣", " "},
};

// At each position a mark is tried first, then a macro, and otherwise one byte is copied. Macro
// names include their braces; an unknown name or an unclosed brace stays as written. A macro's
// meaning is added without decoding it again, since that was done when it was defined.
std::string Decode(const std::string& written, const std::map<std::string, std::string>& macros) {
    std::string text;
    for (std::size_t i = 0; i < written.size();) {
        bool replaced = false;
        for (const auto& [mark, meaning] : kNotation) {
            if (written.compare(i, mark.size(), mark) == 0) {
                text += meaning;
                i += mark.size();
                replaced = true;
                break;
            }
        }
        if (!replaced && written[i] == '{') {
            const std::size_t close = written.find('}', i);
            const auto macro = close == std::string::npos
                                   ? macros.end()
                                   : macros.find(written.substr(i, close - i + 1));
            if (macro != macros.end()) {
                text += macro->second;
                i = close + 1;
                replaced = true;
            }
        }
        if (!replaced) {
            text += written[i++];
        }
    }
    return text;
}

}  // namespace

std::vector<ConverterCase> LoadCaseFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read case file " + path);
    }
    const std::string name = path.substr(path.find_last_of('/') + 1);
    std::map<std::string, std::string> macros;
    std::vector<ConverterCase> cases;
    enum { kHeader, kInput, kExpected } part = kHeader;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        // The file is opened in binary mode and getline removes only the LF, so a CRLF ending
        // would otherwise put a stray CR into the case.
        if (!line.empty() && line.back() == '\r') {
            throw std::runtime_error(name + ":" + std::to_string(number) +
                                     ": the file itself must use LF line breaks");
        }
        if (line.rfind("=== ", 0) == 0) {
            cases.push_back({name, number, line.substr(4), {}, {}});
            part = kInput;
        } else if (part == kHeader) {
            if (line.rfind("@define ", 0) == 0) {
                // The search starts just behind "@define ". For "@define {nl} ⏎" it finds the
                // space at 12, so the name is the four characters "{nl}".
                const std::size_t space = line.find(' ', 8);
                if (space == std::string::npos) {
                    throw std::runtime_error(name + ":" + std::to_string(number) + ": bad @define");
                }
                // Only the macros defined so far are known here, so a definition can use earlier
                // ones but not later ones.
                macros[line.substr(8, space - 8)] = Decode(line.substr(space + 1), macros);
            }
        } else if (line == "---") {
            if (part != kInput) {
                throw std::runtime_error(name + ":" + std::to_string(number) + ": second ---");
            }
            part = kExpected;
        } else {
            std::string& text = part == kInput ? cases.back().input : cases.back().expected;
            // Lines are joined with nothing between them: "a" and "b" on two lines give "ab". A
            // line break in the text needs its mark.
            text += Decode(line, macros);
        }
    }
    if (part == kInput) {
        throw std::runtime_error(name + ": the last case has no --- line");
    }
    return cases;
}

std::string Visible(const std::string& text) {
    std::string out;
    for (char c : text) {
        bool named = false;
        for (const auto& [mark, meaning] : kNotation) {
            // Only one-byte meanings can match a single char, so CRLF shows as two marks and a
            // no-break space stays as it is. Plain spaces are left alone to keep reports readable.
            if (meaning.size() == 1 && meaning[0] == c && c != ' ') {
                out += mark;
                named = true;
            }
        }
        if (!named) {
            out += c;
        }
    }
    return out;
}

std::string DescribeDifference(const std::string& expected, const std::string& actual) {
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) {
        ++at;
    }
    // The excerpt starts up to 30 bytes before the difference: at 50 it covers bytes 20 to 99. The
    // start never exceeds the length of the shorter text, so substr cannot throw.
    const std::size_t from = at > 30 ? at - 30 : 0;
    std::ostringstream out;
    out << "first difference at byte " << at << "\n"
        << "  expected: ..." << Visible(expected.substr(from, 80)) << "\n"
        << "  actual:   ..." << Visible(actual.substr(from, 80)) << "\n"
        << "  whole expected: " << Visible(expected) << "\n"
        << "  whole actual:   " << Visible(actual);
    return out.str();
}

void PrintTo(const ConverterCase& c, std::ostream* out) {
    *out << c.file << ":" << c.line << " (" << c.title << ")";
}
