#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "library/codons/frame_decision.h"
#include "library/codons/reading_combinations.h"

namespace loomset {
namespace {

using F = ReadingFrame;
using Column = std::vector<std::optional<std::string>>;
using Frames = std::vector<ReadingFrame>;

const GeneticCode kStandard(1);
const std::vector<ReadingFrame> kAll(kSixFrames.begin(), kSixFrames.end());

// Under the standard code only frame +2 has fewer than two stops, and its last codon in +2
// (AAG) is no stop: the last-codon test would reject it.
const std::string kOnlyPlus2 = "GAGTTTAATTTTAATTAATTATTATTTATTTAAGGA";

std::string lower(std::string s) {
    for (auto& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

TEST(ReadingCombinations, OneStopPerFrameIsTolerated) {
    // TAA (+1), TAG (+3) and CTA on the reverse strand (-2): one each, so all six stay.
    EXPECT_EQ(detect_reading_frame("ATGTAACCTAG", kStandard), kAll);
    // TAA and TGA both in +1.
    EXPECT_EQ(detect_reading_frame("TAAGGGTGA", kStandard), (Frames{F::P2, F::P3, F::N1, F::N2, F::N3}));
    // Two TTA on the reverse strand, the last one ending the sequence: frame -1.
    EXPECT_EQ(detect_reading_frame("TTAGGGTTA", kStandard), (Frames{F::P1, F::P2, F::P3, F::N2, F::N3}));
    EXPECT_EQ(detect_reading_frame(kOnlyPlus2, kStandard), (Frames{F::P2}));
    // Gaps break codons: no stop is left.
    EXPECT_EQ(detect_reading_frame("TA-AGGGT-GA", kStandard), kAll);
}

TEST(ReadingCombinations, KnownCodeGivesThatCodeOnly) {
    const auto combinations = detect_reading_combinations("TAAGGGTGA", GeneticCode(2));
    // TGA is tryptophan in the vertebrate mitochondrial code: +1 holds a single stop.
    EXPECT_EQ(combinations.size(), 6U);
    for (const auto& c : combinations)
        EXPECT_EQ(c.code, GeneticCode(2));
}

TEST(ReadingCombinations, UnknownCodeCountsEachTablesOwnStops) {
    const auto combinations = detect_reading_combinations("TAAGGGTGA");
    // TAA and TGA are both stops in tables 1 and 11, only one of them in tables 2 and 6.
    EXPECT_FALSE(combinations.count({GeneticCode(1), F::P1}));
    EXPECT_FALSE(combinations.count({GeneticCode(11), F::P1}));
    EXPECT_TRUE(combinations.count({GeneticCode(2), F::P1}));
    EXPECT_TRUE(combinations.count({GeneticCode(6), F::P1}));
    EXPECT_TRUE(combinations.count({GeneticCode(1), F::P2}));
    // Only +1 is lost, and only for the tables where TAA and TGA are both stops.
    std::set<int> both;
    for (int id : STOP_CODONS().at("TAA")) {
        if (STOP_CODONS().at("TGA").count(id)) both.insert(id);
    }
    EXPECT_EQ(both, (std::set<int>{1, 11, 12, 15, 16, 22, 23, 26, 28, 32}));
    EXPECT_EQ(combinations.size(), 6 * TABLE_SET().size() - both.size());
    EXPECT_EQ(detect_reading_frame("TAAGGGTGA"), kAll);
}

TEST(ReadingCombinations, LowerCaseCountsLikeUpperCase) {
    for (const std::string& s :
         std::vector<std::string>{"TAAGGGTGA", "TTAGGGTTA", "ATGTAACCTAG", kOnlyPlus2}) {
        EXPECT_EQ(detect_reading_combinations(lower(s), kStandard), detect_reading_combinations(s, kStandard))
            << s;
        EXPECT_EQ(detect_reading_combinations(lower(s)), detect_reading_combinations(s)) << s;
    }
    EXPECT_EQ(detect_reading_frame("taagggtga", kStandard), (Frames{F::P2, F::P3, F::N1, F::N2, F::N3}));
}

TEST(ColumnCombinations, IntersectionSkippingAbsentEntries) {
    const Column column = {"TAAGGGTGA", std::nullopt, "ttagggtta"};
    EXPECT_EQ(frames_of(column_reading_combinations(column, kStandard)),
              (Frames{F::P2, F::P3, F::N2, F::N3}));
    const std::vector<std::optional<std::string_view>> views = {"TAAGGGTGA", std::nullopt, "ttagggtta"};
    EXPECT_EQ(column_reading_combinations(views, kStandard), column_reading_combinations(column, kStandard));
    // Nothing to rule anything out.
    EXPECT_EQ(frames_of(column_reading_combinations(Column{std::nullopt}, kStandard)), kAll);
}

TEST(LastCodonFilter, KeepsOnlyCombinationsEndingWithTheirTablesStop) {
    const Column column = {"ATGAAAAAATAA", std::nullopt, "atgcccgggtag"};
    auto combinations = column_reading_combinations(column);
    ASSERT_EQ(frames_of(combinations), kAll);
    filter_by_last_codons(column, combinations);
    // The two end with TAA and tag in +1: only tables where both are stops keep +1, and no
    // other frame ends with a stop in both.
    ReadingCombinations expected;
    for (int id : STOP_CODONS().at("TAA")) {
        if (STOP_CODONS().at("TAG").count(id)) expected.insert({GeneticCode(id), F::P1});
    }
    EXPECT_EQ(combinations, expected);
    EXPECT_TRUE(combinations.count({GeneticCode(2), F::P1}));
    EXPECT_FALSE(combinations.count({GeneticCode(6), F::P1}));
    EXPECT_FALSE(combinations.count({GeneticCode(14), F::P1}));
}

template <typename Error, typename Call>
Error expect_error(Call&& call) {
    try {
        call();
    } catch (const Error& e) {
        return e;
    }
    ADD_FAILURE() << "no " << typeid(Error).name();
    throw std::logic_error("expected error");
}

TEST(FinalColumnReadingFrame, SinglePossibleFrameNeedsNoLastCodon) {
    const Column column = {kOnlyPlus2, std::nullopt, lower(kOnlyPlus2)};
    EXPECT_EQ(final_column_reading_frame(column, "COI", kStandard), F::P2);
    EXPECT_EQ(final_column_reading_frame(column, "COI", kStandard, F::P2), F::P2);

    const auto bad =
        expect_error<BadReadingFrame>([&] { final_column_reading_frame(column, "COI", kStandard, F::P1); });
    EXPECT_STREQ(bad.what(), "Bad reading frame for gene 'COI': multiple stop codons detected for P1 (+1)");
    EXPECT_STREQ(bad.kind(), "BadReadingFrame");
    EXPECT_EQ(bad.name(), "COI");
    EXPECT_EQ(bad.reading_frame(), F::P1);
}

TEST(FinalColumnReadingFrame, LastCodonsBreakTies) {
    EXPECT_EQ(final_column_reading_frame(Column{"ATGAAAAAATAA"}, "COI", kStandard), F::P1);
    // Any table: TCA, the last codon in -3, is a stop of table 22, so the tie stays.
    const auto e = expect_error<AmbiguousReadingFrame>(
        [] { final_column_reading_frame(Column{"ATGAAAAAATAA"}, "COI"); });
    EXPECT_STREQ(e.what(), "Ambiguous reading frame for gene 'COI': possible values: {P1 (+1), N3 (-3)}");
    EXPECT_EQ(e.reading_frame_set(), (Frames{F::P1, F::N3}));
    // A given frame is taken when possible, with no last-codon test.
    EXPECT_EQ(final_column_reading_frame(Column{"ATGCCCGGG"}, "COI", kStandard, F::N2), F::N2);
}

TEST(FinalColumnReadingFrame, TieLeftByLastCodonsIsAmbiguous) {
    // Ends with TAA in +1 and starts with TTA (TAA in -1); TTA, the last codon in -3, is a stop
    // of table 23 only.
    const Column column = {"TTAAAATAA"};
    auto e =
        expect_error<AmbiguousReadingFrame>([&] { final_column_reading_frame(column, "16S", kStandard); });
    EXPECT_STREQ(e.what(), "Ambiguous reading frame for gene '16S': possible values: {P1 (+1), N1 (-1)}");
    EXPECT_EQ(e.name(), "16S");
    e = expect_error<AmbiguousReadingFrame>([&] { final_column_reading_frame(column, "16S"); });
    EXPECT_EQ(e.reading_frame_set(), (Frames{F::P1, F::N1, F::N3}));
}

TEST(FinalColumnReadingFrame, NoReadingFrames) {
    // Several frames possible, but no sequence ends with a stop in any of them.
    for (GeneticCode code : {kStandard, GeneticCode::Unknown}) {
        const auto e = expect_error<NoReadingFrames>([&] {
            final_column_reading_frame(Column{"ATGCCCGGG", "atgcccggg"}, "COI", code);
        });
        EXPECT_STREQ(e.what(), "No possible reading frames exist for gene 'COI'");
        EXPECT_STREQ(e.kind(), "NoReadingFrames");
    }
    // No frame at all: the second sequence holds two stops in +2.
    const Column column = {kOnlyPlus2, "ATAAGGGTGA"};
    const auto e =
        expect_error<NoReadingFrames>([&] { final_column_reading_frame(column, "rbcL", kStandard, F::P2); });
    EXPECT_STREQ(e.what(), "No possible reading frames exist for gene 'rbcL'");
}

TEST(FinalColumnReadingFrame, ColumnWithoutSequencesIsAmbiguousWithEmptySet) {
    for (const Column& column : {Column{}, Column{std::nullopt, std::nullopt}}) {
        for (F given : {F::Unknown, F::P1}) {
            const auto e = expect_error<AmbiguousReadingFrame>(
                [&] { final_column_reading_frame(column, "COI", GeneticCode::Unknown, given); });
            EXPECT_STREQ(e.what(), "Ambiguous reading frame for gene 'COI': possible values: {}");
            EXPECT_TRUE(e.reading_frame_set().empty());
        }
    }
}

}  // namespace
}  // namespace loomset
