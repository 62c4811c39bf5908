#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "markup/converter/Ib2HtmlStages.h"
#include "markup/converter/U_Ib2Html.h"
#include "tests/markup/converter/CaseFile.h"
#include "tests/markup/converter/ReferenceConverter.h"

// Random texts built from markup fragments, converted by the converter and by
// the independent reference; any difference is shrunk to a small input and
// reported.
namespace {

using Converter = std::function<std::string(const std::string&, const std::string&)>;

// Fragments that make the rules meet: tags and their near misses, pieces of
// addresses and entities, line breaks in all their forms, whitespace, and
// characters of several byte lengths.
// clang-format off
const std::vector<std::string> kMarkupFragments = {
    "[", "]", "[no]", "[/no]", "[NO]", "[/No]", "[no", "no]", "[n", "o]", "[url]", "[/url]",
    "[url=", "[URL=", "[email]", "[/email]", "[email=", "[img]", "[/img]", "[color=", "[/color]",
    "[size=", "[/size]", "[font=", "[/font]", "[b]", "[/b]", "[B]", "[i]", "[/i]", "[*]", "[hr]",
    "[list]", "[/list]", "[list=1]", "[table]", "[tab]", "[TAB]", " [tab]", "[tr]", "[/table]",
    "[code]", "[/code]", "[q]", "[/Q]", "[quote]", "[/quote]", "[#]", "[/#]", "[#", "#]", "[s]",
    "[/s]", "[c]", "[/center]", "[sub]", "[sup]", "&", "&", "amp;", "&amp;", "&lt;", "a", "m", "p",
    ";", "ftp://", "http://", "HTTP://", "hTtp://", "https://", "f", "ht", "tp", "://", ":", ")",
    "(", ":)", ":(", "\r\n", "\r\n", "\r", "\n", "\\n", "\\", "n", "N", " ", " ", "  ", "\t", "\f",
    "\v", "<", ">", "\"", "=", "#moderation mode", "#MODERATION mode", "$1", "$", "$2$3", "x", "y",
    "word", "Привет", "ж", "😀", "\u00A0", "ſ", "\u212A", "#", "/", "url", "email", "tab"};
// clang-format on

// Text for the [no] loop: a short text, then blocks put in at random places,
// also inside tags and inside other blocks, so that removing one block makes
// a new "[no]" or "[/no]" appear around it.
std::string NoBlockText(std::mt19937& random) {
    static const std::vector<std::string> pieces = {"[",    "n",     "o",   "]",  "/", "x",
                                                    "[no]", "[/no]", "[b]", "\\", "N", "\r\n"};
    static const std::vector<std::string> contents = {"", "", "x", "]", "o]", "no]", "[", "[b]"};
    std::string text;
    std::uniform_int_distribution<int> count(0, 6);
    for (int n = count(random); n > 0; --n) {
        text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    }
    for (int n = count(random); n > 0; --n) {
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
        const std::string& inside =
            contents[std::uniform_int_distribution<std::size_t>(0, contents.size() - 1)(random)];
        const bool upper = std::bernoulli_distribution(0.2)(random);
        text.insert(at, (upper ? "[No]" : "[no]") + inside + (upper ? "[/NO]" : "[/no]"));
    }
    return text;
}

// Tags with what they enclose put in at random places, also inside each
// other, so that pairs nest, values run across pairs and hidden text
// swallows tags.
std::string NestedText(std::mt19937& random) {
    static const std::vector<std::pair<std::string, std::string>> enclosures = {
        {"[url]", "[/url]"}, {"[email]", "[/email]"}, {"[img]", "[/img]"},   {"[url=", "]"},
        {"[email=", "]"},    {"[color=", "]"},        {"[size=", "]"},       {"[#]", "[/#]"},
        {"[no]", "[/no]"},   {"[b]", "[/b]"},         {"[quote]", "[/code]"}};
    static const std::vector<std::string> contents = {
        "", "x", ")", " ", "  ", "ftp://a", "[tab]", " [tab]", "\r\n", ":", "\\"};
    const auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    std::string text = contents[pick(contents.size())];
    for (int n = std::uniform_int_distribution<int>(1, 7)(random); n > 0; --n) {
        const auto& [open, close] = enclosures[pick(enclosures.size())];
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
        const bool closed = std::bernoulli_distribution(0.85)(random);
        text.insert(at, open + contents[pick(contents.size())] + (closed ? close : ""));
    }
    return text;
}

// A narrow alphabet for links, values and hidden text running into each other.
const std::vector<std::string> kValueFragments = {
    "[",      "]",       "[url]",    "[/url]", "[url=",  "[email]", "[/email]", "[email=", "[img]",
    "[/img]", "[color=", "[/color]", "[size=", "[font=", "[#]",     "[/#]",     "[b]",     "x",
    " ",      ":",       ")",        "ftp://", "=",      "\\",      "n"};

std::string RandomText(std::mt19937& random, const std::vector<std::string>& fragments,
                       int maxFragments) {
    std::uniform_int_distribution<int> count(0, maxFragments);
    std::uniform_int_distribution<std::size_t> pick(0, fragments.size() - 1);
    std::string text;
    for (int n = count(random); n > 0; --n) {
        text += fragments[pick(random)];
    }
    return text;
}

// Removes characters one at a time while the converters still disagree.
std::string Shrink(std::string text, const std::string& base, const Converter& converter) {
    const auto differs = [&](const std::string& t) {
        return converter(t, base) != ReferenceIb2Html(t, base);
    };
    for (bool shrunk = true; shrunk;) {
        shrunk = false;
        for (std::size_t i = 0; i < text.size();) {
            std::size_t length = 1;
            while (i + length < text.size() &&
                   (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) {
                ++length;
            }
            std::string shorter = text;
            shorter.erase(i, length);
            if (differs(shorter)) {
                text = shorter;
                shrunk = true;
            } else {
                i += length;
            }
        }
    }
    return text;
}

// QUILLORA_DIFFERENTIAL_ROUNDS multiplies the iterations for a long hunt.
int Rounds() {
    const char* rounds = std::getenv("QUILLORA_DIFFERENTIAL_ROUNDS");
    return rounds != nullptr && std::atoi(rounds) > 0 ? std::atoi(rounds) : 1;
}

void CompareWithReference(const Converter& converter, std::uint32_t seed, int iterations) {
    std::mt19937 random(seed);
    iterations *= Rounds();
    const std::vector<std::string> bases = {"http://img.test", "http://img.test",
                                            "x:(y[#]z\\n$1[/#]:)"};
    for (int i = 0; i < iterations; ++i) {
        const int kind = i % 5;
        const std::string text = kind == 0   ? NoBlockText(random)
                                 : kind == 1 ? RandomText(random, kValueFragments, 30)
                                 : kind == 2 ? NestedText(random)
                                             : RandomText(random, kMarkupFragments, 40);
        const std::string& base = bases[static_cast<std::size_t>(i) % bases.size()];
        const std::string expected = ReferenceIb2Html(text, base);
        const std::string actual = converter(text, base);
        if (actual != expected) {
            const std::string small = Shrink(text, base, converter);
            FAIL() << "iteration " << i << ", image server base \"" << base << "\"\n"
                   << "input:        " << Visible(text) << "\n"
                   << "shrunk input: " << Visible(small) << "\n"
                   << DescribeDifference(ReferenceIb2Html(small, base), converter(small, base));
        }
    }
}

TEST(ConverterDifferential, AgreesWithTheReferenceOnRandomMarkup) {
    CompareWithReference([](const std::string& t, const std::string& b) { return Ib2Html(t, b); },
                         20240611, 20000);
}

TEST(ConverterDifferential, RuleByRulePathAgreesWithTheReference) {
    CompareWithReference(
        [](const std::string& t, const std::string& b) { return ib2html::Ib2HtmlRuleByRule(t, b); },
        7, 20000);
}

// The fused first pass against the four steps it stands for, so that a
// difference shows where it starts.
TEST(ConverterDifferential, FusedFirstPassEqualsStepsOneToFour) {
    std::mt19937 random(99);
    for (int i = 0; i < 20000 * Rounds(); ++i) {
        const std::string text = RandomText(random, kMarkupFragments, 40);
        using namespace ib2html;
        const std::string steps =
            EncodeLineBreaks(InsertAutoLinks(EscapeAngleBrackets(ReplaceAmpersands(text))));
        const std::string fused = EncodeMessage(text);
        ASSERT_TRUE(fused == steps) << "input: " << Visible(text) << "\n"
                                    << DescribeDifference(steps, fused);
    }
}

}  // namespace
