#pragma once
// One sample of sequences: median distances, quartiles and the outlier calls.
//
// Every distance is Hmax times a whole number of mismatching columns, and the verdict compares
// quantities that all carry that one positive factor, so the calls are made on the counts alone
// and come out exact: a median is half of a sum of two counts, a quartile interpolates between
// two medians at a quarter step. Scaled by 8, all of them are integers, and only the product with
// the interquartile coefficient is rounded. (Summing floating-point entropies column by column
// would instead leave rounding noise that flips sequences lying exactly on the cut-off.)

#include <cstdint>
#include <span>
#include <vector>

#include "engines/stray_finder/mismatch_counts.h"

namespace loomset::engines::stray_finder {

struct SampleScores {
    std::vector<std::int64_t> median8;  // per member: median mismatches to the sample, times 8
    std::int64_t q25_8 = 0;             // 25th percentile of the medians, times 8
    std::int64_t q75_8 = 0;             // 75th percentile of the medians, times 8
    std::vector<bool> outlier;          // median strictly above q75 + coefficient * (q75 - q25)
};

// The percentile at `quarter` / 4 (1 or 3) of `sorted` values with linear interpolation between
// ranks, times 4.
std::int64_t quartile_times4(const std::vector<std::int64_t>& sorted, int quarter);

// Twice the median of `values` together with `zeros` more values 0: the two middle values in
// sorted order added up (the middle value twice for an odd count); there is at least one value.
// Counts the values when they lie close together, as the mismatches of one sequence to the
// others do, and selects otherwise; may reorder `values`. `counts` is scratch space kept between
// calls.
std::int64_t twice_median(std::span<std::uint32_t> values, std::size_t zeros,
                          std::vector<std::uint32_t>& counts);

SampleScores score_sample(const MismatchTriangle& mismatches, double iqr_coefficient);

}  // namespace loomset::engines::stray_finder
