/*
 * Finds samples with too little data in one pass over the genes and removes them in a later one.
 * The counting operator appends the length and missing count of each present sequence to its map
 * and hands the gene on as it came. Once that pass has ended, a criterion turns the map into a set
 * of sample keys, and the removing operator is built with such a set. Asked earlier, a criterion
 * would judge by part of the genes.
 */
#include "library/stats/exclusion.h"

#include <algorithm>
#include <array>

namespace loomset {

std::optional<GeneSeries> OpCountMissing::call(const GeneSeries& gene) {
    if (!gene.series) return gene;
    std::array<bool, 256> missing{};
    // Plain char may be negative, so the cast keeps the index within 0 to 255.
    for (char c : gene.missing)
        missing[static_cast<unsigned char>(c)] = true;
    for (char c : gene.gap)
        missing[static_cast<unsigned char>(c)] = true;
    const Series& column = gene.column();
    for (std::size_t row = 0; row < column.size(); ++row) {
        auto text = column.sequence(row);
        if (!text) continue;
        std::int64_t count = 0;
        for (char c : *text)
            count += missing[static_cast<unsigned char>(c)];
        counts[column.key(row)].push_back({static_cast<std::int64_t>(text->size()), count});
    }
    return gene;
}

SampleKeySet OpCountMissing::exclude_by_site(double fraction) const {
    SampleKeySet excluded;
    for (const auto& [key, observations] : counts) {
        std::int64_t length = 0;
        std::int64_t missing = 0;
        for (const auto& o : observations) {
            length += o.length;
            missing += o.missing;
        }
        // Pooled over markers, so long ones weigh more: 90 of 100 and 0 of 50 missing give 90 /
        // 150 = 0.6. The length test comes first to keep zero out of the division.
        if (length == 0 || static_cast<double>(missing) / static_cast<double>(length) >= fraction)
            excluded.insert(key);
    }
    return excluded;
}

SampleKeySet OpCountMissing::exclude_by_marker(double fraction) const {
    std::size_t best = 0;
    for (const auto& [key, observations] : counts)
        best = std::max(best, observations.size());
    SampleKeySet excluded;
    if (best == 0) return excluded;
    for (const auto& [key, observations] : counts) {
        // An empty sequence has 0 missing of 0 characters and so does not count as data.
        auto with_data = std::count_if(observations.begin(), observations.end(),
                                       [](const MissingInfo& o) { return o.missing < o.length; });
        // (T - P) / T rather than 1 - P / T: whole numbers first, so 9 of 10 missing is
        // exactly the double 0.9 that a 90 % threshold gives.
        double missing_share =
            static_cast<double>(static_cast<std::int64_t>(best) - with_data) / static_cast<double>(best);
        if (missing_share >= fraction) excluded.insert(key);
    }
    return excluded;
}

std::optional<GeneSeries> OpExcludeSamples::call(const GeneSeries& gene) {
    if (!gene.series || samples_.empty()) return gene;
    const Series& column = gene.column();
    std::vector<std::size_t> kept;
    kept.reserve(column.size());
    for (std::size_t row = 0; row < column.size(); ++row)
        if (!samples_.contains(column.key(row))) kept.push_back(row);
    // Nothing to drop, so the gene goes on without a copy.
    if (kept.size() == column.size()) return gene;
    GeneSeries copy = gene.copy();
    copy.series = column.select(kept);
    return copy;
}

}  // namespace loomset
