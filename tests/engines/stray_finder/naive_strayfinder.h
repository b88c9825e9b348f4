/*
 * Lower-cases the sequences, measures each column's Shannon entropy and gap share, drops gappy
 * columns, and scores each pair of sequences over the rest. Scores become distances from the
 * column maxima, and a sequence is an outlier when its median distance exceeds the upper quartile
 * by more than a multiple of the interquartile range. The two helpers sort their own copies, so
 * the medians stay in input order. The result also carries the intermediate values, so a
 * disagreement can be traced to a step.
 */
#pragma once
// A literal, slow reading of the outlier method for one sample, in floating point: entropies
// per column, pair scores summed column by column, the score matrix's column maxima, distances,
// medians, interpolated percentiles and the cut-off. The engine must agree with it.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace loomset::engines::stray_finder::testing {

struct NaiveResult {
    std::vector<std::size_t> kept;  // analysed columns
    // Taken over the kept columns only, so a cut column with a higher entropy has no influence.
    double hmax = 0.0;
    std::vector<double> medians;
    double q25 = 0.0;
    double q75 = 0.0;
    double cutoff = 0.0;
    std::vector<bool> outlier;
};

// Needs at least one value, since the size minus one would wrap on an empty vector. For {0, 0, 0,
// 4} at 75 the position is 2.25, giving 0 + 4 * 0.25 = 1.
inline double naive_percentile(std::vector<double> values, double percent) {
    std::sort(values.begin(), values.end());
    const double position = percent / 100.0 * static_cast<double>(values.size() - 1);
    const auto low = static_cast<std::size_t>(std::floor(position));
    // Clamped so that 100 percent, or a single value, does not read past the end.
    const std::size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (position - static_cast<double>(low));
}

inline double naive_median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Returns an empty `kept` when no column survives the gap cut.
inline NaiveResult naive_strayfinder(std::vector<std::string> sequences, double gap_percent_cut,
                                     double iqr_coefficient) {
    for (auto& s : sequences) {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::size_t n = sequences.size();
    // The length comes from the last sequence, so there must be one, and no other may be shorter.
    const std::size_t length = sequences.back().size();
    NaiveResult result;
    std::vector<double> entropy(length);
    for (std::size_t c = 0; c < length; ++c) {
        std::map<unsigned char, int> counts;
        for (const auto& s : sequences)
            ++counts[static_cast<unsigned char>(s[c])];
        double h = 0.0;
        for (const auto& [ch, count] : counts) {
            const double p = static_cast<double>(count) / static_cast<double>(n);
            h -= p * std::log2(p);
        }
        entropy[c] = h;
        const double gaps = counts.contains('-') ? counts['-'] : 0;
        // Strictly greater cuts the column: one gap in 50 stays at a cut of 2.
        if (!(gaps / static_cast<double>(n) > gap_percent_cut / 100.0)) result.kept.push_back(c);
    }
    if (result.kept.empty()) return result;
    for (std::size_t c : result.kept)
        result.hmax = std::max(result.hmax, entropy[c]);

    std::vector<std::vector<double>> score(n, std::vector<double>(n, 0.0));
    for (std::size_t x = 0; x < n; ++x) {
        for (std::size_t y = 0; y <= x; ++y) {
            double e = 0.0;
            for (std::size_t c : result.kept) {
                // A mismatch costs hmax compared with a match, in whichever column it falls.
                e += sequences[x][c] == sequences[y][c] ? entropy[c] : entropy[c] - result.hmax;
            }
            score[x][y] = score[y][x] = e;
        }
    }
    for (std::size_t z = 0; z < n; ++z) {
        std::vector<double> distances(n);
        for (std::size_t y = 0; y < n; ++y) {
            double column_max = score[0][y];
            // The maximum sits on the diagonal, where a sequence meets itself, so apart from
            // rounding a distance is hmax times the number of mismatching columns.
            for (std::size_t x = 1; x < n; ++x)
                column_max = std::max(column_max, score[x][y]);
            distances[y] = column_max - score[z][y];
        }
        result.medians.push_back(naive_median(distances));
    }
    result.q25 = naive_percentile(result.medians, 25);
    result.q75 = naive_percentile(result.medians, 75);
    result.cutoff = result.q75 + (result.q75 - result.q25) * iqr_coefficient;
    // A median equal to the cut-off is no outlier, which keeps identical sequences in.
    for (double m : result.medians)
        result.outlier.push_back(m > result.cutoff);
    return result;
}

}  // namespace loomset::engines::stray_finder::testing
