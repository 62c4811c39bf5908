#include <gtest/gtest.h>

#include "markup/converter/Ib2HtmlStages.h"
#include "markup/converter/U_Ib2Html.h"
#include "tests/markup/converter/CaseFile.h"

namespace {

constexpr const char* kImageServerBase = "http://img.test";

std::vector<ConverterCase> Cases(const char* file) {
    const std::string path =
        std::string(QUILLORA_SOURCE_DIR) + "/tests/markup/converter/cases/" + file;
    try {
        return LoadCaseFile(path);
    } catch (const std::exception& e) {
        // Reported by the test itself, so that a broken file fails loudly.
        return {ConverterCase{file, 0, e.what(), {}, {}}};
    }
}

std::string CaseName(const ::testing::TestParamInfo<ConverterCase>& info) {
    std::string name = "line" + std::to_string(info.param.line) + "_";
    for (char c : info.param.title) {
        if (name.size() > 60) {
            break;
        }
        // Passing a negative char to isalnum is undefined, and the bytes of non-ASCII titles can
        // be negative.
        const auto u = static_cast<unsigned char>(c);
        name += std::isalnum(u) ? c : '_';
    }
    return name;
}

class ConverterCases : public ::testing::TestWithParam<ConverterCase> {};

// Both the converter and its rule-by-rule form, the path it takes for texts
// whose tags interact, must give the written output.
TEST_P(ConverterCases, ConvertAsWritten) {
    const ConverterCase& c = GetParam();
    // Real cases count lines from 1, so 0 marks a file that failed to load, with the error as its
    // title.
    ASSERT_NE(c.line, 0) << c.file << ": " << c.title;
    const std::string fused = Ib2Html(c.input, kImageServerBase);
    EXPECT_TRUE(fused == c.expected) << c.file << ":" << c.line << ": " << c.title << "\n"
                                     << DescribeDifference(c.expected, fused);
    const std::string ruleByRule = ib2html::Ib2HtmlRuleByRule(c.input, kImageServerBase);
    EXPECT_TRUE(ruleByRule == c.expected)
        << c.file << ":" << c.line << ": " << c.title << " (rule by rule)\n"
        << DescribeDifference(c.expected, ruleByRule);
}

INSTANTIATE_TEST_SUITE_P(Documented, ConverterCases, ::testing::ValuesIn(Cases("documented.txt")),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Regressions, ConverterCases, ::testing::ValuesIn(Cases("regressions.txt")),
                         CaseName);

}  // namespace
