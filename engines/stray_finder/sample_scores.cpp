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

SampleScores score_sample(const MismatchTriangle& mismatches, double iqr_coefficient) {
    const std::size_t n = mismatches.size();
    SampleScores scores;
    scores.median8.resize(n);
    scores.outlier.assign(n, false);
    if (n == 0) return scores;

    std::vector<std::uint32_t> row;
    for (std::size_t z = 0; z < n; ++z) {
        mismatches.row(z, row);
        const auto middle = row.begin() + static_cast<std::ptrdiff_t>(n / 2);
        std::nth_element(row.begin(), middle, row.end());
        const std::int64_t upper = *middle;
        // With an even count the median is the mean of the two middle values.
        const std::int64_t lower = n % 2 == 1 ? upper : *std::max_element(row.begin(), middle);
        scores.median8[z] = 4 * (lower + upper);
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
