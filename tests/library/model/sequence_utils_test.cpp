/*
 * Exercises the text helpers that work on sequences and names. Reverse complement, prefix removal,
 * padding to a common length and the uniform-length test deal with sequence data, where an absent
 * entry and an empty one are treated differently. The sanitizing tests turn free text into names
 * joined by single underscores, and run each sample twice to show that a second pass changes
 * nothing.
 */
#include <gtest/gtest.h>

#include "library/model/sanitize.h"
#include "library/model/sequence_utils.h"
#include "model_test_helpers.h"

namespace loomset {
namespace {

using testing::texts;

TEST(ReverseComplement, NucleotidesAndAmbiguityCodes) {
    EXPECT_EQ(reverse_complement("ACGTNacgt-"), "-acgtNACGT");
    // The codes pair up as R/Y, K/M, B/V and D/H. Reversing gives HDVBMKYR, and swapping partners
    // gives DHBVKMRY.
    EXPECT_EQ(reverse_complement("RYKMBVDH"), "DHBVKMRY");
    EXPECT_EQ(reverse_complement("rykmbvdh"), "dhbvkmry");
    // N, S, W and the three symbols are their own complements, so only their order changes.
    EXPECT_EQ(reverse_complement("NSW?-nsw*"), "*wsn-?WSN");
    EXPECT_EQ(reverse_complement(""), "");
    for (std::string text : {"ACGTRYKMBVDHNSW?-", "acgtrykmbvdhnsw"})
        EXPECT_EQ(reverse_complement(reverse_complement(text)), text);
}

TEST(Removeprefix, OnlyAtTheStart) {
    EXPECT_EQ(removeprefix("sequence_COI", "sequence_"), "COI");
    EXPECT_EQ(removeprefix("COI_sequence_", "sequence_"), "COI_sequence_");
    EXPECT_EQ(removeprefix("abc", ""), "abc");
}

TEST(FillEmpty, AbsentBecomeEmptyThenEveryEntryIsPadded) {
    // The longest entry, ACG, sets the width to 3, so "A" becomes "A--" and the absent and empty
    // entries become "---".
    Series column = Series::seqids("A", {"a", "b", "c", "d"}, {"ACG", std::nullopt, "", "A"});
    Series filled = fill_empty(column, '-');
    EXPECT_EQ(texts(filled), (std::vector<std::string>{"ACG", "---", "---", "A--"}));
    // An entry already at full width keeps its storage.
    EXPECT_EQ(filled.sequence_ptr(0).get(), column.sequence_ptr(0).get());
    EXPECT_EQ(texts(column), (std::vector<std::string>{"ACG", "<absent>", "", "A"}));

    // With no present entry the width is 0, so the absent one becomes empty and gets no padding.
    Series none = Series::seqids("A", {"a"}, {std::nullopt});
    EXPECT_EQ(texts(fill_empty(none, '?')), (std::vector<std::string>{""}));
    Series uniform = Series::seqids("A", {"a", "b"}, {"AC", "GT"});
    EXPECT_EQ(fill_empty(uniform, '-').sequences_ptr(), uniform.sequences_ptr());
}

TEST(HasUniformLength, PresentEntriesOnly) {
    EXPECT_TRUE(has_uniform_length(Series::seqids("A", {"a", "b", "c"}, {"AC", std::nullopt, "GT"})));
    // An empty text is present with length 0, so it differs from "AC"; an absent entry is skipped.
    EXPECT_FALSE(has_uniform_length(Series::seqids("A", {"a", "b"}, {"AC", ""})));
    // With nothing present there is no length to agree on, and the answer is false.
    EXPECT_FALSE(has_uniform_length(Series::seqids("A", {"a"}, {std::nullopt})));
    EXPECT_FALSE(has_uniform_length(Series::seqids("A", {}, {})));
}

struct SanitizeCase {
    const char* input;
    const char* expected;
};

class Sanitize : public ::testing::TestWithParam<SanitizeCase> {};

// Besides the expected text, this ties the two functions together: is_sanitized() must hold
// exactly when sanitize() would leave the input as it is.
TEST_P(Sanitize, FollowsTheRule) {
    std::string once = sanitize(GetParam().input);
    EXPECT_EQ(once, GetParam().expected);
    EXPECT_EQ(sanitize(once), once);
    EXPECT_TRUE(is_sanitized(once));
    EXPECT_EQ(is_sanitized(GetParam().input), once == GetParam().input);
}

// Runs of separators collapse into one underscore, and those at the ends vanish: " (" gives a
// single "_" and the closing ")" gives none. Some literals are split in two because a following
// letter such as "e" or "b" is a hex digit and would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sanitize,
    ::testing::Values(SanitizeCase{"Rana temporaria (voucher 1234)", "Rana_temporaria_voucher_1234"},
                      SanitizeCase{"M\xc3\xbcller", "Mueller"},      // Müller
                      SanitizeCase{"M\x75\xcc\x88ller", "Mueller"},  // u + combining diaeresis: NFKC composes
                      SanitizeCase{" _x_ ", "x"}, SanitizeCase{"?!", ""}, SanitizeCase{"", ""},
                      SanitizeCase{"\tgen\x01us 2\x7f", "gen_us_2"},           // ASCII controls separate
                      SanitizeCase{"\xc3\x86r\xc3\xb8 Island", "Aer_Island"},  // Ærø: ø is a separator
                      SanitizeCase{"\xc2\xb5m", "m"},                          // µ: NFKC gives Greek mu
                      SanitizeCase{"x\xc2\xb2", "x2"},                         // ²: NFKC gives 2
                      SanitizeCase{"\xef\xbc\xa1\xef\xbc\xa2", "AB"},          // fullwidth AB
                      SanitizeCase{"Stra\xc3\x9f"
                                   "e",
                                   "Strasse"},                            // ß
                      SanitizeCase{"\xc3\xa6\xc3\xb9", "aue"},            // æ→a, ù→ue as tabled
                      SanitizeCase{"\xc5\x92uvre \xc5\xb8", "OEuvre_Y"},  // Œ, Ÿ
                      SanitizeCase{"a\xff"
                                   "b",
                                   "a_b"},                     // invalid byte separates
                      SanitizeCase{"a\xe2\x80\x94-b", "a_b"},  // em dash run
                      SanitizeCase{"Rana_sp_1", "Rana_sp_1"}, SanitizeCase{"x", "x"}, SanitizeCase{"_a", "a"},
                      SanitizeCase{"a_", "a"}, SanitizeCase{"a__b", "a_b"}, SanitizeCase{"_", ""},
                      SanitizeCase{"a_\xc3\xa9", "a_e"}));

// The overloads for wrapped values clean text only; numbers, None and an absent level come back as
// they were.
TEST(Sanitize, OtherValuesPassUnchanged) {
    EXPECT_EQ(sanitize(Value(12)), Value(12));
    EXPECT_EQ(sanitize(Value()), Value());
    EXPECT_EQ(sanitize(Value("a b")), Value("a_b"));
    EXPECT_EQ(sanitize(LevelValue()), LevelValue());
    EXPECT_EQ(sanitize(LevelValue("a-b")), LevelValue("a_b"));
}

}  // namespace
}  // namespace loomset
