/*
 * Checks how alignment sites are sorted into classes, how the sequence type is guessed from
 * residues, and how names convert to modes and back. Sites go through two routes: the one-pass
 * count_and_classify_sites, and count_site_frequencies followed by classify_site, which serves as
 * the reference. Small hand-written columns fix the meaning of each class, and seeded random
 * alignments then hold the two routes together on larger shapes. The gap set is passed in
 * throughout, because the same column can change class with it.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engines/parewise/seq_type.h"
#include "engines/parewise/site_counts.h"
#include "library/util/error.h"

namespace loomset::engines::parewise {
namespace {

using T = SiteClassificationType;

// One site given as its characters top to bottom.
T classify_column(const std::string& column, const GapChars& gaps) {
    // The views in rows point into storage, so storage is filled completely first and has to
    // outlive both counting calls. An empty column gives no rows but still one site, which is why
    // at(0) holds.
    std::vector<std::string> storage;
    for (char c : column)
        storage.emplace_back(1, c);
    std::vector<std::string_view> rows(storage.begin(), storage.end());
    const auto fast = count_and_classify_sites(rows, 1, gaps).classes.at(0);
    const auto exact = classify_site(count_site_frequencies(rows, 1, gaps).at(0));
    // Comparing here makes each hand-written case test both routes, although just the fast result
    // is returned.
    EXPECT_EQ(fast, exact) << column;
    return fast;
}

TEST(ParewiseClassification, SiteClasses) {
    // The class depends on how many distinct characters remain after gaps are dropped and how many
    // of them occur at least twice. Two repeated characters make a site parsimony-informative
    // (AAGG), one repeated beside unrepeated ones a singleton (AAAG), one repeated alone constant,
    // and none repeated other (AGTC).
    const std::tuple<const char*, const GapChars*, T> cases[] = {
        {"AAGG", &DEFAULT_AA_GAP_CHARS, T::parsimony_informative},
        {"AAAG", &DEFAULT_AA_GAP_CHARS, T::singleton},
        {"AGTC", &DEFAULT_AA_GAP_CHARS, T::other},
        {"aAA", &DEFAULT_AA_GAP_CHARS, T::constant},
        {"----", &DEFAULT_AA_GAP_CHARS, T::other},
        {"", &DEFAULT_AA_GAP_CHARS, T::other},
        {"A", &DEFAULT_AA_GAP_CHARS, T::other},
        {"A-A?*", &DEFAULT_AA_GAP_CHARS, T::constant},
        {"xXA", &DEFAULT_AA_GAP_CHARS, T::singleton},  // x counts as X with the amino-acid set
        {"xXA", &DEFAULT_NT_GAP_CHARS, T::other},      // both dropped with the nucleotide set
        {"xXAA", &DEFAULT_NT_GAP_CHARS, T::constant},
        {"AACGTT", &DEFAULT_NT_GAP_CHARS, T::parsimony_informative},  // repeats after two singletons
        {"AACGTN", &DEFAULT_NT_GAP_CHARS, T::singleton},
        {"ACGTNN", &DEFAULT_NT_GAP_CHARS, T::singleton},
        {"ACGTNR", &DEFAULT_NT_GAP_CHARS, T::other},
        {"ACGTTNN", &DEFAULT_NT_GAP_CHARS, T::parsimony_informative},
    };
    for (const auto& [column, gaps, expected] : cases) {
        EXPECT_EQ(classify_column(column, *gaps), expected) << column;
    }
}

TEST(ParewiseClassification, FrequenciesAreUpperCasedAscendingWithoutGaps) {
    // The c and C are counted together, as are A and a, while the dash and the X are in the
    // nucleotide gap set and leave no entry.
    std::vector<std::string_view> rows = {"c", "A", "a", "-", "X", "C"};
    const auto freq = count_site_frequencies(rows, 1, DEFAULT_NT_GAP_CHARS).at(0);
    EXPECT_EQ(freq, (SiteFrequencies{{'A', 2}, {'C', 2}}));
}

// The one-pass classification must agree with exact counting. Columns are biased towards one
// character with a few rare ones, so many are left open by the quick rule and recounted;
// shapes cross the 255-row and 1024-site boundaries.
TEST(ParewiseClassification, FastPassAgreesWithExactCounts) {
    struct Shape {
        std::size_t rows, columns;
        std::string alphabet;
    };
    // 256 rows go one past the 255-row boundary and 600 rows cross it twice; 1030 and 2100 columns
    // do the same for 1024 sites. The shape made of dashes alone has sites without a single
    // counted character under each gap set.
    const Shape shapes[] = {{2, 5, "A-"},
                            {3, 1030, "ACGTN-?xX"},
                            {256, 300, "AaCcGgTt-"},
                            {600, 2100, "ACDEFGHIKLMNPQRSTVWY-X*"},
                            {40, 70, "-"},
                            {300, 95, "Aa-\xe9"}};
    // Also a lower-case gap character, and one outside ASCII (the generic gap count).
    const GapChars lower_case = {'-', 'a', '?'};
    const GapChars non_ascii = {'-', '\xe9'};
    // The fixed seed gives the same alignments on each run, so a reported shape and column can be
    // reproduced.
    std::mt19937 rng(7);
    for (const auto& shape : shapes) {
        std::vector<std::string> storage(shape.rows, std::string(shape.columns, ' '));
        std::uniform_int_distribution<std::size_t> pick(0, shape.alphabet.size() - 1);
        std::uniform_int_distribution<int> percent(0, 99);
        for (std::size_t c = 0; c < shape.columns; ++c) {
            // Column 20 gives 6 * 2 = 12 percent; a column index divisible by 7 or 3 gives 0, so
            // that whole column is the common character.
            const int rare = static_cast<int>(c % 7) * static_cast<int>(c % 3);  // 0..12 % rare characters
            const char common = shape.alphabet[c % shape.alphabet.size()];
            for (auto& row : storage)
                row[c] = percent(rng) < rare ? shape.alphabet[pick(rng)] : common;
        }
        std::vector<std::string_view> rows(storage.begin(), storage.end());
        for (const auto* gaps : {&DEFAULT_AA_GAP_CHARS, &DEFAULT_NT_GAP_CHARS, &lower_case, &non_ascii}) {
            const auto fast = count_and_classify_sites(rows, shape.columns, *gaps);
            const auto freqs = count_site_frequencies(rows, shape.columns, *gaps);
            const auto gap_only = count_site_gaps(rows, shape.columns, *gaps);
            ASSERT_EQ(fast.gaps, gap_only);
            for (std::size_t c = 0; c < shape.columns; ++c) {
                ASSERT_EQ(fast.classes[c], classify_site(freqs[c]))
                    << shape.rows << "x" << shape.columns << " @" << c;
                // Gaps are matched by exact byte, without upper-casing: with the lower-case set an
                // a is a gap here and an A is not. The sum is right because no gap set lists a
                // character twice.
                std::uint32_t gaps_here = 0;
                for (const auto& row : storage) {
                    for (char g : *gaps)
                        gaps_here += row[c] == g ? 1 : 0;
                }
                ASSERT_EQ(fast.gaps[c], gaps_here);
            }
        }
    }
}

SeqRecord record(std::string seq) {
    return {"id", "id", "", std::move(seq)};
}

TEST(ParewiseSeqType, GuessFromResidues) {
    std::string nt;
    // 250 residues put this sequence above the 200 that suffice on their own, with five distinct
    // characters in it.
    for (int i = 0; i < 250; ++i)
        nt.push_back("ACGTN"[i % 5]);
    EXPECT_EQ(get_seq_type({record(nt)}), SeqType::nt);
    std::string with_ry = nt;
    // Positions 10 and 20 lie within the first 200 residues, so the two extra letters are seen.
    with_ry[10] = 'R';
    with_ry[20] = 'Y';
    EXPECT_EQ(get_seq_type({record(with_ry)}), SeqType::aa);
    // Lower case is upper-cased, gaps do not count.
    EXPECT_EQ(get_seq_type({record("acgtn-?*ACGTN" + nt)}), SeqType::nt);
    // A short first sequence: all sequences are looked at together.
    EXPECT_EQ(get_seq_type({record("ACGT"), record("ACGT"), record("MKLV")}), SeqType::aa);
    // Gaps are left out in both records, which leaves the four residues A, C, G and T.
    EXPECT_EQ(get_seq_type({record("AC--"), record("GT??")}), SeqType::nt);
    // 200 residues in the first sequence are enough; the others are not read.
    EXPECT_EQ(get_seq_type({record(nt.substr(0, 200)), record("MKLVWY")}), SeqType::nt);
    // The first sequence is 201 characters long but holds just 199 residues, so the second one is
    // read too and its letters turn the guess to aa.
    EXPECT_EQ(get_seq_type({record(nt.substr(0, 199) + "--"), record("MKLVWY")}), SeqType::aa);
    EXPECT_THROW(get_seq_type({}), ValueError);
}

TEST(ParewiseSeqType, GapCharsAndNames) {
    EXPECT_EQ(get_gap_chars(SeqType::nt), (GapChars{'-', '?', '*', 'X', 'x'}));
    EXPECT_EQ(get_gap_chars(SeqType::aa), (GapChars{'-', '?', '*'}));
    EXPECT_EQ(seq_type_name(SeqType::aa), "aa");
    for (auto mode : {TrimmingMode::gappy, TrimmingMode::smart_gap, TrimmingMode::kpi,
                      TrimmingMode::kpi_gappy, TrimmingMode::kpi_smart_gap, TrimmingMode::kpic,
                      TrimmingMode::kpic_gappy, TrimmingMode::kpic_smart_gap, TrimmingMode::c3}) {
        // Both spellings of a mode, from trimming_mode_name and from trimming_mode_member, have to
        // parse back to the same value.
        EXPECT_EQ(trimming_mode_from_name(trimming_mode_name(mode)), mode);
        EXPECT_EQ(trimming_mode_from_name(trimming_mode_member(mode)), mode);
    }
    EXPECT_EQ(trimming_mode_name(TrimmingMode::kpic_smart_gap), "kpic-smart-gap");
    EXPECT_EQ(site_classification_name(T::parsimony_informative), "parsimony-informative");
    EXPECT_THROW(trimming_mode_from_name("smart gap"), ValueError);
}

}  // namespace
}  // namespace loomset::engines::parewise
