// The trim options without their page: the gap definition's expansion, the Parewise modes the
// page offers, and the option maps the panels hand to the trimming operators.

#include <gtest/gtest.h>

#include "engines/parewise/types.h"
#include "gui/model/trim_options.h"
#include "library/util/error.h"

namespace loomset::gui::model {
namespace {

namespace colsieve = engines::colsieve;
using M = ParewiseTrimmingMode;

// Holds the typed gap definition and the exact text expected from it, order and repeats included.
struct Expansion {
    const char* text;
    const char* expanded;
};

class ExpandGapCharacters : public ::testing::TestWithParam<Expansion> {};

// Each letter is replaced where it stands by its upper and then its lower case, so "az" gives
// "AaZz". Repeats are not merged: "Xx" becomes "XxXx", because each of the two letters is expanded
// by itself. Digits, signs and the bytes of a multi-byte character pass through once.
TEST_P(ExpandGapCharacters, EveryLetterInBothCases) {
    EXPECT_EQ(expand_gap_characters(GetParam().text), GetParam().expanded);
}

INSTANTIATE_TEST_SUITE_P(Texts, ExpandGapCharacters,
                         ::testing::Values(Expansion{"-?*XxNn", "-?*XxXxNnNn"}, Expansion{"-?*", "-?*"},
                                           Expansion{"", ""}, Expansion{"az", "AaZz"},
                                           Expansion{"1.Q", "1.Qq"},
                                           // Bytes of a multi-byte character are not letters.
                                           Expansion{"\xc3\xa9", "\xc3\xa9"}));

// Compares the page's list with a table written out by hand, so a mode that is added, moved or
// renamed has to be changed here too.
TEST(ParewiseTrimmingMode, TheListInOrderNamedAsTheEngineNamesItsModes) {
    const struct {
        M member;
        const char* mode;
        // No mode is both; plain "kpic" and "kpi" are neither.
        bool gappy, smart;
    } expected[] = {
        {M::smart_gap, "smart-gap", false, true},
        {M::gappy, "gappy", true, false},
        {M::kpic, "kpic", false, false},
        {M::kpic_smart_gap, "kpic-smart-gap", false, true},
        {M::kpic_gappy, "kpic-gappy", true, false},
        {M::kpi, "kpi", false, false},
        {M::kpi_smart_gap, "kpi-smart-gap", false, true},
        {M::kpi_gappy, "kpi-gappy", true, false},
    };
    const auto& modes = parewise_trimming_modes();
    // Must hold before the loop, which uses the same index for both lists and would otherwise read
    // past the end of expected.
    ASSERT_EQ(modes.size(), std::size(expected));
    for (std::size_t i = 0; i < modes.size(); ++i) {
        EXPECT_EQ(modes[i].member, expected[i].member) << i;
        EXPECT_EQ(modes[i].mode, expected[i].mode);
        EXPECT_FALSE(modes[i].description.empty());
        EXPECT_EQ(is_gappy(modes[i].member), expected[i].gappy) << modes[i].mode;
        EXPECT_EQ(is_smart_gap(modes[i].member), expected[i].smart) << modes[i].mode;
        // The member's name is the engine mode's name.
        EXPECT_EQ(
            engines::parewise::trimming_mode_name(engines::parewise::trimming_mode_from_name(modes[i].name)),
            expected[i].mode);
    }
    EXPECT_EQ(parewise_mode_info(M::kpic).description, "keep only parismony informative and constant sites");
}

// A default count stays unset, and the fraction beside it carries the value.
TEST(GblocksOptions, DefaultsLeaveTheCountsToTheEngineAndCarryFractions) {
    const GblocksValues defaults;
    const auto options = gblocks_to_options(defaults);
    EXPECT_EQ(options.IS, std::nullopt);
    EXPECT_EQ(options.FS, std::nullopt);
    EXPECT_EQ(options.GT, std::nullopt);
    // The fields hold percentages and the options hold fractions, so the value is divided by 100
    // on the way.
    EXPECT_EQ(options.IS_percent, 0.5);
    EXPECT_EQ(options.FS_percent, 0.85);
    EXPECT_EQ(options.GT_percent, 0.0);
    EXPECT_EQ(options.CP, 8);
    // The page has a single BL field, and its value goes into both BL1 and BL2.
    EXPECT_EQ(options.BL1, 15);
    EXPECT_EQ(options.BL2, 15);
    EXPECT_EQ(options.GC, "-?*");
    // The map is the engine's own list of its options, and reads back as the same options.
    EXPECT_EQ(gblocks_option_dict(defaults), options.as_dict());
    // The way through the map and back must lose nothing, the unset counts included.
    EXPECT_EQ(gblocks_options_from_dict(gblocks_option_dict(defaults)), options);
    EXPECT_EQ(option_text(options.as_dict().front().second), "auto");
}

// An emptied text field gives the same option as an untouched one: 8 for CP, 15 for BL and "-?*"
// for GC.
TEST(GblocksOptions, EmptyFieldsCountAsTheirPlaceholdersAndLettersAreExpanded) {
    GblocksValues values;
    values.CP = "";
    values.BL = "";
    values.GC = "";
    auto options = gblocks_to_options(values);
    EXPECT_EQ(options.CP, 8);
    EXPECT_EQ(options.BL1, 15);
    EXPECT_EQ(options.GC, "-?*");
    values.GC = "-Nx";
    // A leading plus sign is accepted as part of a whole number.
    values.CP = "+4";
    // 62.5 percent becomes 0.625, which a double holds exactly, so the comparison needs no
    // tolerance.
    values.IS = 62.5;
    options = gblocks_to_options(values);
    EXPECT_EQ(options.GC, "-NnXx");
    EXPECT_EQ(options.CP, 4);
    EXPECT_EQ(options.IS_percent, 0.625);
}

// The two conversions treat bad text differently. gblocks_to_options throws at once, while
// gblocks_option_dict still builds a map that differs from the default one; the error then comes
// when that map is read back.
TEST(GblocksOptions, AFieldThatIsNotAWholeNumberKeepsTheMapDistinctAndFailsTheRun) {
    for (const char* text : {"-", "+", "1.5"}) {
        GblocksValues values;
        values.BL = text;
        EXPECT_THROW(gblocks_to_options(values), ValueError) << text;
        // Stands outside EXPECT_THROW because building the map must succeed even with this text;
        // an exception here would fail the test.
        const auto dict = gblocks_option_dict(values);
        EXPECT_NE(dict, gblocks_option_dict(GblocksValues{}));
        EXPECT_THROW(gblocks_options_from_dict(dict), ValueError) << text;
    }
    GblocksValues a, b;
    // Both texts are unconvertible, so the map has to keep what was typed: one common marker for
    // bad input would make the two maps equal.
    a.CP = "-";
    b.CP = "+";
    // Two different unconvertible texts are two different maps (the page's timestamp follows).
    EXPECT_NE(gblocks_option_dict(a), gblocks_option_dict(b));
}

// gaps is set for every mode in the list, so its absence from a map comes from the mode and not
// from a missing value.
TEST(ParewiseOptions, GapsOnlyForTheGappyModes) {
    for (const auto& info : parewise_trimming_modes()) {
        ParewiseValues values;
        values.mode = info.member;
        values.gaps = kParewiseGappyDefault;
        const auto dict = parewise_option_dict(values);
        const auto options = parewise_options_from_dict(dict);
        // Guards the two index accesses below; the mode and the gap characters are there for every
        // mode.
        ASSERT_GE(dict.size(), 2u);
        // The map carries the mode under info.name, the form that trimming_mode_from_name takes,
        // and not under info.mode, the hyphenated text such as "kpic-gappy".
        EXPECT_EQ(dict[0], (std::pair<std::string, colsieve::OptionValue>{"mode", std::string(info.name)}));
        EXPECT_EQ(dict[1].first, "gap_characters");
        EXPECT_EQ(options.mode, engines::parewise::trimming_mode_from_name(info.name));
        if (is_gappy(info.member)) {
            // Checked before the third entry is accessed. The 0.9 is kParewiseGappyDefault, set
            // above.
            ASSERT_EQ(dict.size(), 3u);
            EXPECT_EQ(dict[2], (std::pair<std::string, colsieve::OptionValue>{"gaps", 0.9}));
            EXPECT_EQ(options.gaps, 0.9);
        } else {
            EXPECT_EQ(dict.size(), 2u) << info.mode;
            // Reading the shorter map back leaves gaps unset instead of filling in the default.
            EXPECT_EQ(options.gaps, std::nullopt);
        }
    }
}

TEST(ParewiseOptions, GapDefinitionExpandedAndAnEmptyOneCountsAsTheDefault) {
    ParewiseValues values;
    // The empty text is replaced by "-?*" when the map is made or read, so the operator does not
    // get an empty set of gap characters.
    values.gap_characters = "";
    EXPECT_EQ(parewise_options_from_dict(parewise_option_dict(values)).gap_characters,
              (engines::parewise::GapChars{'-', '?', '*'}));
    // One letter typed gives two characters: "-x" expands to "-Xx", three gap characters in all.
    values.gap_characters = "-x";
    EXPECT_EQ(parewise_options_from_dict(parewise_option_dict(values)).gap_characters,
              (engines::parewise::GapChars{'-', 'X', 'x'}));
}

}  // namespace
}  // namespace loomset::gui::model
