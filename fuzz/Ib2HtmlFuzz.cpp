// libFuzzer target: Ib2Html against its rule-by-rule passes on any bytes,
// and against the RE2 reference of the tests on valid UTF-8. Any difference,
// crash or sanitizer report stops the run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "markup/converter/Ib2HtmlStages.h"
#include "markup/converter/MarkupText.h"
#include "markup/converter/U_Ib2Html.h"
#include "tests/markup/converter/ReferenceConverter.h"

namespace {

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = ib2html::CharLength(text, i);
        if (c >= 0x80 && length == 1) {
            return false;
        }
        // Overlong forms and surrogates pass CharLength but are no UTF-8.
        if (length == 3) {
            const auto c1 = static_cast<unsigned char>(text[i + 1]);
            if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0)) {
                return false;
            }
        } else if (length == 4) {
            const auto c1 = static_cast<unsigned char>(text[i + 1]);
            if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90)) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

[[noreturn]] void Differ(const char* what, std::string_view text, const std::string& a,
                         const std::string& b) {
    std::fprintf(stderr, "%s differ\ninput: %.*s\nfirst:  %s\nsecond: %s\n", what,
                 static_cast<int>(text.size()), text.data(), a.c_str(), b.c_str());
    std::abort();
}

}  // namespace

// The message, then optionally a NUL byte and the image server base.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view text = input.substr(0, nul);
    const std::string_view base = nul == std::string_view::npos
                                      ? std::string_view("http://img.test")
                                      : input.substr(nul + 1, 64);

    const std::string fused = Ib2Html(text, base);
    const std::string ruleByRule = ib2html::Ib2HtmlRuleByRule(text, base);
    if (fused != ruleByRule) {
        Differ("fused and rule-by-rule", text, fused, ruleByRule);
    }
    // The reference is slow on purpose; keep it to inputs of test size.
    if (text.size() <= 4096 && IsValidUtf8(text) && IsValidUtf8(base)) {
        const std::string reference = ReferenceIb2Html(std::string(text), std::string(base));
        if (fused != reference) {
            Differ("converter and reference", text, fused, reference);
        }
    }
    return 0;
}
