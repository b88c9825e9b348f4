#include "engines/parewise/smart_gap.h"

#include <cmath>
#include <functional>
#include <map>
#include <string_view>

#include "engines/parewise/site_counts.h"
#include "library/util/error.h"

namespace loomset::engines::parewise {

double rounded_gappyness(std::uint32_t gaps, std::size_t rows) {
    if (rows == 0) return 0.0;
    // Share first, then scale: (gaps / rows) * 10000, as the reference arithmetic does.
    const double share = static_cast<double>(gaps) / static_cast<double>(rows);
    return std::nearbyint(share * 10000.0) / 10000.0;
}

double threshold_from_gappyness(const std::vector<double>& gappyness) {
    const double length = static_cast<double>(gappyness.size());
    std::map<double, std::size_t, std::greater<>> counts;  // descending gappyness
    for (double g : gappyness)
        ++counts[g];
    std::vector<std::pair<double, double>> pairs(counts.begin(), counts.end());

    // Running sums in exactly this order: each step adds C_k / L to the previous sum and
    // C_k+1 / L to the current one; reordering would change the last bits of the slopes
    // and so which difference is the largest.
    std::vector<double> slopes;
    if (!pairs.empty()) {
        double sum_current = pairs[0].second / length;
        double sum_previous = 0.0;
        for (std::size_t k = 0; k + 1 < pairs.size(); ++k) {
            sum_previous += pairs[k].second / length;
            sum_current += pairs[k + 1].second / length;
            slopes.push_back(std::abs((sum_current - sum_previous) / (pairs[k + 1].first - pairs[k].first)));
        }
    }
    slopes.resize(slopes.size() / 2);
    if (slopes.empty()) return 1.0;
    if (slopes.size() == 1) return pairs[0].first;
    std::size_t best = 0;
    double best_difference = -1.0;
    for (std::size_t i = 0; i + 1 < slopes.size(); ++i) {
        const double difference = std::abs(slopes[i + 1] - slopes[i]);
        if (difference > best_difference) {  // the first largest wins
            best_difference = difference;
            best = i;
        }
    }
    return pairs[best].first;
}

double smart_gap_threshold_determination(const Alignment& alignment, const GapChars& gap_chars) {
    if (alignment.empty()) throw ValueError("An alignment without sequences cannot be trimmed");
    std::vector<std::string_view> rows;
    rows.reserve(alignment.size());
    const std::size_t length = alignment.front().seq.size();
    for (const auto& record : alignment) {
        if (record.seq.size() != length) {
            throw ValueError("Sequences of an alignment must have the same length: " + record.id);
        }
        rows.emplace_back(record.seq);
    }
    const auto gaps = count_site_gaps(rows, length, gap_chars);
    std::vector<double> gappyness(length);
    for (std::size_t i = 0; i < length; ++i)
        gappyness[i] = rounded_gappyness(gaps[i], rows.size());
    return threshold_from_gappyness(gappyness);
}

}  // namespace loomset::engines::parewise
