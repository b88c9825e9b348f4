#include "library/operators/validation.h"

#include <vector>

namespace loomset {

bool has_duplicate_keys(const SampleIndex& index) {
    // Open addressing over the key positions: no allocation per key, and the table of one
    // call is kept for the next (every gene of a pass is checked).
    const auto& keys = index.keys;
    if (keys.size() < 2) return false;
    std::size_t capacity = 4;
    while (capacity < 2 * keys.size())
        capacity *= 2;
    thread_local std::vector<std::size_t> slots;  // key position + 1; 0: free
    slots.assign(capacity, 0);
    const std::size_t mask = capacity - 1;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        for (std::size_t slot = SampleKeyHash{}(keys[i]) & mask;; slot = (slot + 1) & mask) {
            if (slots[slot] == 0) {
                slots[slot] = i + 1;
                break;
            }
            if (keys[slots[slot] - 1] == keys[i]) return true;
        }
    }
    return false;
}

std::optional<GeneSeries> OpCheckDuplicates::call(const GeneSeries& gene) {
    const std::string& name = gene.name();
    if (!seen_.insert(name).second) throw InvalidGeneSeries(gene, "Duplicate gene: '" + name + "'");
    return gene;
}

std::optional<GeneSeries> OpCheckValid::call(const GeneSeries& gene) {
    if (!gene.series) throw InvalidGeneSeries(gene, "GeneSeries.series is not a Series");
    if (has_duplicate_keys(gene.series->index())) throw InvalidGeneSeries(gene, "Duplicate indices");
    if (gene.name().empty()) throw InvalidGeneSeries(gene, "Missing gene data: \"name\"");
    if (gene.missing.empty()) throw InvalidGeneSeries(gene, "Missing gene data: \"missing\"");
    if (gene.gap.empty()) throw InvalidGeneSeries(gene, "Missing gene data: \"gap\"");
    return duplicates_.call(gene);
}

}  // namespace loomset
