#include <gtest/gtest.h>
#include <random>
#include <string>

#include "markup/converter/ByteSearch.h"

// The searches that look at sixteen bytes at a time against their plain
// definition, on every range of texts where hits are dense, sparse or absent:
// a hit in any lane of a block, a pair across two blocks, a pair whose second
// byte lies just past the end of the range.
namespace {

using ib2html::ByteSet;

std::string RandomText(std::mt19937& random, std::size_t size, int percentSpecial) {
    static const std::string special = ":)&(";
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        const bool isSpecial = std::uniform_int_distribution<int>(0, 99)(random) < percentSpecial;
        text += isSpecial ? special[std::uniform_int_distribution<std::size_t>(0, 3)(random)] : 'x';
    }
    return text;
}

TEST(ByteSearch, AgreesWithAByteByByteSearchOnEveryRange) {
    const ByteSet first = {':', '&'};
    const ByteSet second = {')'};
    std::mt19937 random(5);
    for (int percent : {0, 2, 10, 50}) {
        for (int round = 0; round < 8; ++round) {
            const std::string text = RandomText(random, 70, percent);
            const char* p = text.data();
            for (std::size_t from = 0; from <= text.size(); ++from) {
                for (std::size_t to = from; to <= text.size(); ++to) {
                    std::size_t any = from;
                    while (any < to && text[any] != ':' && text[any] != '&') {
                        ++any;
                    }
                    std::size_t pair = from;
                    while (pair + 1 < to &&
                           !((text[pair] == ':' || text[pair] == '&') && text[pair + 1] == ')')) {
                        ++pair;
                    }
                    if (pair + 1 >= to) {
                        pair = to;
                    }
                    ASSERT_EQ(ib2html::FindAnyOf(p, from, to, first), any)
                        << text << " [" << from << ", " << to << ")";
                    ASSERT_EQ(ib2html::FindPairOf(p, from, to, first, second), pair)
                        << text << " [" << from << ", " << to << ")";
                }
            }
        }
    }
}

}  // namespace
