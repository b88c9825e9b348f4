/*
 * Checks the steps that deal with reading frames: choosing one from the stop codons, turning
 * reverse-strand genes forward, and padding a gene so that its frame becomes +1 or -1. A frame is
 * signed, with 0 for unknown; the sign gives the strand and the number the first base read.
 * Changes land on a copy, so several tests look at the input again afterwards.
 */
#include <gtest/gtest.h>

#include "library/codons/frame_decision.h"
#include "operator_test_helpers.h"

namespace loomset {
namespace {

using testing::make_gene;
using testing::texts;
using testing::Thrown;
using testing::thrown_by;
using testing::with_frame;

// Under the standard code (id 1) only frame +2 of this text has fewer than two stop codons.
const std::string kOnlyPlus2 = "GAGTTTAATTTTAATTAATTATTATTTATTTAAGGA";
// Two TAA in frame +2.
const std::string kTwoStopsInPlus2 = "ATAATAA";

// The genetic code is set explicitly because the stop codons, and so the possible frames, depend
// on it. Frame 0 leaves the choice to the operator.
GeneSeries standard_gene(std::vector<std::pair<std::string, std::optional<std::string>>> entries,
                         int frame = 0) {
    auto gene = make_gene("COI", std::move(entries));
    gene.genetic_code = 1;
    gene.reading_frame = frame;
    return gene;
}

TEST(DetectReadingFrame, SetsTheDecidedFrameOnACopy) {
    const auto gene = standard_gene({{"s1", kOnlyPlus2}, {"s2", std::nullopt}});
    auto out = OpDetectReadingFrame()(gene);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->reading_frame, 2);
    EXPECT_EQ(gene.reading_frame, 0);
    EXPECT_EQ(out->column().sequences_ptr(), gene.column().sequences_ptr());
    // A frame already declared and possible is kept: the gene comes back as it is.
    const auto declared = standard_gene({{"s1", kOnlyPlus2}}, 2);
    EXPECT_EQ(OpDetectReadingFrame()(declared)->reading_frame, 2);
}

TEST(DetectReadingFrame, DecisionErrorsPassThrough) {
    EXPECT_EQ(thrown_by([] {
                  OpDetectReadingFrame()(standard_gene({{"s1", kOnlyPlus2}}, 1));
              }),
              (Thrown{"BadReadingFrame",
                      "Bad reading frame for gene 'COI': multiple stop codons detected for P1 (+1)"}));
    // A frame must be possible for every sequence of the gene. s1 leaves only +2, and s2 read from
    // its second base is TAA TAA, so no frame remains.
    EXPECT_EQ(thrown_by([] {
                  OpDetectReadingFrame()(standard_gene({{"s1", kOnlyPlus2}, {"s2", kTwoStopsInPlus2}}));
              }),
              (Thrown{"NoReadingFrames", "No possible reading frames exist for gene 'COI'"}));
    // Without any text there is nothing to decide from, which is reported as ambiguous with an
    // empty list, not as having no frame.
    EXPECT_EQ(
        thrown_by([] {
            OpDetectReadingFrame()(standard_gene({{"s1", std::nullopt}}));
        }),
        (Thrown{"AmbiguousReadingFrame", "Ambiguous reading frame for gene 'COI': possible values: {}"}));
}

TEST(ReverseNegativeReadingFrames, TurnsReverseStrandGenesForward) {
    const auto gene =
        with_frame(make_gene("COI", {{"s1", "ACGTN-?"}, {"s2", std::nullopt}, {"s3", "AAC"}}), -2);
    auto out = OpReverseNegativeReadingFrames()(gene);
    ASSERT_TRUE(out);
    // ACGTN-? is reversed to ?-NTGCA and then complemented to ?-NACGT; N, the gap and the question
    // mark stand for themselves.
    EXPECT_EQ(texts(out->column()), (std::vector<std::string>{"?-NACGT", "<absent>", "GTT"}));
    EXPECT_EQ(out->reading_frame, 2);
    EXPECT_EQ(gene.reading_frame, -2);
    EXPECT_EQ(texts(gene.column())[0], "ACGTN-?");
    // Two-way ambiguity codes are complemented as well (R pairs with Y).
    auto ambiguous =
        OpReverseNegativeReadingFrames()(with_frame(make_gene("COI", {{"s1", "ACGTN-?ry"}}), -1));
    EXPECT_EQ(texts(ambiguous->column())[0], "ry?-NACGT");
    EXPECT_EQ(ambiguous->reading_frame, 1);
}

TEST(ReverseNegativeReadingFrames, ForwardAndUnknownFramesPassAsTheyAre) {
    for (int frame : {0, 1, 2, 3}) {
        const auto gene = with_frame(make_gene("COI", {{"s1", "ACGT"}}), frame);
        auto out = OpReverseNegativeReadingFrames()(gene);
        EXPECT_EQ(out->column().sequences_ptr(), gene.column().sequences_ptr());
        EXPECT_EQ(out->reading_frame, frame);
    }
}

struct PadCase {
    std::string label;
    std::string padding;
    int frame;
    std::string missing;
    std::string out;
    int frame_after;
};

class PadReadingFrames : public ::testing::TestWithParam<PadCase> {};

TEST_P(PadReadingFrames, PadsToWholeCodons) {
    const auto& c = GetParam();
    const auto gene =
        with_frame(make_gene("COI", {{"s1", "ACGT"}, {"s2", std::nullopt}}), c.frame, c.missing);
    auto out = OpPadReadingFrames(c.padding)(gene);
    ASSERT_TRUE(out);
    EXPECT_EQ(texts(out->column()), (std::vector<std::string>{c.out, "<absent>"}));
    EXPECT_EQ(out->reading_frame, c.frame_after);
    EXPECT_EQ(gene.reading_frame, c.frame);
    // An unchanged frame means that nothing was padded, so the sequence list must be shared.
    if (c.frame == c.frame_after) {
        EXPECT_EQ(out->column().sequences_ptr(), gene.column().sequences_ptr());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PadReadingFrames,
                         ::testing::Values(PadCase{"Plus2QuestionMark", "", 2, "Nn?", "??ACGT", 1},
                                           PadCase{"Minus3FirstMissing", "", -3, "Nn", "ACGTN", -1},
                                           PadCase{"Minus2PrefersQuestionMark", "", -2, "X?", "ACGT??", -1},
                                           PadCase{"Plus3GivenPadding", "-", 3, "Nn?", "-ACGT", 1},
                                           PadCase{"Minus2GivenPadding", "N", -2, "?", "ACGTNN", -1},
                                           PadCase{"Plus1Unchanged", "-", 1, "Nn?", "ACGT", 1},
                                           PadCase{"Minus1Unchanged", "", -1, "Nn?", "ACGT", -1},
                                           PadCase{"UnknownUnchanged", "", 0, "", "ACGT", 0}),
                         [](const auto& info) { return info.param.label; });

TEST(PadReadingFrames, NeedsAPadCharacter) {
    // Frame 2 calls for padding, but neither the operator nor the gene's empty set of missing
    // characters supplies any. Frame 0 passes with the same empty set because it needs none.
    const auto gene = with_frame(make_gene("COI", {{"s1", "ACGT"}}), 2, "");
    EXPECT_EQ(thrown_by([&] { OpPadReadingFrames()(gene); }).kind, "ValueError");
    EXPECT_TRUE(OpPadReadingFrames("?")(gene));
}

}  // namespace
}  // namespace loomset
