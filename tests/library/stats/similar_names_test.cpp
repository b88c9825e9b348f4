/*
 * Checks how sample names that look like spellings of one another are folded, grouped across
 * markers, listed as candidates and counted. The table cases pass names per marker to the grouping
 * and compare its result as text built by the two describe overloads, so one string pins the
 * signal, the order of the spellings and the markers of each. Characters outside ASCII are given
 * as hex escapes of their UTF-8 bytes.
 */
#include "library/stats/similar_names.h"

#include <gtest/gtest.h>

namespace loomset {
namespace {

// A group as "signal: name[markers] name[markers] ...", for comparing whole results at once.
std::string describe(const SimilarNameGroup& group) {
    std::string out = group.signal == SimilarSignal::SameName ? "same:" : "words:";
    for (const auto& spelling : group.spellings) {
        out += " " + spelling.name + "[";
        for (std::size_t i = 0; i < spelling.markers.size(); ++i)
            out += (i ? "," : "") + spelling.markers[i];
        out += "]";
    }
    return out;
}

std::vector<std::string> describe(const std::vector<SimilarNameGroup>& groups) {
    std::vector<std::string> out;
    for (const auto& group : groups)
        out.push_back(describe(group));
    return out;
}

TEST(SimilarNames, FoldingTreatsCaseSeparatorsAndAccentsAsOne) {
    EXPECT_EQ(fold_sample_name("Bufo_bufo"), "bufo_bufo");
    EXPECT_EQ(fold_sample_name("Bufo bufo"), "bufo_bufo");
    EXPECT_EQ(fold_sample_name(" Bufo--bufo. "), "bufo_bufo");
    EXPECT_EQ(fold_sample_name("Bufo_bufo_"), "bufo_bufo");
    // The literal is cut before "fo" because a hex escape takes in as many hex digits as follow,
    // and "f" is one; joined up, "\xBCf" would be a single escape. The same holds for the "1"
    // after "\xA1" below.
    EXPECT_EQ(fold_sample_name("B\xC3\xBC"
                               "fo b\xC3\xBC"
                               "fo"),
              "buefo_buefo");  // the export's table
    EXPECT_EQ(fold_sample_name("\xEF\xBC\xA1"
                               "1"),
              "a1");  // NFKC: full-width A
}

// The title only labels a failure; an empty groups list means that nothing may be reported.
struct Case {
    const char* title;
    std::vector<MarkerSamples> markers;
    std::vector<std::string> groups;
};

class SimilarNamesTable : public ::testing::TestWithParam<Case> {};

TEST_P(SimilarNamesTable, FindsTheGroups) {
    EXPECT_EQ(describe(similar_sample_names(GetParam().markers)), GetParam().groups) << GetParam().title;
}

// Cases run under their index because the titles hold spaces and punctuation, which gtest does not
// accept in test names. Spellings are expected in order of first appearance, so Hyla_arborea,
// found in COI and tyr, is listed once and first, with both markers.
INSTANTIATE_TEST_SUITE_P(
    Spellings, SimilarNamesTable,
    ::testing::Values(
        Case{"one spelling each: nothing",
             {{"COI", {"Bufo_bufo", "Rana_temporaria"}}, {"16S", {"Bufo_bufo", "Rana_temporaria"}}},
             {}},
        Case{"space, case, a trailing separator",
             {{"COI", {"Bufo_bufo", "Rana"}},
              {"16S", {"Bufo bufo"}},
              {"rag1", {"bufo_bufo"}},
              {"tyr", {"Bufo_bufo_"}}},
             {"same: Bufo_bufo[COI] Bufo bufo[16S] bufo_bufo[rag1] Bufo_bufo_[tyr]"}},
        Case{"an accent spelled out in another file",
             {{"COI", {"M\xC3\xBCller_1"}}, {"16S", {"Mueller 1"}}},
             {"same: M\xC3\xBCller_1[COI] Mueller 1[16S]"}},
        Case{"two names of one marker are two samples", {{"COI", {"s1", "S1"}}, {"16S", {"s1", "S1"}}}, {}},
        Case{"a name plus trailing words is the weaker signal, listed after the strong ones",
             {{"COI", {"s1 voucher 12", "Hyla"}}, {"16S", {"s1", "hyla"}}},
             {"same: Hyla[COI] hyla[16S]", "words: s1 voucher 12[COI] s1[16S]"}},
        Case{
            "a longer name that is not the other plus words", {{"COI", {"s1"}}, {"16S", {"s10", "s1x"}}}, {}},
        Case{"a name plus words beside it in one marker is another sample",
             {{"COI", {"Rana", "Rana_temporaria"}}, {"16S", {"Rana"}}},
             {}},
        Case{"a group joined by a weaker link is weak; each spelling keeps its markers",
             {{"COI", {"Hyla_arborea"}},
              {"16S", {"hyla arborea"}},
              {"rag1", {"Hyla arborea 7"}},
              {"tyr", {"Hyla_arborea"}}},
             {"words: Hyla_arborea[COI,tyr] hyla arborea[16S] Hyla arborea 7[rag1]"}},
        Case{"names that sanitise to nothing are not compared",
             {{"COI", {"\xCE\xB1"}}, {"16S", {"\xCE\xB2"}}},
             {}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(SimilarNames, CandidatesAreTheNamesThatResembleAnother) {
    // Candidates come from a flat list without markers and keep their own spelling and input
    // order. "s1 v12" is "s1" plus a word and brings in both, while "s10" has no separator after
    // "s1" and stays out.
    EXPECT_EQ(similar_name_candidates({"Bufo_bufo", "Rana", "s1", "bufo bufo", "s1 v12", "s10", "\xCE\xB1"}),
              (std::vector<std::string>{"Bufo_bufo", "s1", "bufo bufo", "s1 v12"}));
    EXPECT_TRUE(similar_name_candidates({"a", "b", "ab", "a1"}).empty());
}

TEST(SimilarNames, CountsEveryNameOfEveryGroup) {
    const auto groups =
        similar_sample_names({{"COI", {"a_b", "c"}}, {"16S", {"A b", "C"}}, {"rag1", {"a-b"}}});
    ASSERT_EQ(groups.size(), 2U);
    // a_b, "A b" and a-b all fold to a_b, and c and C to c: 3 + 2 = 5 names in two groups.
    EXPECT_EQ(similar_name_count(groups), 5U);
    EXPECT_EQ(similar_name_count({}), 0U);
}

}  // namespace
}  // namespace loomset
