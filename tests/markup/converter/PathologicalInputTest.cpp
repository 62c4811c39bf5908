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
const std::string kQuoteBox =
    "<br> <br><font size=1><b>Цитата:</b></font><table cellpadding=3 cellspacing=0 "
    "bgcolor=white width=75% border=1 bordercolor=#EEEEEE><tr><td class=lgf>";
const std::string kTable =
    "<table cellpadding=\"3\" cellspacing=\"0\" bgcolor=\"#FFFFFF\" width=\"75%\" "
    "border=\"1\" bordercolor=\"#EEEEEE\"><tr class=lgf><td>";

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

// Short tags whose HTML is many times longer: the output, tens of megabytes,
// is written once rather than copied at every doubling.
INSTANTIATE_TEST_SUITE_P(
    ManyTimesLonger, PathologicalInput,
    ::testing::Values(
        Pathological{"quote openers", Repeat("[q]", kCount), Repeat(kQuoteBox, kCount)},
        Pathological{"table openers", Repeat("[TABLE]", kCount), Repeat(kTable, kCount)},
        Pathological{"sad smiles", Repeat(":(", kCount),
                     Repeat("<img src=http://img.test/s/sad.gif>", kCount)}),
    CaseName);

// Many tags the scan converts at once, then one near the end that makes the
// rules interact or needs the [no] loop: the scan looks ahead before it has
// written much, and the rest of the text takes the slower path.
INSTANTIATE_TEST_SUITE_P(
    LateTurn, PathologicalInput,
    ::testing::Values(
        Pathological{"quote openers then a link value holding a tag",
                     Repeat("[q]", kCount) + "[url=[b]]",
                     Repeat(kQuoteBox, kCount) + "<a href=\"<b>\">"},
        Pathological{"quote openers then an image that waits on a link",
                     Repeat("[q]", kCount) + "[img][url]x[/img]",
                     Repeat(kQuoteBox, kCount) + "[img][url]x[/img]"},
        Pathological{"quote openers then a no block", Repeat("[q]", kCount) + "[no][b][/no]",
                     Repeat(kQuoteBox, kCount) + "&#91;b]"},
        // Looking ahead finds nothing, and the scan goes on.
        Pathological{"quote openers then a plain link value", Repeat("[q]", kCount) + "[url=x]",
                     Repeat(kQuoteBox, kCount) + "<a href=\"x\">"},
        // The boxes come after the other tag rules, and hidden text after
        // the boxes: the quote inside it goes with it.
        Pathological{"a link value holding a tag then quotes and hidden text",
                     "[url=[b]]" + Repeat("[quote]x[/quote]", kCount) + "[#]a[q]b[/#]c",
                     "<a href=\"<b>\">" + Repeat(kQuoteBox + "x</td></tr></table>", kCount) + "c"}),
    CaseName);

}  // namespace
