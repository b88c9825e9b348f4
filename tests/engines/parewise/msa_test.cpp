/*
 * Checks trimming of an alignment, from the gap share of each site to the mask, the kept records
 * and the statistics. create_msa takes the records and a gap set, trim picks the sites for a mode
 * and an optional threshold, and the mask, positions, stats and to_bio_msa then report that
 * choice. The smart-gap threshold is computed separately and handed to trim by the caller. Small
 * alignments with results worked out by hand cover each mode, exact ties with the threshold,
 * rounding, and empty or ragged input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engines/parewise/msa.h"
#include "engines/parewise/smart_gap.h"
#include "library/util/error.h"

namespace loomset::engines::parewise {
namespace {

using T = SiteClassificationType;

// Each record gets its own three labels, so a trimmed record that lost or swapped one would be
// noticed.
Alignment records(const std::vector<std::string>& rows) {
    Alignment a;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        a.push_back({"s" + std::to_string(i), "n" + std::to_string(i), "d" + std::to_string(i), rows[i]});
    }
    return a;
}

// Builds a new MSA for each call, so no earlier trim can influence the mask. In the mask # is a
// kept site and a dot a dropped one.
std::string trimmed_mask(const std::vector<std::string>& rows, TrimmingMode mode,
                         std::optional<double> threshold, const GapChars& gaps = DEFAULT_NT_GAP_CHARS) {
    MSA msa = create_msa(records(rows), gaps);
    msa.trim(mode, threshold);
    return msa.mask();
}

// Site 1 reads C, C, gap, C: gappyness 1/4 and constant. Site 2 reads three gaps and a G:
// gappyness 3/4, and a lone G repeats nothing, so it is other.
const std::vector<std::string> kExample = {"AC--GT", "AC-TG-", "A--TG-", "ACGTG-"};

TEST(ParewiseMsa, WorkedExampleGappynessThresholdAndModes) {
    MSA msa = create_msa(records(kExample), DEFAULT_NT_GAP_CHARS);
    EXPECT_EQ(msa.site_gappyness(), (std::vector<double>{0, 0.25, 0.75, 0.25, 0, 0.75}));
    EXPECT_EQ(msa.site_classification_types(),
              (std::vector<T>{T::constant, T::constant, T::other, T::constant, T::constant, T::other}));
    const double threshold = smart_gap_threshold_determination(records(kExample), DEFAULT_NT_GAP_CHARS);
    EXPECT_EQ(threshold, 0.75);
    EXPECT_EQ(msa.smart_gap_threshold(), 0.75);

    msa.trim(TrimmingMode::smart_gap, threshold);
    EXPECT_EQ(msa.site_positions_to_keep(), (std::vector<std::size_t>{0, 1, 3, 4}));
    EXPECT_EQ(msa.site_positions_to_trim(), (std::vector<std::size_t>{2, 5}));
    EXPECT_EQ(msa.mask(), "##.##.");
    const Alignment kept = msa.to_bio_msa();
    ASSERT_EQ(kept.size(), 4u);
    // Row 0 is AC--GT; keeping sites 0, 1, 3 and 4 leaves AC-G, so a gap inside a kept site stays.
    EXPECT_EQ(kept[0], (SeqRecord{"s0", "n0", "d0", "AC-G"}));
    EXPECT_EQ(kept[2].seq, "A-TG");

    // No site here has two repeated characters, so keeping just the informative ones drops
    // everything.
    EXPECT_EQ(trimmed_mask(kExample, TrimmingMode::kpi, std::nullopt), "......");
    EXPECT_EQ(trimmed_mask(kExample, TrimmingMode::kpic, std::nullopt), "##.##.");
    EXPECT_EQ(trimmed_mask(kExample, TrimmingMode::kpic_smart_gap, threshold), "##.##.");
    // Sites 1 and 3 lie exactly on 0.25 and are dropped with the gappier ones.
    EXPECT_EQ(trimmed_mask(kExample, TrimmingMode::gappy, 0.25), "#...#.");
    EXPECT_EQ(trimmed_mask(kExample, TrimmingMode::c3, std::nullopt), "##.##.");
}

TEST(ParewiseMsa, AlignmentWithoutGapsHasThresholdOne) {
    const std::vector<std::string> rows = {"ACGT", "ACGA", "TCGA"};
    EXPECT_EQ(smart_gap_threshold_determination(records(rows), DEFAULT_NT_GAP_CHARS), 1.0);
    EXPECT_EQ(trimmed_mask(rows, TrimmingMode::smart_gap, 1.0), "####");
}

// Seven distinct gappyness values over 20 sites (10 rows): slopes 0.5, 0.5, 2.5 are kept,
// the largest difference is the second, so the threshold is the second largest value.
TEST(ParewiseMsa, SmartGapPicksFirstLargestSlopeDifference) {
    // Going from 0.7 down to 0.6 takes in 5 of the 20 sites, which is the slope 0.25 / 0.1 = 2.5;
    // the two steps before it take in one site each, 0.05 / 0.1 = 0.5.
    const int gaps_per_site[] = {9, 8, 7, 6, 6, 6, 6, 6, 5, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<std::string> rows(10, std::string(20, 'A'));
    for (std::size_t site = 0; site < 20; ++site) {
        for (int r = 0; r < gaps_per_site[site]; ++r)
            rows[static_cast<std::size_t>(r)][site] = '-';
    }
    EXPECT_EQ(smart_gap_threshold_determination(records(rows), DEFAULT_AA_GAP_CHARS), 0.8);
    MSA msa = create_msa(records(rows));
    EXPECT_EQ(msa.smart_gap_threshold(), 0.8);
    msa.trim(TrimmingMode::smart_gap, 0.8);
    // Site 1 equals the threshold of 0.8 and goes, while site 2 with 0.7 stays.
    EXPECT_EQ(msa.site_positions_to_trim(), (std::vector<std::size_t>{0, 1}));
}

TEST(ParewiseMsa, ThresholdDirectionDiffersBetweenKpiAndOtherCombinations) {
    // Site 0 is parsimony-informative with gappyness exactly 0.5; site 1 is all gaps.
    const std::vector<std::string> rows = {"A-", "A-", "G-", "G-", "--", "--", "--", "--"};
    EXPECT_EQ(trimmed_mask(rows, TrimmingMode::kpi_gappy, 0.5), "#.");   // only strictly above
    EXPECT_EQ(trimmed_mask(rows, TrimmingMode::kpic_gappy, 0.5), "..");  // at or above
    EXPECT_EQ(trimmed_mask(rows, TrimmingMode::gappy, 0.5), "..");
    // Site 1 has gappyness 1.0, which is not strictly above the threshold; it is dropped because a
    // site of gaps alone is not informative.
    EXPECT_EQ(trimmed_mask(rows, TrimmingMode::kpi_gappy, 1.0), "#.");
    EXPECT_EQ(trimmed_mask(rows, TrimmingMode::gappy, 1.0), "#.");
    EXPECT_EQ(trimmed_mask(rows, TrimmingMode::kpic_gappy, 1.0), "#.");
    EXPECT_EQ(trimmed_mask(rows, TrimmingMode::kpi, std::nullopt), "#.");
}

TEST(ParewiseMsa, C3DropsEveryThirdSite) {
    // Counting from 0, sites 2, 5 and 8 go, and the incomplete last codon keeps its single site.
    EXPECT_EQ(trimmed_mask({"ACGTACGTAC", "ACGTACGTAC"}, TrimmingMode::c3, std::nullopt), "##.##.##.#");
}

TEST(ParewiseMsa, StatsOfTrimming) {
    MSA msa = create_msa(records({"A-A-A-AAA", "A-A-A-AAA"}));
    msa.trim(TrimmingMode::gappy, 0.5);
    auto stats = msa.stats();
    EXPECT_EQ(stats.trimmed_length, 3u);
    msa.trim(TrimmingMode::c3);
    msa.trim(TrimmingMode::kpi);  // every site is constant: 9 of 9 dropped
    EXPECT_EQ(msa.stats().trimmed_percentage, 100.0);

    MSA seven = create_msa(records({"AAGGGGGGG", "ACGGGGGGG", "AAGGGGGGG", "ACTGGGGGG"}));
    // Site 2 (G, G, G, T) has one repeated character and is a singleton, so it goes too: 8 of 9 is
    // 88.8889, reported as 88.889.
    seven.trim(TrimmingMode::kpi);  // only site 1 (A, C, A, C) is informative
    stats = seven.stats();
    EXPECT_EQ(stats.alignment_length, 9u);
    EXPECT_EQ(stats.output_length, 1u);
    EXPECT_EQ(stats.trimmed_length, 8u);
    EXPECT_EQ(stats.trimmed_percentage, 88.889);

    MSA two = create_msa(records({"ACGTACGTA", "ACGTACGTA"}));
    two.trim(TrimmingMode::gappy, 0.0);  // gappyness 0 >= 0: all dropped
    EXPECT_EQ(two.stats().trimmed_length, 9u);
    // The trim before this one dropped all nine sites, yet six are kept now: a new trim replaces
    // the earlier choice instead of adding to it.
    two.trim(TrimmingMode::c3);
    EXPECT_EQ(two.stats().output_length, 6u);
    const auto summary = two.stats().summary();
    ASSERT_EQ(summary.size(), 4u);
    EXPECT_EQ(summary[0].first, "alignment_length");
    // Counts are held as std::size_t and the percentage as double; std::get throws if a summary
    // entry changes its type.
    EXPECT_EQ(std::get<std::size_t>(summary[0].second), 9u);
    EXPECT_EQ(summary[3].first, "trimmed_percentage");
    EXPECT_EQ(std::get<double>(summary[3].second), 33.333);
}

TEST(ParewiseMsa, SevenOfNineIsRoundedToThreeDecimals) {
    // Sites 0 and 1 are informative, the other seven are constant.
    MSA msa = create_msa(records({"AAGGGGGGG", "AAGGGGGGG", "CCGGGGGGG", "CCGGGGGGG"}));
    msa.trim(TrimmingMode::kpi);
    EXPECT_EQ(msa.stats().trimmed_length, 7u);
    EXPECT_EQ(msa.stats().trimmed_percentage, 77.778);
}

TEST(ParewiseMsa, DegenerateAlignments) {
    EXPECT_THROW(create_msa({}), ValueError);
    EXPECT_THROW(create_msa(records({"ACGT", "ACG"})), ValueError);
    EXPECT_THROW(smart_gap_threshold_determination({}, DEFAULT_AA_GAP_CHARS), ValueError);
    EXPECT_THROW(smart_gap_threshold_determination(records({"AC", "A"}), DEFAULT_AA_GAP_CHARS), ValueError);

    MSA msa = create_msa(records({"ACGT", "ACGT"}));
    // The modes that compare gappyness refuse to run without a threshold. kpi, kpic and c3 are
    // left out because they need none.
    for (auto mode : {TrimmingMode::gappy, TrimmingMode::smart_gap, TrimmingMode::kpi_gappy,
                      TrimmingMode::kpi_smart_gap, TrimmingMode::kpic_gappy, TrimmingMode::kpic_smart_gap}) {
        EXPECT_THROW(msa.trim(mode), ValueError) << trimming_mode_name(mode);
    }

    // Two records with no sites are valid, unlike an alignment with no records. The percentage is
    // then 0.0 rather than a division of zero by zero.
    MSA empty_rows = create_msa(records({"", ""}));
    EXPECT_EQ(empty_rows.smart_gap_threshold(), 1.0);
    empty_rows.trim(TrimmingMode::kpic_smart_gap, 1.0);
    EXPECT_EQ(empty_rows.mask(), "");
    EXPECT_EQ(empty_rows.stats().trimmed_percentage, 0.0);
    EXPECT_EQ(empty_rows.to_bio_msa().size(), 2u);

    MSA one = create_msa(records({"A-GT"}));
    one.trim(TrimmingMode::kpic_gappy, 0.9);
    EXPECT_EQ(one.mask(), "....");  // one row: every site is "other"
}

TEST(ParewiseMsa, GappynessRoundsHalfToEven) {
    // The share is rounded to four decimals: 1/3 * 10000 is 3333.33, which becomes 3333 and then
    // 0.3333.
    EXPECT_EQ(rounded_gappyness(1, 3), 0.3333);
    EXPECT_EQ(rounded_gappyness(2, 3), 0.6667);
    EXPECT_EQ(rounded_gappyness(1, 20000), 0.0);     // 0.5 -> 0
    EXPECT_EQ(rounded_gappyness(1, 4000), 0.0002);   // 2.5 -> 2
    EXPECT_EQ(rounded_gappyness(3, 20000), 0.0001);  // the product is 1.4999999999999998
    EXPECT_EQ(rounded_gappyness(9, 10), 0.9);        // equals a threshold of 90 % / 100
    // With no rows the result is defined as 0.0 instead of NaN.
    EXPECT_EQ(rounded_gappyness(0, 0), 0.0);
}

}  // namespace
}  // namespace loomset::engines::parewise
