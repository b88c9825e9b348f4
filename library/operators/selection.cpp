/*
 * Decides by a gene's name whether it passes, is dropped, is renamed or goes through another
 * operator. Only OpChainGenes keeps state between calls, so its result depends on the order of the
 * genes.
 */
#include "library/operators/selection.h"

#include <algorithm>

namespace loomset {

std::optional<GeneSeries> OpFilterGenes::call(const GeneSeries& gene) {
    const auto& genes = field("genes").value().opaque_as<GeneNameSet>();
    if (!genes.contains(gene.name())) return std::nullopt;
    return gene;
}

std::optional<GeneSeries> OpStencilGenes::call(const GeneSeries& gene) {
    const auto& genes = field("genes").value().opaque_as<GeneNameList>();
    if (std::find(genes.begin(), genes.end(), gene.name()) == genes.end()) return gene;
    const auto& op = field("operator").value().opaque_as<OperatorPtr>();
    // The operator parameter can hold a null pointer, which is noticed only when a listed gene
    // arrives.
    if (!op) throw InternalError("OpStencilGenes has no operator");
    return op->call(gene);
}

std::optional<GeneSeries> OpTranslateGenes::call(const GeneSeries& gene) {
    const auto& translation = field("translation").value().opaque_as<GeneTranslation>();
    auto it = translation.find(gene.name());
    if (it == translation.end()) return gene;
    if (!it->second) return std::nullopt;
    if (*it->second == gene.name()) return gene;
    GeneSeries copy = gene.copy();
    copy.set_name(*it->second);
    return copy;
}

std::optional<GeneSeries> OpChainGenes::call(const GeneSeries& gene) {
    if (get("allow_duplicates").as_bool()) return gene;
    // insert reports false for a name already present, so the first gene wins. With duplicates
    // allowed, names are not recorded at all.
    if (!passed_.insert(gene.name()).second) return std::nullopt;
    return gene;
}

}  // namespace loomset
