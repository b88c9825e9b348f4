/*
 * Selects which sites of an alignment to keep and builds the trimmed records, the mask and the
 * figures from that selection. The constructor takes over the rows, which are then left unchanged,
 * and starts with every site kept. trim() replaces the selection from the per-site statistics, and
 * mask(), to_bio_msa() and stats() read whatever selection is current. The statistics are counted
 * on first demand through ensure_counts() and cached, so repeated trims with different modes do
 * not count again what is already there.
 */
#include "engines/parewise/msa.h"

#include <cmath>

#include "engines/parewise/smart_gap.h"
#include "library/util/error.h"

namespace loomset::engines::parewise {

std::vector<std::pair<std::string, TrimmingStats::Value>> TrimmingStats::summary() const {
    return {
        {"alignment_length", alignment_length},
        {"output_length", output_length},
        {"trimmed_length", trimmed_length},
        {"trimmed_percentage", trimmed_percentage},
    };
}

MSA::MSA(Alignment alignment, GapChars gap_chars) : gap_chars_(std::move(gap_chars)) {
    if (alignment.empty()) throw ValueError("An alignment without sequences cannot be trimmed");
    original_length_ = alignment.front().seq.size();
    headers_.reserve(alignment.size());
    rows_.reserve(alignment.size());
    for (auto& record : alignment) {
        if (record.seq.size() != original_length_) {
            throw ValueError("Sequences of an alignment must have the same length: " + record.id + " has " +
                             std::to_string(record.seq.size()) + " sites, " + alignment.front().id + " has " +
                             std::to_string(original_length_));
        }
        // Headers and rows grow in step, so index r names the same record in both; to_bio_msa()
        // relies on it.
        headers_.push_back({std::move(record.id), std::move(record.name), std::move(record.description)});
        rows_.push_back(std::move(record.seq));
    }
    keep_.resize(original_length_);
    for (std::size_t i = 0; i < original_length_; ++i)
        keep_[i] = i;
}

// The views point into rows_ and are made anew for each count rather than stored, so none can
// outlive a move of the object.
std::vector<std::string_view> MSA::row_views() const {
    return {rows_.begin(), rows_.end()};
}

// Fills the caches that are still missing. Gap counts come with either pass, so asking for the
// classes first saves a second pass. If the gappyness is already there and only the classes are
// new, the fresh gap counts are dropped and the cached vector stays untouched, which keeps
// references handed out by site_gappyness() valid.
void MSA::ensure_counts(bool classes) const {
    if (gappyness_ && (!classes || classes_)) return;
    const auto views = row_views();
    std::vector<std::uint32_t> gaps;
    if (classes) {
        auto counts = count_and_classify_sites(views, original_length_, gap_chars_);
        classes_ = std::move(counts.classes);
        gaps = std::move(counts.gaps);
    } else {
        gaps = count_site_gaps(views, original_length_, gap_chars_);
    }
    if (!gappyness_) {
        std::vector<double> g(original_length_);
        // The row count is at least 1 here because the constructor refuses an alignment without
        // sequences.
        for (std::size_t i = 0; i < original_length_; ++i)
            g[i] = rounded_gappyness(gaps[i], rows_.size());
        gappyness_ = std::move(g);
        gap_counts_ = std::move(gaps);
    }
}

const std::vector<double>& MSA::site_gappyness() const {
    ensure_counts(false);
    return *gappyness_;
}

const std::vector<SiteClassificationType>& MSA::site_classification_types() const {
    ensure_counts(true);
    return *classes_;
}

// Cached on its own: ensure_counts() neither fills nor needs the frequencies, so the first call
// costs a separate pass.
const std::vector<SiteFrequencies>& MSA::site_character_frequencies() const {
    if (!frequencies_) frequencies_ = count_site_frequencies(row_views(), original_length_, gap_chars_);
    return *frequencies_;
}

double MSA::smart_gap_threshold() const {
    // Two of the three smart-gap modes also need the classes, and one pass counting both costs
    // much less than a pass for the gaps and then one for the classes.
    ensure_counts(true);
    return threshold_from_gap_counts(gap_counts_, rows_.size());
}

void MSA::trim(TrimmingMode mode, std::optional<double> gap_threshold) {
    using T = SiteClassificationType;
    const bool gaps = is_gap_based(mode);
    // Checked before anything is cleared, so a call that fails here leaves the previous selection
    // in place.
    if (gaps && !gap_threshold) {
        throw ValueError("Trimming mode " + std::string(trimming_mode_name(mode)) + " needs a gap threshold");
    }
    const bool kpi =
        mode == TrimmingMode::kpi || mode == TrimmingMode::kpi_gappy || mode == TrimmingMode::kpi_smart_gap;
    const bool kpic = mode == TrimmingMode::kpic || mode == TrimmingMode::kpic_gappy ||
                      mode == TrimmingMode::kpic_smart_gap;
    // The loop below dereferences both caches without testing them, so they must be filled first,
    // with the classes only for modes that read them.
    ensure_counts(kpi || kpic);
    // The fallback 1.0 is reached only by modes that are not gap-based, and those never read the
    // threshold.
    const double threshold = gap_threshold.value_or(1.0);
    // The kpi combinations drop only sites strictly above the threshold; every other gap
    // mode drops sites at or above it.
    const bool strict = kpi && gaps;

    // Each call decides over all original sites, so trims do not add up: a second one replaces the
    // first.
    trim_.clear();
    keep_.clear();
    for (std::size_t i = 0; i < original_length_; ++i) {
        bool drop = false;
        if (mode == TrimmingMode::c3) {
            // Drops every third site, counted from the first: 0-based sites 2, 5, 8 and so on.
            drop = i % 3 == 2;
        } else {
            if (gaps) {
                const double g = (*gappyness_)[i];
                drop = strict ? g > threshold : g >= threshold;
            }
            // The class test can only add to the gap test: a site is kept when it passes both. kpi
            // keeps one class alone, whereas kpic drops two and keeps the rest.
            if (kpi) drop = drop || (*classes_)[i] != T::parsimony_informative;
            if (kpic) drop = drop || (*classes_)[i] == T::singleton || (*classes_)[i] == T::other;
        }
        (drop ? trim_ : keep_).push_back(i);
    }
}

// Before the first trim() the list of trimmed sites is empty and the mask is all '#'.
std::string MSA::mask() const {
    std::string out(original_length_, '#');
    for (std::size_t i : trim_)
        out[i] = '.';
    return out;
}

// Copies the kept characters and leaves the stored rows whole, so trim() can be called again
// afterwards. If no site is kept, the records remain, with empty sequences.
Alignment MSA::to_bio_msa() const {
    Alignment out;
    out.reserve(rows_.size());
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        std::string seq;
        seq.reserve(keep_.size());
        for (std::size_t i : keep_)
            seq.push_back(rows_[r][i]);
        out.push_back({headers_[r].id, headers_[r].name, headers_[r].description, std::move(seq)});
    }
    return out;
}

TrimmingStats MSA::stats() const {
    TrimmingStats s;
    s.alignment_length = original_length_;
    s.output_length = keep_.size();
    s.trimmed_length = original_length_ - keep_.size();
    // An alignment of length 0 keeps the percentage at 0.0 instead of dividing by zero.
    if (original_length_ > 0) {
        // (trimmed / original) * 100 in that order, then rounded to 3 decimals (ties to even).
        const double percent =
            static_cast<double>(s.trimmed_length) / static_cast<double>(original_length_) * 100.0;
        // One trimmed site out of three gives 33.3333..., scaled to 33333.3, rounded to 33333 and
        // returned as 33.333.
        s.trimmed_percentage = std::nearbyint(percent * 1000.0) / 1000.0;
    }
    return s;
}

MSA create_msa(Alignment alignment, GapChars gap_chars) {
    return MSA(std::move(alignment), std::move(gap_chars));
}

}  // namespace loomset::engines::parewise
