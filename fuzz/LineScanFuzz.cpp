// libFuzzer target: the line scan the editor's highlighting reads, line by
// line over any bytes with the state carried from line to line. One role per
// byte, only known roles, a state the next line can take, and the same
// answer for the same line and state; a crash or sanitizer report stops the
// run too.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "markup/converter/LineScan.h"

namespace {

[[noreturn]] void Broken(const char* what, std::string_view line) {
    std::fprintf(stderr, "%s\nline: %.*s\n", what, static_cast<int>(line.size()), line.data());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ib2html::LineScanner scanner([](std::string_view name) { return name == "cat"; });
    std::vector<std::uint16_t> roles;
    std::vector<std::uint16_t> again;
    int state = ib2html::kFirstLineState;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        const int next = scanner.Scan(line, state, roles);
        if (roles.size() != line.size()) {
            Broken("not one role per byte", line);
        }
        for (const std::uint16_t role : roles) {
            if (role >= (1u << ib2html::kMarkupRoleBits)) {
                Broken("an unknown role", line);
            }
        }
        if (next < 0) {
            Broken("a negative state", line);
        }
        if (scanner.Scan(line, state, again) != next || again != roles) {
            Broken("a second scan differs", line);
        }
        state = next;
        start = end + 1;
    }
    return 0;
}
