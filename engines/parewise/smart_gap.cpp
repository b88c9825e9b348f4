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

namespace {

// The threshold from the (gappyness, number of sites) pairs in descending gappyness.
double threshold_from_pairs(const std::vector<std::pair<double, std::size_t>>& counts, double length) {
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

}  // namespace

double threshold_from_gappyness(const std::vector<double>& gappyness) {
    std::map<double, std::size_t, std::greater<>> counts;  // descending gappyness
    for (double g : gappyness)
        ++counts[g];
    return threshold_from_pairs({counts.begin(), counts.end()}, static_cast<double>(gappyness.size()));
}

double threshold_from_gap_counts(const std::vector<std::uint32_t>& gaps, std::size_t rows) {
    std::vector<std::size_t> sites_with(rows + 1, 0);
    for (std::uint32_t g : gaps)
        ++sites_with[g];
    // The rounded gappyness never decreases with the gap count, so counts that round to the
    // same value are neighbours here.
    std::vector<std::pair<double, std::size_t>> counts;
    for (std::size_t g = rows + 1; g-- > 0;) {
        if (sites_with[g] == 0) continue;
        const double value = rounded_gappyness(static_cast<std::uint32_t>(g), rows);
        if (!counts.empty() && counts.back().first == value) {
            counts.back().second += sites_with[g];
        } else {
            counts.emplace_back(value, sites_with[g]);
        }
    }
    return threshold_from_pairs(counts, static_cast<double>(gaps.size()));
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
    return threshold_from_gap_counts(count_site_gaps(rows, length, gap_chars), rows.size());
}

}  // namespace loomset::engines::parewise
