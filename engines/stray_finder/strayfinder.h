#pragma once
// Strayfinder: flags, within one aligned marker, the sequences that are unusually unlike the rest.
// Each pair of sequences is scored over the alignment columns, a match earning the column's
// Shannon entropy H and a mismatch H - Hmax; a sequence whose median distance to the others lies
// above q75 + coefficient * IQR of all medians is called an outlier. With sampling, several
// trials of random samples vote, and the stringency decides how many calls reject a sequence.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engines/stray_finder/errors.h"
#include "engines/stray_finder/input_sequence.h"

namespace loomset::engines::stray_finder {

struct StrayfinderParameters {
    InputSequence input{};           // the alignment to analyse
    double gap_percent_cut = 2.0;    // columns with more gaps than this percentage are left out
    double IQR_coefficient = 1.0;    // multiplier of the interquartile range in the cut-off
    std::size_t subsample_size = 0;  // sequences compared at a time; 0 means all
    std::size_t trials = 1;          // sampling rounds; 1 whenever all are compared at once
    int stringency =
        2;  // 1: rejected when always called, 2: when called more than half the time, 3: when ever
    std::optional<std::uint32_t> random_seed{};  // absent: drawn from 0 to 1000
    bool write_none = false;                     // this component writes no files either way
    std::string* log = nullptr;                  // set: the log is appended here rather than printed
};

// One entry per input record, in input order.
struct TallyEntry {
    std::string Accession;
    std::size_t Total_trials = 0;
    std::size_t Outlier_instances = 0;
    double Fraction_positive = 0.0;
    bool Selected_for_retention = true;

    bool operator==(const TallyEntry&) const = default;
};

// The verdict for a share of outlier calls: 1 keeps unless every call was positive, 2 keeps at
// most one half, 3 keeps only a sequence never called.
bool retained_by_stringency(double fraction_positive, int stringency);

class Strayfinder {
public:
    static constexpr const char* kVersion = "1.23";

    // Throws ValueError for parameters out of range.
    explicit Strayfinder(StrayfinderParameters parameters);

    // Runs the analysis and returns each record's name with true when it is retained, false when
    // it is an outlier, in input order. Throws ValueError for an empty marker or sequences of
    // unequal length, AllColumnsRemovedAsGaps when the gap cut-off leaves no column.
    std::vector<std::pair<std::string, bool>> operator()();

    // After a call:
    const std::vector<TallyEntry>& tally() const { return tally_; }
    std::vector<std::string> outliers() const;  // names of the rejected records, in input order
    std::size_t columns_analyzed() const { return columns_analyzed_; }
    double max_entropy() const { return max_entropy_; }  // Hmax over the analysed columns

    const StrayfinderParameters& parameters() const { return parameters_; }
    std::uint32_t random_seed() const { return seed_; }  // the seed given or drawn

private:
    StrayfinderParameters parameters_;
    std::uint32_t seed_;
    std::vector<TallyEntry> tally_;
    std::size_t columns_analyzed_ = 0;
    double max_entropy_ = 0.0;
};

}  // namespace loomset::engines::stray_finder
