/*
 * Runs compute_mask on small alignments and checks the mask, the step-by-step log and the option
 * values filled in on the way. Columns are first graded '@', '$' or '?' by how many rows agree,
 * then successive stages turn runs into '.', and what survives becomes '#' in the mask. Most tests
 * read the grades from the log's STARTING BLOCKS section, since later stages can hide them. The
 * last tests apply a finished mask to sequences with trim_sequence and its lazy form for many
 * rows.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engines/colsieve/colsieve.h"
#include "library/util/output.h"

namespace loomset::engines::colsieve {
namespace {

std::string repeat(std::size_t n, char c) {
    return std::string(n, c);
}

// Ten identical 30-column rows; the first row has "-" in the 1-based columns [from, to].
std::vector<std::string> ten_rows_with_gap_run(std::size_t from, std::size_t to) {
    const std::string base = "ACGTACGTACGTACGTACGTACGTACGTAC";
    std::vector<std::string> rows(10, base);
    // The bounds are 1-based and inclusive, so 11 to 19 puts nine gaps at indexes 10 to 18.
    for (std::size_t c = from; c <= to; ++c)
        rows[0][c - 1] = '-';
    return rows;
}

// Rebuilds one log section: title, line and a blank line. Searching for the whole section ties the
// line to its title and to its exact length.
std::string section(const std::string& title, const std::string& line) {
    return title + "\n" + line + "\n\n";
}

TEST(ColsieveMask, NoSequencesGiveEmptyMask) {
    std::vector<std::string> none;
    Options o = Options::defaults();
    std::string log;
    EXPECT_EQ(compute_mask(none, o, MaskLog::to_string(log)), "");
    // compute_mask writes the thresholds it worked out back into the options, so they are read
    // after the call. Even without rows IS is 1.
    EXPECT_EQ(*o.IS, 1);
    EXPECT_NE(log.find("DETECTED GAPS:\n\n\n"), std::string::npos);
    EXPECT_NE(log.find("REJECT SHORT 2:\n\n\n"), std::string::npos);
}

TEST(ColsieveMask, OneSequenceIsShorterThanMinimumBlock) {
    std::vector<std::string> one = {"ACGT"};
    Options o = Options::defaults();
    std::string log;
    // A single row agrees with itself, so all four columns grade '@', yet a block of four is below
    // the default minimum length of 10 and is rejected.
    EXPECT_EQ(compute_mask(one, o, MaskLog::to_string(log)), "....");
    EXPECT_EQ(*o.IS, 1);
    EXPECT_EQ(*o.FS, 1);
    EXPECT_NE(log.find(section("STARTING BLOCKS:", "@@@@")), std::string::npos);
}

TEST(ColsieveMask, IdenticalSequencesKeepEverything) {
    std::vector<std::string> rows(10, "ACGTTGCAACGT");
    Options o = Options::defaults();
    // Twelve columns form one block above the minimum length of 10, so nothing is cut.
    EXPECT_EQ(compute_mask(rows, o), repeat(12, '#'));
    EXPECT_EQ(*o.IS, 6);
    EXPECT_EQ(*o.FS, 8);
}

TEST(ColsieveMask, LongGappyRunIsRejectedAsNonConserved) {
    // Columns 11 to 19 are nine gappy columns, one more than the CP of 8, so the run goes at the
    // non-conserved stage. The blocks left on either side have 10 and 11 columns, just enough to
    // stay.
    const auto rows = ten_rows_with_gap_run(11, 19);
    EXPECT_EQ(compute_mask(rows), repeat(10, '#') + repeat(9, '.') + repeat(11, '#'));
}

// A gappy run no longer than CP survives step 5 and falls at the gap stage; the whole log.
TEST(ColsieveMask, ShortGappyRunIsRejectedByGapStageWithFullLog) {
    // Eight gappy columns equal CP, and only longer runs are rejected at that stage.
    const auto rows = ten_rows_with_gap_run(11, 18);
    Options o = Options::defaults();
    std::string log;
    const std::string mask = compute_mask(rows, o, MaskLog::to_string(log));
    EXPECT_EQ(mask, repeat(10, '#') + repeat(8, '.') + repeat(12, '#'));

    // Nine of ten rows still agree in columns 11 to 18, but GT is 0, so a single gap is enough to
    // grade them '?'. Until the gap stage there is no '.' in the line, which is why the flank and
    // short stages leave it unchanged.
    const std::string grades = repeat(10, '@') + repeat(8, '?') + repeat(12, '@');
    const std::string rejected = repeat(10, '@') + repeat(8, '.') + repeat(12, '@');
    const std::string expected =
        "OPTIONS:\n- IS: 6\n- FS: 8\n- CP: 8\n- BL1: 10\n- BL2: 10\n- GT: 0\n- GC: -\n"
        "- IS_percent: 0.5\n- FS_percent: 0.85\n- GT_percent: 0.0\n\n" +
        section("DETECTED GAPS:", repeat(10, '.') + repeat(8, '-') + repeat(12, '.')) +
        section("STARTING BLOCKS:", grades) + section("REJECT NON-CONSERVED:", grades) +
        section("REJECT FLANKS:", grades) + section("REJECT SHORT 1:", grades) +
        section("REJECT GAPS:", rejected) + section("REJECT SHORT 2:", rejected);
    EXPECT_EQ(log, expected);
}

class StringSink : public OutputSink {
public:
    void write(std::string_view text) override { text_.append(text); }
    std::string text_;
};

TEST(ColsieveMask, LogGoesToOutputSinkOnlyWhenAsked) {
    auto sink = std::make_shared<StringSink>();
    // The redirection lasts as long as this guard, so it has to stay alive across all the calls
    // below.
    auto guard = redirect(sink);
    const auto rows = ten_rows_with_gap_run(11, 19);
    compute_mask(rows);
    EXPECT_EQ(sink->text_, "");
    std::string direct;
    // Each logged call gets its own options, because a call fills in values that the next one
    // would otherwise start from.
    Options a = Options::defaults(), b = Options::defaults();
    compute_mask(rows, a, MaskLog::to_string(direct));
    compute_mask(rows, b, MaskLog::to_output());
    EXPECT_EQ(sink->text_, direct);
    EXPECT_TRUE(sink->text_.starts_with("OPTIONS:\n- IS: 6\n"));
}

// Residues compare exactly: 'A' and 'a' are different characters, "N" and "?" are residues.
TEST(ColsieveMask, GradesCompareCharactersExactly) {
    std::vector<std::string> rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back(std::string(i < 5 ? "A" : "a") + "NC?");
    // With this gap the third column has nine 'C' but grades '?', as GT is 0. The first column
    // splits five to five, short of the IS of 6, while the 'N' and '?' columns agree in all ten
    // rows and grade '@'.
    rows[9][2] = '-';
    Options o = Options::defaults();
    std::string log;
    compute_mask(rows, o, MaskLog::to_string(log));
    EXPECT_NE(log.find(section("DETECTED GAPS:", "..-.")), std::string::npos);
    EXPECT_NE(log.find(section("STARTING BLOCKS:", "?@?@")), std::string::npos);
}

TEST(ColsieveMask, ConservedBetweenThresholds) {
    // 10 rows: 7 'A' (>= IS 6, < FS 8) -> Conserved; 8 'C' -> HighlyConserved; 5 'G' -> NonConserved.
    std::vector<std::string> rows(10, "ACG");
    for (int i = 7; i < 10; ++i)
        rows[i][0] = 'T';
    for (int i = 8; i < 10; ++i)
        rows[i][1] = 'T';
    for (int i = 5; i < 10; ++i)
        rows[i][2] = 'T';
    std::string log;
    compute_mask(rows, MaskLog::to_string(log));
    EXPECT_NE(log.find(section("STARTING BLOCKS:", "$@?")), std::string::npos);
}

TEST(ColsieveMask, ShortestRowDecidesColumnCountAndAllGapColumnsAreNonConserved) {
    std::vector<std::string> rows = {"AC-GTTTT", "AC-GT", "AC-GTAA"};
    // Minimum block lengths of 1 keep the two-column blocks on either side of the all-gap column.
    // That column is a run of one, within the CP of 8, so it falls only at the gap stage.
    Options o(0, 0, 8, 1, 1);
    std::string log;
    EXPECT_EQ(compute_mask(rows, o, MaskLog::to_string(log)), "##.##");
    EXPECT_NE(log.find(section("STARTING BLOCKS:", "@@?@@")), std::string::npos);
    EXPECT_NE(log.find(section("DETECTED GAPS:", "..-..")), std::string::npos);

    // The empty row makes the shortest length zero, so there are no columns and the mask is empty.
    std::vector<std::string> with_empty = {"ACGT", ""};
    EXPECT_EQ(compute_mask(with_empty), "");
}

// A user IS at or below half the rows takes the exact counting path: 3 of 6 'A' is conserved.
TEST(ColsieveMask, LowConservationThresholdCountsExactly) {
    // The first and third columns hold three 'A' each, which reaches IS 3 but not FS 5, so they
    // grade '$'. In the second and fourth the best count is two, which gives '?'.
    std::vector<std::string> rows = {"AAAA", "AAAA", "ACAC", "CGCG", "GTGT", "TTTT"};
    Options o(3, 5, 8, 1, 1);
    std::string log;
    compute_mask(rows, o, MaskLog::to_string(log));
    EXPECT_NE(log.find(section("STARTING BLOCKS:", "$?$?")), std::string::npos);
}

TEST(ColsieveMask, GtPercentAndGapCharacters) {
    // 4 rows, GT = round(4 * 0.25) = 1: a column with one gap is tolerated, two are gappy.
    std::vector<std::string> rows = {"AAAA", "AAA?", "AA*?", "AAAA"};
    Options o(0, 0, 8, 1, 1, std::nullopt, "-?*", 0.5, 0.85, 0.25);
    std::string log;
    EXPECT_EQ(compute_mask(rows, o, MaskLog::to_string(log)), "###.");
    EXPECT_EQ(*o.GT, 1);
    EXPECT_NE(log.find(section("DETECTED GAPS:", "...-")), std::string::npos);
}

TEST(ColsieveTrim, TrimSequenceWalksBothTexts) {
    // Letters and mask are walked together and the shorter one ends the walk: '#' keeps A and G,
    // and the fifth letter has no mask character, so it is dropped.
    EXPECT_EQ(trim_sequence("ACGTA", "#.#."), "AG");
    EXPECT_EQ(trim_sequence("AC", "####"), "AC");
    EXPECT_EQ(trim_sequence("", "##"), "");
    EXPECT_EQ(trim_sequence("ACGT", ""), "");
}

TEST(ColsieveTrim, TrimSequencesIsLazyAndOrdered) {
    std::list<std::string> rows = {"ACGT", "TTGG", "CC"};
    // The result reads from rows while it is iterated, so rows must stay alive until the copy
    // below is done.
    auto trimmed = trim_sequences(rows, "#..#");
    rows.front() = "GGGA";  // not read yet: the view sees the change
    std::vector<std::string> out(trimmed.begin(), trimmed.end());
    EXPECT_EQ(out, (std::vector<std::string>{"GA", "TG", "C"}));
}

}  // namespace
}  // namespace loomset::engines::colsieve
