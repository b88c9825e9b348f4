// The outlier detection as a whole: verdicts on small alignments, failures, trials and sampling.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engines/stray_finder/character_table.h"
#include "engines/stray_finder/mismatch_counts.h"
#include "engines/stray_finder/sample_scores.h"
#include "engines/stray_finder/sampling.h"
#include "engines/stray_finder/strayfinder.h"
#include "library/util/output.h"

namespace loomset::engines::stray_finder {
namespace {

class NullSink : public OutputSink {
public:
    void write(std::string_view) override {}
};

// Records are named by their zero-based position, so an expected name such as "s4" is also the
// index of the sequence.
InputSequence make_input(const std::vector<std::string>& sequences, std::string name = "marker") {
    InputSequence input{std::move(name), {}};
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        input.records.push_back({"s" + std::to_string(i), sequences[i]});
    }
    return input;
}

// Names of the rejected records, all sequences compared at once.
std::vector<std::string> outliers_of(const std::vector<std::string>& sequences, double gap_cut = 2.0,
                                     double coefficient = 1.0) {
    // The guard has to stay in a named variable until the function returns, or the run would write
    // to the normal output.
    auto quiet = redirect(std::make_shared<NullSink>());
    Strayfinder finder(
        {.input = make_input(sequences), .gap_percent_cut = gap_cut, .IQR_coefficient = coefficient});
    finder();
    return finder.outliers();
}

using Names = std::vector<std::string>;

TEST(Strayfinder, VerdictsOnSmallAlignments) {
    struct Case {
        const char* what;
        std::vector<std::string> sequences;
        double gap_cut;
        Names expected;
    };
    // Distances count mismatches in units of the largest column entropy. In the last case the six
    // equal sequences have median 0 and the two others 4. The lower quartile is 0, the upper one
    // lies a quarter of the way from 0 to 4, which is 1, and the cut-off is 1 + 1 * 1 = 2. Both
    // medians of 4 exceed it. For one sequence or identical ones, median and cut-off are both 0,
    // and equality does not reject.
    const std::vector<Case> cases = {
        {"one sequence", {"ACGTAC"}, 2.0, {}},
        {"all identical", {"ACGTAC", "ACGTAC", "ACGTAC", "ACGTAC", "ACGTAC", "ACGTAC"}, 2.0, {}},
        {"four identical and one differing in one column",
         {"ACGTAC", "ACGTAC", "ACGTAC", "ACGTAC", "ACGTAA"},
         2.0,
         {"s4"}},
        {"case is ignored", {"ACGTAC", "acgtac", "AcGtAc", "aCgTaC", "ACGTAA"}, 2.0, {"s4"}},
        {"only case differs", {"ACGT", "acgt", "Acgt", "aCGT"}, 2.0, {}},
        {"an all-gap column stays with the cut of 100",
         {"AC-TAC", "AC-TAC", "AC-TAC", "AC-TAC", "AC-TAA"},
         100.0,
         {"s4"}},
        {"outliers in input order",
         {"AAAAAA", "CCCCAA", "AAAAAA", "AAAAAA", "GGGGAA", "AAAAAA", "AAAAAA", "AAAAAA"},
         2.0,
         {"s1", "s4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(outliers_of(c.sequences, c.gap_cut), c.expected);
    }
}

TEST(Strayfinder, LoneDifferenceIsRejectedWhateverTheCoefficient) {
    // The four identical sequences have median distance 0, so both quartiles and the cut-off are 0.
    for (double coefficient : {0.0, 1.0, 20.0, 1e9}) {
        // The coefficient multiplies a range of 0, so even 1e9 cannot lift the cut-off above the
        // positive median of s4.
        EXPECT_EQ(outliers_of({"ACGTAC", "ACGTAC", "ACGTAC", "ACGTAC", "ACGTAA"}, 2.0, coefficient),
                  Names{"s4"})
            << coefficient;
    }
}

TEST(Strayfinder, ReturnsEveryRecordWithItsVerdictInInputOrder) {
    auto quiet = redirect(std::make_shared<NullSink>());
    Strayfinder finder({.input = make_input({"ACGTAC", "ACGTAC", "ACGTAA", "ACGTAC", "ACGTAC"})});
    const auto verdicts = finder();
    // The flag means retained, so the outlier is the one marked false.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"s0", true}, {"s1", true}, {"s2", false}, {"s3", true}, {"s4", true}};
    EXPECT_EQ(verdicts, expected);
    // Fatal on a wrong size, because the next line indexes the tally.
    ASSERT_EQ(finder.tally().size(), 5u);
    const TallyEntry& rejected = finder.tally()[2];
    EXPECT_EQ(rejected.Accession, "s2");
    EXPECT_EQ(rejected.Total_trials, 1u);
    EXPECT_EQ(rejected.Outlier_instances, 1u);
    EXPECT_EQ(rejected.Fraction_positive, 1.0);
    EXPECT_FALSE(rejected.Selected_for_retention);
}

TEST(Strayfinder, GapCutKeepsAFractionEqualToIt) {
    auto quiet = redirect(std::make_shared<NullSink>());
    // One gap among 50 is exactly 2 %; among 49 it is more.
    for (std::size_t depth : {50u, 49u}) {
        // 1.0 / 50.0 and 2.0 / 100.0 round to the same double, so equality is exact here. One in
        // 49 is about 2.04 %, which costs the second column.
        std::vector<std::string> sequences(depth, "ACGT");
        sequences[0][1] = '-';
        Strayfinder finder({.input = make_input(sequences)});
        finder();
        EXPECT_EQ(finder.columns_analyzed(), depth == 50 ? 4u : 3u) << depth;
    }
    // The third column is a gap in every row: 100 % is above a cut of 2 but not above a cut of
    // 100.
    std::vector<std::string> with_gap_column(5, "AC-TAC");
    Strayfinder cut_at_2({.input = make_input(with_gap_column), .gap_percent_cut = 2.0});
    cut_at_2();
    EXPECT_EQ(cut_at_2.columns_analyzed(), 5u);
    Strayfinder cut_at_100({.input = make_input(with_gap_column), .gap_percent_cut = 100.0});
    cut_at_100();
    EXPECT_EQ(cut_at_100.columns_analyzed(), 6u);
    EXPECT_EQ(cut_at_100.max_entropy(), 0.0);  // a column of gaps only has entropy 0
}

TEST(Strayfinder, FailsWhenNoColumnRemains) {
    // In the first input each column has one gap in three rows, far above the default cut of 2.
    // The second has sequences of length 0 and so no columns to begin with, and it must end in the
    // same failure.
    for (const auto& sequences :
         {std::vector<std::string>{"A-", "-C", "AC"}, std::vector<std::string>{"", ""}}) {
        auto capture = std::make_shared<std::string>();
        struct Sink : OutputSink {
            std::shared_ptr<std::string> text;
            void write(std::string_view t) override { text->append(t); }
        };
        auto sink = std::make_shared<Sink>();
        sink->text = capture;
        auto guard = redirect(sink);
        // Built outside the try block, so the constructor has to accept this input and only the
        // run may fail.
        Strayfinder finder({.input = make_input(sequences)});
        try {
            finder();
            FAIL() << "no failure";
        } catch (const AllColumnsRemovedAsGaps& e) {
            EXPECT_STREQ(e.what(),
                         "All columns were removed as gaps. Choose a larger value for --gap_percent_cut to "
                         "continue.");
            EXPECT_STREQ(e.kind(), "AllColumnsRemovedAsGaps");
            EXPECT_STREQ(error_kind(e), "AllColumnsRemovedAsGaps");
        }
        // The written output breaks the message into two lines, while the exception carries it as
        // one.
        EXPECT_NE(capture->find("All columns were removed as gaps.\n"
                                "Choose a larger value for --gap_percent_cut to continue.\n"),
                  std::string::npos);
    }
}

TEST(Strayfinder, RefusesInputItCannotCompare) {
    auto quiet = redirect(std::make_shared<NullSink>());
    // Only the middle record is short, so the message has to name that record as well as the
    // marker.
    InputSequence unequal{"COI", {{"alpha", "ACGT"}, {"beta", "ACG"}, {"gamma", "ACGT"}}};
    try {
        // Construction and run share one expression, so the refusal may come from either.
        Strayfinder({.input = unequal})();
        FAIL() << "no failure";
    } catch (const ValueError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("'COI'"), std::string::npos) << message;
        EXPECT_NE(message.find("'beta'"), std::string::npos) << message;
    }
    try {
        Strayfinder({.input = InputSequence{"16S", {}}})();
        FAIL() << "no failure";
    } catch (const ValueError& e) {
        EXPECT_NE(std::string(e.what()).find("'16S'"), std::string::npos) << e.what();
    }
}

TEST(Strayfinder, RefusesParametersOutOfRange) {
    const auto input = make_input({"ACGT"});
    // Stringency is tried just outside its range of 1 to 3. A NaN needs refusing explicitly
    // because comparisons with it are false: a NaN cut-off would reject no sequence, and a NaN gap
    // cut would remove no column.
    const std::vector<StrayfinderParameters> bad = {
        {.input = input, .stringency = 0},
        {.input = input, .stringency = 4},
        {.input = input, .trials = 0},
        {.input = input, .IQR_coefficient = std::numeric_limits<double>::quiet_NaN()},
        {.input = input, .IQR_coefficient = std::numeric_limits<double>::infinity()},
        {.input = input, .gap_percent_cut = std::numeric_limits<double>::quiet_NaN()},
    };
    // Nothing is run here; the constructor itself must throw.
    for (const auto& parameters : bad)
        EXPECT_THROW(Strayfinder{parameters}, ValueError);
}

TEST(Strayfinder, StringencyDecidesOnTheShareOfOutlierCalls) {
    struct Case {
        double fraction;
        bool all, majority, any;  // retained under stringency 1, 2, 3
    };
    // One half is the borderline: stringency 2 rejects only above it, stringency 3 rejects any
    // share above 0, and stringency 1 rejects only a full 1.0. The fractions are exact in binary,
    // so no rounding blurs the borders.
    const std::vector<Case> cases = {
        {0.0, true, true, true},    {0.25, true, true, false},  {0.5, true, true, false},
        {0.75, true, false, false}, {1.0, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(retained_by_stringency(c.fraction, 1), c.all) << c.fraction;
        EXPECT_EQ(retained_by_stringency(c.fraction, 2), c.majority) << c.fraction;
        EXPECT_EQ(retained_by_stringency(c.fraction, 3), c.any) << c.fraction;
    }
}

// Six sequences alike and two others alike: a sample that holds one of the two calls it an
// outlier, one that holds both does not.
std::vector<std::string> two_groups() {
    // In samples of four, a lone C sequence has median distance 6 against 0, 0, 0. The upper
    // quartile is 1.5, the cut-off 3, and it is rejected. With two of each kind every median is (0
    // + 6) / 2 = 3, the cut-off is also 3, and none is rejected.
    return {"AAAAAA", "AAAAAA", "CCCCCC", "AAAAAA", "AAAAAA", "CCCCCC", "AAAAAA", "AAAAAA"};
}

// Gap cut and coefficient are left at their defaults, which callers that recompute the tally have
// to match.
std::vector<TallyEntry> run_sampled(const std::vector<std::string>& sequences, std::uint32_t seed,
                                    int stringency, std::size_t subsample = 4, std::size_t trials = 2) {
    auto quiet = redirect(std::make_shared<NullSink>());
    Strayfinder finder({.input = make_input(sequences),
                        .subsample_size = subsample,
                        .trials = trials,
                        .stringency = stringency,
                        .random_seed = seed});
    finder();
    return finder.tally();
}

TEST(Strayfinder, HalfTheCallsKeepsUnderStringency2) {
    // Look for a seed whose two trials call some sequence an outlier exactly once.
    for (std::uint32_t seed = 0; seed <= 1000; ++seed) {
        const auto tally = run_sampled(two_groups(), seed, 2);
        for (std::size_t r = 0; r < tally.size(); ++r) {
            // A half arises when the two C sequences share a sample in one trial and are apart in
            // the other.
            if (tally[r].Fraction_positive != 0.5) continue;
            EXPECT_EQ(tally[r].Total_trials, 2u);
            EXPECT_EQ(tally[r].Outlier_instances, 1u);
            EXPECT_TRUE(tally[r].Selected_for_retention);
            // The same seed draws the same samples, so the calls are unchanged and only the
            // stringency can alter the verdict.
            EXPECT_TRUE(run_sampled(two_groups(), seed, 1)[r].Selected_for_retention);
            EXPECT_FALSE(run_sampled(two_groups(), seed, 3)[r].Selected_for_retention);
            return;
        }
    }
    // Reached only when the whole search finds nothing, so the test cannot pass without having
    // checked a case.
    FAIL() << "no seed gives a fraction of 0.5";
}

// The generator is passed by reference and advances, so successive calls give different
// alignments. Taking remainders of its raw output keeps the data the same across standard
// libraries, whose distributions may differ.
std::vector<std::string> random_alignment(std::mt19937& random, std::size_t depth, std::size_t length) {
    std::string ancestor;
    for (std::size_t c = 0; c < length; ++c)
        ancestor.push_back("ACGT"[random() % 4]);
    std::vector<std::string> sequences;
    for (std::size_t r = 0; r < depth; ++r) {
        std::string s = ancestor;
        // Rows 3, 10, 17 and so on are the strays, with half of their positions redrawn instead of
        // a tenth.
        const unsigned percent = r % 7 == 3 ? 50 : 10;
        for (char& c : s) {
            // A redrawn character may equal the old one, so the real difference is somewhat
            // smaller. One draw in five is a gap.
            if (random() % 100 < percent) c = "ACGT-"[random() % 5];
        }
        sequences.push_back(s);
    }
    return sequences;
}

TEST(Strayfinder, SampledTrialsTallyEverySampleAndRepeatWithTheSeed) {
    std::mt19937 random(5);
    // None of the depths divides evenly: the last samples hold 3 of 5, 5 of 7 and 1 of 3
    // sequences.
    for (const auto& [depth, subsample, trials] :
         std::vector<std::tuple<std::size_t, std::size_t, std::size_t>>{{23, 5, 3}, {40, 7, 4}, {10, 3, 1}}) {
        SCOPED_TRACE(std::to_string(depth) + "/" + std::to_string(subsample) + "/" + std::to_string(trials));
        const auto sequences = random_alignment(random, depth, 60);
        const auto tally = run_sampled(sequences, 321, 2, subsample, trials);
        EXPECT_EQ(run_sampled(sequences, 321, 2, subsample, trials), tally);

        // The same samples, replayed and scored one by one, give the same counts.
        const InputSequence input = make_input(sequences);
        const auto stats = column_statistics(input, alignment_length(input));
        // The cut of 2.0 here and the coefficient of 1.0 below repeat the defaults used by
        // run_sampled. At these depths a single gap already exceeds 2 % (1 in 40 is 2.5 %), so the
        // table holds only columns without gaps.
        const ComparisonTable table(input, kept_columns(stats, 2.0));
        std::vector<std::size_t> tested(depth, 0), called(depth, 0);
        // Must have the same seed as the runs above, or the replay would draw other samples.
        TrialSampler sampler(depth, subsample, 321);
        for (std::size_t t = 0; t < trials; ++t) {
            sampler.begin_trial();
            for (std::size_t s = 0; s < sampler.samples_per_trial(); ++s) {
                const auto sample = sampler.next_sample();
                // Raw pointers obtained from the table, which stays in scope for the whole replay.
                std::vector<const std::uint8_t*> rows;
                for (std::size_t index : sample)
                    rows.push_back(table.row(index));
                const auto scores = score_sample(count_mismatches(rows, table.stride()), 1.0);
                // Scores are indexed by place in the sample, and sample[k] leads back to the input
                // position where the counts are kept.
                for (std::size_t k = 0; k < sample.size(); ++k) {
                    ++tested[sample[k]];
                    called[sample[k]] += scores.outlier[k];
                }
            }
        }
        for (std::size_t r = 0; r < depth; ++r) {
            EXPECT_EQ(tally[r].Total_trials, trials);
            EXPECT_EQ(tally[r].Total_trials, tested[r]);
            EXPECT_EQ(tally[r].Outlier_instances, called[r]);
            EXPECT_EQ(tally[r].Fraction_positive,
                      static_cast<double>(called[r]) / static_cast<double>(trials));
            // Stringency 2 in whole numbers: with 3 trials one call keeps the sequence and two
            // reject it; with 4 trials two calls still keep it.
            EXPECT_EQ(tally[r].Selected_for_retention, 2 * called[r] <= trials);
        }
    }
}

TEST(Strayfinder, OneTrialWhenTheSampleIsEverything) {
    std::mt19937 random(9);
    const auto sequences = random_alignment(random, 12, 30);
    // A size of 0 stands for the full depth, here 12. In both cases the five requested trials
    // shrink to one, since each would compare the same set.
    for (std::size_t subsample : {0u, 12u}) {
        for (const TallyEntry& entry : run_sampled(sequences, 4, 2, subsample, 5)) {
            EXPECT_EQ(entry.Total_trials, 1u) << subsample;
        }
    }
}

TEST(Strayfinder, DrawsASeedWhenNoneIsGiven) {
    const auto input = make_input({"ACGT"});
    // The seed is readable before any run, so it is settled during construction.
    EXPECT_EQ(Strayfinder({.input = input, .random_seed = 977}).random_seed(), 977u);
    // A drawn seed differs from run to run, so only its upper bound can be checked.
    for (int i = 0; i < 20; ++i)
        EXPECT_LE(Strayfinder({.input = input}).random_seed(), 1000u);
}

}  // namespace
}  // namespace loomset::engines::stray_finder
