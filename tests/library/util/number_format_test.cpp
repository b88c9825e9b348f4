/*
 * Checks the text form of doubles, first against fixed texts and then by reading random values
 * back. The text must be as short as possible and still give the same double.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <random>

#include "library/util/number_format.h"

namespace loomset {
namespace {

TEST(ShortestRepr, MatchesTheTextsOfTheAliHeader) {
    // Whole numbers keep ".0", and exponents appear below 0.0001 and from 1e16 on. The two ways to
    // compute a third of 100 differ in their last bits, so their texts differ too.
    const std::vector<std::pair<double, std::string>> cases = {
        {0.0, "0.0"},
        {5.0, "5.0"},
        {12.5, "12.5"},
        {100.0, "100.0"},
        {1.0 / 3.0 * 100.0, "33.33333333333333"},
        {100.0 / 3.0, "33.333333333333336"},
        {0.0001, "0.0001"},
        {9.999999999999999e-06, "9.999999999999999e-06"},
        {1e-05, "1e-05"},
        {1e16, "1e+16"},
        {9999999999999998.0, "9999999999999998.0"},
        {1.0 / 7.0 * 100.0, "14.285714285714285"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(shortest_repr(value), text);
}

TEST(ShortestRepr, ReadsBackAsTheSameDouble) {
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> percent(0.0, 100.0);
    for (int i = 0; i < 10000; ++i) {
        double value = percent(random);
        auto text = shortest_repr(value);
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        // Exact equality is intended, as a single lost digit would change the value.
        ASSERT_EQ(back, value) << text;
    }
}

}  // namespace
}  // namespace loomset
