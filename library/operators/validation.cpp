#include "library/operators/validation.h"

namespace loomset {

namespace {

struct KeyPtrHash {
    std::size_t operator()(const SampleKey* key) const noexcept { return SampleKeyHash{}(*key); }
};
struct KeyPtrEqual {
    bool operator()(const SampleKey* a, const SampleKey* b) const { return *a == *b; }
};

}  // namespace

bool has_duplicate_keys(const SampleIndex& index) {
    std::unordered_set<const SampleKey*, KeyPtrHash, KeyPtrEqual> seen;
    seen.reserve(index.keys.size());
    for (const auto& key : index.keys)
        if (!seen.insert(&key).second) return true;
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
