/*
 * Checks the options of the colsieve engine from their defaults through to the thresholds derived
 * for a number of sequences. The tests build an Options, then turn it into a dictionary and texts,
 * rebuild it from a dictionary, or hand it a sequence count. Thresholds left unset get their
 * values in update_from_sequence_count, so that call comes before IS, FS and GT are dereferenced.
 */
#include <gtest/gtest.h>

#include "engines/colsieve/options.h"
#include "library/util/error.h"

namespace loomset::engines::colsieve {
namespace {

TEST(ColsieveOptions, DefaultsAndDictOrder) {
    const Options o = Options::defaults();
    const OptionDict dict = o.as_dict();
    std::vector<std::string> names;
    std::vector<std::string> texts;
    for (const auto& [name, value] : dict) {
        names.push_back(name);
        texts.push_back(option_value_text(value));
    }
    // The comparison is ordered, so moving a key in as_dict fails here. Before a sequence count is
    // applied, IS and FS read as 0 and GT as auto.
    EXPECT_EQ(names, (std::vector<std::string>{"IS", "FS", "CP", "BL1", "BL2", "GT", "GC", "IS_percent",
                                               "FS_percent", "GT_percent"}));
    EXPECT_EQ(texts,
              (std::vector<std::string>{"0", "0", "8", "10", "10", "auto", "-", "0.5", "0.85", "0.0"}));
}

// The derived IS/FS for 1..20 sequences with the default fractions (rounding half to even).
TEST(ColsieveOptions, DerivedThresholdsTable) {
    // The tables follow round(n * 0.5) + 1 for IS and round(n * 0.85) for FS: n = 5 gives 2.5,
    // rounded to 2, so IS is 3; n = 10 gives 8.5, so FS is 8.
    const int expected_is[] = {1, 2, 3, 3, 3, 4, 5, 5, 5, 6, 7, 7, 7, 8, 9, 9, 9, 10, 11, 11};
    const int expected_fs[] = {1, 2, 3, 3, 4, 5, 6, 7, 8, 8, 9, 10, 11, 12, 13, 14, 14, 15, 16, 17};
    for (std::size_t n = 1; n <= 20; ++n) {
        Options o = Options::defaults();
        o.update_from_sequence_count(n);
        EXPECT_EQ(*o.IS, expected_is[n - 1]) << "n = " << n;
        EXPECT_EQ(*o.FS, expected_fs[n - 1]) << "n = " << n;
        EXPECT_EQ(*o.GT, 0) << "n = " << n;
    }
}

TEST(ColsieveOptions, SetValuesAreLeftAlone) {
    Options o(4, std::nullopt, 8, 10, 10, std::nullopt, "-?*", 0.5, 0.85, 0.25);
    o.update_from_sequence_count(10);
    EXPECT_EQ(*o.IS, 4);
    EXPECT_EQ(*o.FS, 8);
    EXPECT_EQ(*o.GT, 2);                // 2.5 rounds to even
    // A fresh derivation for 100 sequences would give FS 85 and GT 25.
    o.update_from_sequence_count(100);  // already derived: nothing changes
    EXPECT_EQ(*o.FS, 8);
    EXPECT_EQ(*o.GT, 2);
}

TEST(ColsieveOptions, DictRoundTripAndErrors) {
    Options o(std::nullopt, 7, 3, 12, 14, 1, "-?*XxXx", 0.4, 0.9, 0.1);
    // IS is unset here, and that state has to survive the trip through the dictionary as well.
    EXPECT_EQ(Options::from_dict(o.as_dict()), o);

    OptionDict missing_cp = {{"BL1", 10LL}, {"BL2", 10LL}};
    EXPECT_THROW(Options::from_dict(missing_cp), ValueError);
    OptionDict unknown = {{"CP", 8LL}, {"BL1", 10LL}, {"BL2", 10LL}, {"XX", 1LL}};
    EXPECT_THROW(Options::from_dict(unknown), ValueError);
    OptionDict wrong_kind = {{"CP", std::string("8")}, {"BL1", 10LL}, {"BL2", 10LL}};
    EXPECT_THROW(Options::from_dict(wrong_kind), ValueError);
    // An integer is accepted for a fraction and widened to a double. The keys left out here, such
    // as IS and GC, are optional.
    OptionDict int_fraction = {{"CP", 8LL}, {"BL1", 10LL}, {"BL2", 10LL}, {"GT_percent", 1LL}};
    EXPECT_EQ(Options::from_dict(int_fraction).GT_percent, 1.0);
}

TEST(ColsieveOptions, NonFiniteShareIsRefused) {
    Options o = Options::defaults();
    o.IS_percent = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(o.update_from_sequence_count(10), ValueError);
    Options big = Options::defaults();
    // This share is finite, but 10 times 1e300 is far beyond what an integer threshold can hold.
    big.FS_percent = 1e300;
    EXPECT_THROW(big.update_from_sequence_count(10), ValueError);
}

TEST(ColsieveOptions, FractionTexts) {
    // Whole values keep a trailing .0, and 0.0001 still prints in plain digits while 1e-5 and 1e16
    // switch to a two-digit exponent.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0.0"},     {5.0, "5.0"},       {0.85, "0.85"},  {33.333333333333336, "33.333333333333336"},
        {1e-5, "1e-05"},  {0.0001, "0.0001"}, {1e16, "1e+16"}, {123456.5, "123456.5"},
        {-0.25, "-0.25"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(option_value_text(value), text);
}

}  // namespace
}  // namespace loomset::engines::colsieve
