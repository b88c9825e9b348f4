/*
 * Checks the operators that drop empty entries or pad ragged ones to one length. Besides the
 * resulting texts, the tests compare pointers: a row that does not change must share its text with
 * the input, and a gene that needs no change must come back with the same sequence list.
 */
#include <gtest/gtest.h>

#include "operator_test_helpers.h"

namespace loomset {
namespace {

using testing::make_gene;
using testing::seqids;
using testing::shares_text;
using testing::texts;
using testing::with_frame;

TEST(DropEmpty, GeneOfOnlyMissingAndGapCharactersIsDropped) {
    const auto gene = make_gene("COI", {{"s1", "NNnn"}, {"s2", "?\?--"}, {"s3", ""}, {"s4", std::nullopt}});
    EXPECT_FALSE(OpDropEmpty()(gene));
    EXPECT_FALSE(OpDropIfAllEmpty()(gene));
    EXPECT_FALSE(OpDropEmpty()(make_gene("COI", {})));
}

TEST(DropEmpty, KeepsInformativeEntriesSharingTheirTexts) {
    const auto gene =
        make_gene("COI", {{"s1", "NN-?"}, {"s2", "NNNA"}, {"s3", std::nullopt}, {"s4", ""}, {"s5", "ACGT"}});
    auto out = OpDropEmpty()(gene);
    ASSERT_TRUE(out);
    EXPECT_EQ(seqids(out->column()), (std::vector<std::string>{"s2", "s5"}));
    EXPECT_EQ(texts(out->column()), (std::vector<std::string>{"NNNA", "ACGT"}));
    // Output rows 0 and 1 are input rows 1 and 4, and their texts must be the same objects, not
    // equal copies.
    EXPECT_EQ(out->column().sequence_ptr(0), gene.column().sequence_ptr(1));
    EXPECT_EQ(out->column().sequence_ptr(1), gene.column().sequence_ptr(4));
    EXPECT_EQ(gene.column().size(), 5U);

    // The same gene passes OpDropIfAllEmpty whole, empty entries included.
    auto whole = OpDropIfAllEmpty()(gene);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->column().sequences_ptr(), gene.column().sequences_ptr());
    EXPECT_EQ(whole->column().index_ptr(), gene.column().index_ptr());
}

TEST(DropEmpty, UsesOnlyTheGenesOwnCharactersCaseSensitively) {
    auto gene = make_gene("COI", {{"s1", "nn"}, {"s2", "NN"}, {"s3", "??"}, {"s4", "**"}});
    gene.missing = "N";
    gene.gap = "*";
    auto out = OpDropEmpty()(gene);
    EXPECT_EQ(seqids(out->column()), (std::vector<std::string>{"s1", "s3"}));
    // Without any missing or gap character only empty and absent entries go.
    gene = make_gene("COI", {{"s1", "NN"}, {"s2", ""}, {"s3", std::nullopt}});
    gene.missing = "";
    gene.gap = "";
    EXPECT_EQ(seqids(OpDropEmpty()(gene)->column()), std::vector<std::string>{"s1"});
}

TEST(DropEmpty, NothingToDropReturnsTheGeneItself) {
    const auto gene = make_gene("COI", {{"s1", "A"}, {"s2", "NC"}});
    EXPECT_EQ(OpDropEmpty()(gene)->column().sequences_ptr(), gene.column().sequences_ptr());
}

// An empty padding means that nothing is padded, so ragged and absent entries stay as they are.
struct UniformCase {
    std::string label;
    std::string padding;
    int frame;
    std::vector<std::optional<std::string>> in;
    std::vector<std::string> out;
};

class MakeUniform : public ::testing::TestWithParam<UniformCase> {};

TEST_P(MakeUniform, PadsToTheLongestOnTheFramesSide) {
    const auto& c = GetParam();
    std::vector<std::pair<std::string, std::optional<std::string>>> entries;
    for (std::size_t i = 0; i < c.in.size(); ++i)
        entries.emplace_back("s" + std::to_string(i), c.in[i]);
    const auto gene = with_frame(make_gene("COI", entries), c.frame);
    auto out = OpMakeUniform(c.padding)(gene);
    ASSERT_TRUE(out);
    EXPECT_EQ(texts(out->column()), c.out);
    // Rows that needed no padding must share their text with the input. Absent rows are skipped
    // first, as they have no text to compare.
    for (std::size_t row = 0; row < c.in.size(); ++row)
        if (c.in[row] && *c.in[row] == c.out[row]) {
            EXPECT_TRUE(shares_text(gene, *out, row)) << row;
        }
    EXPECT_EQ(out->reading_frame, c.frame);
}

// The longest text sets the width, 4 for ACGT, so AC becomes AC-- in frame 1 and --AC in frame -2;
// frame 0 pads at the end like a positive one. If all entries are absent, the width is 0 and they
// turn into empty texts instead of staying absent.
INSTANTIATE_TEST_SUITE_P(
    Cases, MakeUniform,
    ::testing::Values(
        UniformCase{"PositiveFrameAtTheEnd",
                    "-",
                    1,
                    {"ACGT", "AC", std::nullopt, ""},
                    {"ACGT", "AC--", "----", "----"}},
        UniformCase{
            "NegativeFrameAtTheStart", "-", -2, {"ACGT", "AC", std::nullopt}, {"ACGT", "--AC", "----"}},
        UniformCase{"UnknownFrameAtTheEnd", "?", 0, {"A", "ACG"}, {"A??", "ACG"}},
        UniformCase{"NoPaddingLeavesRaggedAndAbsent",
                    "",
                    1,
                    {"ACGT", "AC", std::nullopt},
                    {"ACGT", "AC", "<absent>"}},
        UniformCase{"AllAbsent", "-", 1, {std::nullopt, std::nullopt}, {"", ""}}),
    [](const auto& info) { return info.param.label; });

TEST(MakeUniform, AlreadyUniformReturnsTheGeneItself) {
    const auto gene = make_gene("COI", {{"s1", "ACGT"}, {"s2", "AC-T"}});
    EXPECT_EQ(OpMakeUniform("-")(gene)->column().sequences_ptr(), gene.column().sequences_ptr());
}

}  // namespace
}  // namespace loomset
