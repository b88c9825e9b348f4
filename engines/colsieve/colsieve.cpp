/*
 * Grades each alignment column by its gap count and its most frequent residue, then passes the
 * grades as blocks through a fixed chain of rejection stages to get a mask. Options must be
 * updated from the row count before grading, because the thresholds are read there. The
 * gappy-column prefix made while grading is used again by the later gap stage. Logging only
 * observes the stages and does not affect the mask.
 */
#include "engines/colsieve/colsieve.h"

#include <algorithm>

#include "engines/colsieve/blocks.h"
#include "engines/colsieve/column_counts.h"
#include "library/util/output.h"

namespace loomset::engines::colsieve {

namespace {

struct Grades {
    std::string letters;                    // one grade letter per column
    std::string gap_log;                    // "-" gappy, "." other
    std::vector<std::size_t> gappy_prefix;  // gappy columns before column i
};

Grades grade_columns(std::span<const std::string_view> rows, std::size_t columns, const Options& options) {
    const long long n = static_cast<long long>(rows.size());
    // Dereferenced without a check, so all three must hold values by now.
    const long long is = *options.IS, fs = *options.FS, gt = *options.GT;
    // The fast kernel decides "count >= IS" exactly only when IS is above half the rows,
    // which the derived IS always is; other settings take the exact count.
    const ColumnCounts counts =
        2 * is > n ? count_columns_candidate(rows, columns, options.GC, static_cast<std::uint64_t>(is),
                                             static_cast<std::uint64_t>(std::max(gt, 0LL)))
                   : count_columns_exact(rows, columns, options.GC);
    Grades g;
    g.letters.resize(columns);
    g.gap_log.resize(columns);
    g.gappy_prefix.resize(columns + 1);
    for (std::size_t i = 0; i < columns; ++i) {
        const long long gaps = counts.gaps[i];
        const long long top = counts.top[i];
        const bool gappy = gaps > gt;
        ConservationDegree grade;
        // The candidate kernel may report too low a top count, but only for columns that are too
        // gappy or cannot reach IS, and both end up here anyway. The gaps == n test still matters
        // when GT is at least n and IS is not positive. With n 10, IS 6, FS 9 and GT 0, a top of 7
        // without gaps is Conserved, while 9 with one gap is NonConserved.
        if (gaps == n || gappy || top < is) {  // gaps == n: no residue left
            grade = ConservationDegree::NonConserved;
        } else if (top < fs) {
            grade = ConservationDegree::Conserved;
        } else {
            grade = ConservationDegree::HighlyConserved;
        }
        g.letters[i] = letter(grade);
        g.gap_log[i] = letter(gappy ? GapCharacters::Gap : GapCharacters::Any);
        g.gappy_prefix[i + 1] = g.gappy_prefix[i] + (gappy ? 1 : 0);
    }
    return g;
}

void log_section(std::string& out, std::string_view title, std::string_view line) {
    out.append(title).append("\n").append(line).append("\n\n");
}

}  // namespace

void MaskLog::write(std::string_view text) const {
    if (target_) {
        target_->append(text);
    } else if (to_output_) {
        write_output(text);
    }
}

std::string compute_mask(std::span<const std::string_view> sequences, Options& options, const MaskLog& log) {
    options.update_from_sequence_count(sequences.size());
    std::size_t columns = 0;
    if (!sequences.empty()) {
        // The counting code indexes every row up to this width without a bounds check, so it must
        // not exceed the shortest row. Without sequences the width stays 0 and the mask is empty.
        columns = std::ranges::min(sequences, {}, &std::string_view::size).size();
    }
    const Grades grades = grade_columns(sequences, columns, options);

    std::string text;
    if (log.enabled()) {
        text = "OPTIONS:\n";
        for (const auto& [name, value] : options.as_dict()) {
            text.append("- ").append(name).append(": ").append(option_value_text(value)).append("\n");
        }
        text.append("\n");
        log_section(text, "DETECTED GAPS:", grades.gap_log);
    }
    auto stage = [&](std::string_view title, const BlockList& blocks) {
        if (log.enabled()) log_section(text, title, letters_from_blocks(blocks));
    };

    BlockList blocks = blocks_from_letters(grades.letters);
    stage("STARTING BLOCKS:", blocks);
    blocks = reject_nonconserved(std::move(blocks), options.CP);
    stage("REJECT NON-CONSERVED:", blocks);
    blocks = reject_flanks(std::move(blocks));
    stage("REJECT FLANKS:", blocks);
    blocks = reject_short(blocks, options.BL1);
    stage("REJECT SHORT 1:", blocks);
    blocks = reject_gaps(std::move(blocks), grades.gappy_prefix);
    stage("REJECT GAPS:", blocks);
    // Needed again because reject_gaps can split a run that passed the first check: 12 columns
    // that lose a 2-column block in the middle leave 5 and 5, and both go when BL2 is 10.
    blocks = reject_short(blocks, options.BL2);
    stage("REJECT SHORT 2:", blocks);

    // The log goes out in one write after the last stage, so an exception earlier leaves the
    // target untouched.
    if (log.enabled()) log.write(text);
    return mask_from_blocks(blocks);
}

// The options are a local copy, so values derived from one alignment's row count do not carry over
// to the next call.
std::string compute_mask(std::span<const std::string_view> sequences, const MaskLog& log) {
    Options options = Options::defaults();
    return compute_mask(sequences, options, log);
}

std::string trim_sequence(std::string_view sequence, std::string_view mask) {
    const std::size_t n = std::min(sequence.size(), mask.size());
    std::string out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (mask[i] != letter(PositionVerdict::Rejected)) out.push_back(sequence[i]);
    }
    return out;
}

}  // namespace loomset::engines::colsieve
