#include "engines/stray_finder/sample_scores.h"

#include <algorithm>

namespace loomset::engines::stray_finder {

std::int64_t quartile_times4(const std::vector<std::int64_t>& sorted, int quarter) {
    // Rank position quarter * (m - 1) / 4, kept in quarters.
    const std::size_t position4 = static_cast<std::size_t>(quarter) * (sorted.size() - 1);
    const std::size_t low = position4 / 4;
    const auto fraction4 = static_cast<std::int64_t>(position4 % 4);
    const std::int64_t base = sorted[low];
    if (fraction4 == 0) return 4 * base;
    return 4 * base + fraction4 * (sorted[low + 1] - base);
}

std::int64_t twice_median(std::span<std::uint32_t> values, std::size_t zeros,
                          std::vector<std::uint32_t>& counts) {
    // The middle ranks of all the values; with an even count the median is the mean of the two.
    const std::size_t n = values.size() + zeros;
    const std::size_t lower_rank = (n - 1) / 2;
    const std::size_t upper_rank = n / 2;
    if (upper_rank < zeros) return 0;
    // The same ranks among `values`, which lie above the zeros.
    const std::size_t upper = upper_rank - zeros;
    const bool lower_is_zero = lower_rank < zeros;
    const std::size_t lower = lower_is_zero ? upper : lower_rank - zeros;

    std::uint32_t low = values[0];
    std::uint32_t high = values[0];
    for (std::uint32_t v : values) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    const std::size_t range = std::size_t{high} - low;
    std::int64_t lower_value = 0;
    std::int64_t upper_value = 0;
    if (range > 4 * values.size() + 256) {
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(upper);
        std::nth_element(values.begin(), middle, values.end());
        upper_value = *middle;
        lower_value = lower == upper ? upper_value : *std::max_element(values.begin(), middle);
    } else {
        counts.assign(range + 1, 0);
        for (std::uint32_t v : values)
            ++counts[v - low];
        std::size_t below = 0;  // values under low + k
        bool lower_found = false;
        for (std::size_t k = 0;; ++k) {
            below += counts[k];
            if (!lower_found && below > lower) {
                lower_value = static_cast<std::int64_t>(low + k);
                lower_found = true;
            }
            if (below > upper) {
                upper_value = static_cast<std::int64_t>(low + k);
                break;
            }
        }
    }
    return (lower_is_zero ? 0 : lower_value) + upper_value;
}

SampleScores score_sample(const MismatchTriangle& mismatches, double iqr_coefficient) {
    const std::size_t n = mismatches.size();
    SampleScores scores;
    scores.median8.resize(n);
    scores.outlier.assign(n, false);
    if (n == 0) return scores;

    // Rows a block at a time: the block's part above the diagonal comes from one pass over the
    // stored triangle.
    constexpr std::size_t kBlockRows = 64;
    std::vector<std::uint32_t> block;
    std::vector<std::uint32_t> counts;
    for (std::size_t first = 0; first < n; first += kBlockRows) {
        const std::size_t count = std::min(kBlockRows, n - first);
        mismatches.rows(first, count, block);
        for (std::size_t b = 0; b < count; ++b) {
            // The distance to itself, 0, set apart: the others lie close together, the 0 far
            // below them.
            const std::span<std::uint32_t> row = std::span(block).subspan(b * n, n);
            std::swap(row[first + b], row[n - 1]);
            scores.median8[first + b] = 4 * twice_median(row.first(n - 1), 1, counts);
        }
    }

    std::vector<std::int64_t> sorted = scores.median8;
    std::sort(sorted.begin(), sorted.end());
    // Medians are multiples of 4 in these units, so quartiles come out in whole units after /4.
    for (auto& value : sorted)
        value /= 4;
    scores.q25_8 = quartile_times4(sorted, 1);
    scores.q75_8 = quartile_times4(sorted, 3);

    // median > q75 + c * (q75 - q25), with the exact integer parts on the left.
    const double spread = iqr_coefficient * static_cast<double>(scores.q75_8 - scores.q25_8);
    for (std::size_t z = 0; z < n; ++z) {
        scores.outlier[z] = static_cast<double>(scores.median8[z] - scores.q75_8) > spread;
    }
    return scores;
}

}  // namespace loomset::engines::stray_finder
