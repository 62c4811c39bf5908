#include <gtest/gtest.h>
#include <string>

#include "markup/converter/Ib2HtmlStages.h"
#include "markup/converter/U_Ib2Html.h"

// Texts a user can paste that drive a naive converter into quadratic time:
// openers repeated with nothing closing them, blocks nested deep, very long
// lines. Here only the result is checked; bench/ shows the time.
namespace {

constexpr int kCount = 100000;
constexpr const char* kBase = "http://img.test";

std::string Repeat(const std::string& piece, int count) {
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

struct Pathological {
    const char* name;
    std::string input;
    std::string expected;
};

void PrintTo(const Pathological& p, std::ostream* out) {
    *out << p.name;
}

class PathologicalInput : public ::testing::TestWithParam<Pathological> {};

TEST_P(PathologicalInput, ConvertsCorrectly) {
    const Pathological& p = GetParam();
    EXPECT_TRUE(Ib2Html(p.input, kBase) == p.expected) << p.name;
    EXPECT_TRUE(ib2html::Ib2HtmlRuleByRule(p.input, kBase) == p.expected)
        << p.name << " (rule by rule)";
}

std::string CaseName(const ::testing::TestParamInfo<Pathological>& param) {
    std::string name;
    for (const char* c = param.param.name; *c != '\0'; ++c) {
        name += *c == ' ' ? '_' : *c;
    }
    return name;
}

const std::string kLink = "<a target=_blank href=\"";

INSTANTIATE_TEST_SUITE_P(
    Unclosed, PathologicalInput,
    ::testing::Values(
        Pathological{"hidden openers", Repeat("[#]", kCount), Repeat("[#]", kCount)},
        Pathological{"no openers", Repeat("[no]", kCount), Repeat("[no]", kCount)},
        Pathological{"link value openers", Repeat("[url=", kCount), Repeat("[url=", kCount)},
        Pathological{"mail value openers", Repeat("[email=", kCount), Repeat("[email=", kCount)},
        Pathological{"colour openers", Repeat("[color=", kCount), Repeat("[color=", kCount)},
        Pathological{"link openers with simple tags", Repeat("[url][b]", kCount),
                     Repeat("[url]<b>", kCount)},
        // Every ampersand with four characters after it takes them; the last
        // one has only three.
        Pathological{"ampersands", Repeat("&", 5 * kCount + 4),
                     Repeat("&amp;&&&&", kCount) + "&&&&"}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    ClosedOnceAtTheEnd, PathologicalInput,
    ::testing::Values(
        Pathological{"no openers and one closer", Repeat("[no]", kCount) + "[/no]",
                     Repeat("&#91;no]", kCount - 1)},
        Pathological{"hidden openers and one closer", "a" + Repeat("[#]", kCount) + "[/#]b", "ab"},
        Pathological{"link value openers and one bracket", Repeat("[url=", kCount) + "]",
                     "<a href=\"" + Repeat("[url=", kCount - 1) + "\">"},
        // Every removed block makes a new one around it, a hundred thousand
        // levels deep.
        Pathological{"no blocks that appear one inside the other",
                     Repeat("[no", kCount) + "[no][/no]" + Repeat("][/no]", kCount), ""},
        Pathological{"no blocks nested in brackets",
                     Repeat("[no]", kCount) + Repeat("[/no]", kCount),
                     Repeat("&#91;no]", kCount - 1) + Repeat("[/no]", kCount - 1)}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    LongRuns, PathologicalInput,
    ::testing::Values(Pathological{"one long line", Repeat("word ", kCount),
                                   Repeat("word ", kCount)},
                      Pathological{"spaces", Repeat("  ", kCount), Repeat(" &nbsp;", kCount)},
                      Pathological{"one long address", "http://" + Repeat("x", kCount),
                                   kLink + "http://" + Repeat("x", kCount) + "\">http://" +
                                       Repeat("x", kCount) + "</a>"},
                      Pathological{"line breaks", Repeat("\r\n", kCount), Repeat("<br>", kCount)},
                      Pathological{"smiles", Repeat(":)", kCount),
                                   Repeat("<img src=http://img.test/s/smile.gif>", kCount)}),
    CaseName);

}  // namespace
