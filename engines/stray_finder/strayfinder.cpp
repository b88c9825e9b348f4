/*
 * Runs the whole outlier analysis of one alignment and decides which sequences to keep. Column
 * statistics choose the columns, a comparison table holds the sequences reduced to them, and a
 * sampler deals out groups of sequences trial by trial. Each group is scored on its own, and its
 * outlier calls are added to a tally with one entry per input sequence. After the last trial the
 * tally becomes a fraction per sequence, which the stringency rule turns into a verdict. The row
 * index of the input is the common key of the table, the sampler and the tally.
 */
#include "engines/stray_finder/strayfinder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "engines/stray_finder/character_table.h"
#include "engines/stray_finder/mismatch_counts.h"
#include "engines/stray_finder/progress_log.h"
#include "engines/stray_finder/sample_scores.h"
#include "engines/stray_finder/sampling.h"
#include "library/util/error.h"

namespace loomset::engines::stray_finder {

namespace {

using Clock = std::chrono::steady_clock;

// Seconds per pair and column behind the warning about a long all-against-all run.
constexpr double kSecondsPerPairColumn = 3.14e-08;
// At the rate above this is reached at about 5.7e10 pair-columns: with 1000 columns, from roughly
// 7570 sequences on.
constexpr double kWarnSeconds = 1800.0;

// Rows between two "Sequences analyzed" lines, by the depth of the marker (0: none).
std::size_t row_report_step(std::size_t depth) {
    if (depth < 1000) return 25;
    if (depth < 10000) return 250;
    if (depth < 100000) return 2500;
    // Zero switches the row reports off, so users of the step must test for it before taking a
    // remainder.
    return 0;
}

void check_parameters(const StrayfinderParameters& p) {
    if (std::isnan(p.gap_percent_cut)) throw ValueError("gap_percent_cut must be a number.");
    // An infinite coefficient times a quartile spread of 0 would be NaN, and no median compares
    // above NaN. Negative coefficients are accepted.
    if (!std::isfinite(p.IQR_coefficient)) throw ValueError("IQR_coefficient must be a finite number.");
    if (p.trials < 1) throw ValueError("trials must be at least 1.");
    if (p.stringency < 1 || p.stringency > 3) throw ValueError("stringency must be 1, 2 or 3.");
}

// `columns` holds indices into `entropy`, which still covers the full alignment. An empty list
// gives 0.
double max_of(const std::vector<double>& entropy, const std::vector<std::size_t>& columns) {
    double best = 0.0;
    for (std::size_t c : columns)
        best = std::max(best, entropy[c]);
    return best;
}

void warn_about_size(ProgressLog& log) {
    log.line("");
    log.line("***WARNING: An input alignment of this size may take a considerable amount of time");
    log.line("   if all pairwise sequence comparisons are performed.");
    log.line("   A sampling-based approach may be considered.");
    log.line("   For a sampling-based approach, take advantage of the -n, -t, and -s flags.");
    log.line("");
}

}  // namespace

// Level 1 drops a sequence only if it was an outlier in every one of its tests, level 2 if in more
// than half, level 3 if in at least one. An outlier in 2 of 4 tests has fraction 0.5 and is kept
// at levels 1 and 2 but dropped at 3. The exact comparisons hold because n/n and 0/n divide
// without rounding. After a single test the fraction is 0 or 1, and all levels agree.
bool retained_by_stringency(double fraction_positive, int stringency) {
    switch (stringency) {
        case 1:
            return fraction_positive != 1.0;
        case 2:
            return fraction_positive <= 0.5;
        case 3:
            return fraction_positive == 0.0;
        default:
            throw ValueError("stringency must be 1, 2 or 3.");
    }
}

// The seed is read from the member, as the argument has been moved from by then; parameters_ must
// therefore stay declared before seed_.
Strayfinder::Strayfinder(StrayfinderParameters parameters)
    : parameters_(std::move(parameters)), seed_(parameters_.random_seed.value_or(0)) {
    check_parameters(parameters_);
    // Tests for presence, not value, so an explicit seed of 0 is kept.
    if (!parameters_.random_seed) seed_ = draw_random_seed();
}

std::vector<std::string> Strayfinder::outliers() const {
    std::vector<std::string> names;
    // The tally follows the input rows, so the names come out in input order, and two flagged rows
    // with the same name are both listed.
    for (const TallyEntry& entry : tally_) {
        if (!entry.Selected_for_retention) names.push_back(entry.Accession);
    }
    return names;
}

std::vector<std::pair<std::string, bool>> Strayfinder::operator()() {
    const Clock::time_point start = Clock::now();
    const StrayfinderParameters& p = parameters_;
    const InputSequence& input = p.input;
    ProgressLog log(p.log);
    write_banner(log, kVersion);

    log.line("Generating sequence dataframe.");
    const std::size_t length = alignment_length(input);
    const std::size_t depth = input.records.size();
    // A sample size of 0 stands for the full depth. When the two are equal, every trial would
    // compare the same set and reach the same calls, so one trial is enough.
    const std::size_t subsample = p.subsample_size == 0 ? depth : p.subsample_size;
    const std::size_t trials = subsample == depth ? 1 : p.trials;
    // Affects only the size warning and the sample progress lines, not the scoring.
    const bool all_at_once = subsample >= depth;

    log.line("Analyzing '" + input.name + "'.");
    log.line("Flags are --IQR_coefficient: " + format_real(p.IQR_coefficient) + ", -subsample_size: " +
             std::to_string(subsample) + ", --gap_percent_cut: " + format_real(p.gap_percent_cut));
    if (trials > 1) {
        log.line("          --stringency: " + std::to_string(p.stringency) +
                 ", --trials: " + std::to_string(trials) + ", --random_seed: " + std::to_string(seed_));
    }
    log.line("Input alignment length is: " + std::to_string(length) + " characters.");
    log.line("Input alignment depth is: " + std::to_string(depth) + " sequences.");

    log.line("Calculating Shannon entropy values and gap metrics across all input sequences.");
    const ColumnStatistics stats = column_statistics(input, length);
    const std::vector<std::size_t> columns = kept_columns(stats, p.gap_percent_cut);
    // Past this check at least one column exists, so the maximum taken below has an element to
    // dereference.
    if (columns.empty()) {
        log.line("All columns were removed as gaps.");
        log.line("Choose a larger value for --gap_percent_cut to continue.");
        throw AllColumnsRemovedAsGaps();
    }
    const double max_before = *std::max_element(stats.entropy.begin(), stats.entropy.end());
    // Kept for reporting: score_sample gets mismatch counts and the coefficient, so the entropy
    // maximum has no part in the calls.
    max_entropy_ = max_of(stats.entropy, columns);
    columns_analyzed_ = columns.size();
    log.line("Maximum Shannon entropy alignment score before gap % considered: " +
             format_rounded(max_before, 2));
    log.line("Maximum Shannon entropy alignment score after gap % considered: " +
             format_rounded(max_entropy_, 2));

    log.line("Removing gapped positions from analysis set.");
    const ComparisonTable table(input, columns);
    // Mismatch counts are handled as 32-bit numbers when scored, so the row length has to fit in
    // one.
    if (table.stride() > std::numeric_limits<std::uint32_t>::max()) {
        throw ValueError("Marker '" + input.name + "' is too long to compare.");
    }
    log.line("Elapsed time: ~ " + format_seconds(Clock::now() - start) + " seconds.");
    log.line("Alignment positions analyzed after " + format_real(p.gap_percent_cut) +
             "% gap cutoff: " + std::to_string(columns.size()));
    log.line("Preparing sequences for comparison.");
    const double d = static_cast<double>(depth);
    // The product is formed in double because depth squared times columns could overflow an
    // integer. Sampled runs skip the warning, as they do not compare every pair.
    if (all_at_once && d * d * static_cast<double>(columns.size()) * kSecondsPerPairColumn > kWarnSeconds) {
        warn_about_size(log);
    }

    log.line("Beginning sequence trials.");
    // Starts from zero on each run, so calling the operator again does not add to earlier counts.
    tally_.assign(depth, {});
    for (std::size_t r = 0; r < depth; ++r)
        tally_[r].Accession = input.records[r].name;
    TrialSampler sampler(depth, subsample, seed_);
    const std::size_t report_step = row_report_step(depth);
    const auto report_rows = [&](std::size_t rows) {
        // The zero test comes first and guards the remainder against division by zero.
        if (report_step != 0 && rows % report_step == 0) {
            log.progress("Sequences analyzed: " + std::to_string(rows));
        }
    };
    std::vector<const std::uint8_t*> rows;
    const Clock::time_point trials_start = Clock::now();
    for (std::size_t trial = 0; trial < trials; ++trial) {
        if (trials > 1) log.line("Trial: " + std::to_string(trial + 1) + " of " + std::to_string(trials));
        // Has to precede the trial's first next_sample(), which throws otherwise. The samples of a
        // trial together cover each sequence once: depth 10 with sample size 4 gives samples of 4,
        // 4 and 2.
        sampler.begin_trial();
        for (std::size_t s = 0; s < sampler.samples_per_trial(); ++s) {
            if (!all_at_once && (s + 1) % 50 == 0) {
                log.progress("Sample: " + std::to_string(s + 1) + " of " +
                             std::to_string(sampler.samples_per_trial()) +
                             " | Trial: " + std::to_string(trial + 1));
            }
            const std::vector<std::size_t> sample = sampler.next_sample();
            // Rows are pushed in sample order, so position k means the same sequence in `rows`, in
            // `scores` and in `sample`. The pointers refer into `table`, which must outlive the
            // loop.
            rows.clear();
            for (std::size_t index : sample)
                rows.push_back(table.row(index));
            const SampleScores scores =
                score_sample(count_mismatches(rows, table.stride(), report_rows), p.IQR_coefficient);
            for (std::size_t k = 0; k < sample.size(); ++k) {
                // sample[k] leads from the position in the sample back to the input row.
                TallyEntry& entry = tally_[sample[k]];
                ++entry.Total_trials;
                if (scores.outlier[k]) ++entry.Outlier_instances;
            }
        }
        const Clock::duration elapsed = Clock::now() - trials_start;
        log.line("Elapsed time: ~ " + format_seconds(elapsed) + " seconds.");
        // Scales the mean time per finished trial: 20 s after 2 of 10 trials gives an estimate of
        // 100 s.
        log.line("Estimated total time for analysis: ~ " +
                 format_seconds(elapsed / static_cast<long>(trial + 1) * static_cast<long>(trials)) +
                 " seconds.");
    }

    std::vector<std::pair<std::string, bool>> verdicts;
    verdicts.reserve(depth);
    for (TallyEntry& entry : tally_) {
        // An untested sequence gets 0 and is retained at every level; 0/0 would be NaN, which
        // fails the tests of levels 2 and 3.
        entry.Fraction_positive = entry.Total_trials == 0 ? 0.0
                                                          : static_cast<double>(entry.Outlier_instances) /
                                                                static_cast<double>(entry.Total_trials);
        entry.Selected_for_retention = retained_by_stringency(entry.Fraction_positive, p.stringency);
        verdicts.emplace_back(entry.Accession, entry.Selected_for_retention);
    }
    log.line("Analysis complete.");
    log.line("Total time for analysis: ~ " + format_seconds(Clock::now() - start) + " seconds.");
    return verdicts;
}

}  // namespace loomset::engines::stray_finder
