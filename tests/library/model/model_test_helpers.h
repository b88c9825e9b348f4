#pragma once
// Small builders for gene model tests.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "library/model/gene_series.h"
#include "library/model/operator.h"

namespace loomset::testing {

// A one-level gene from (seqid, sequence) pairs.
inline GeneSeries make_gene(std::string name,
                            std::vector<std::pair<std::string, std::optional<std::string>>> entries) {
    std::vector<std::string> ids;
    std::vector<std::optional<std::string>> sequences;
    for (auto& [id, sequence] : entries) {
        ids.push_back(std::move(id));
        sequences.push_back(std::move(sequence));
    }
    return GeneSeries(Series::seqids(std::move(name), std::move(ids), std::move(sequences)));
}

// The seqids of a gene, in order.
inline std::vector<std::string> seqids(const Series& series) {
    std::vector<std::string> ids;
    for (const auto& key : series.index().keys)
        ids.push_back(key_text(key));
    return ids;
}

// Texts of a gene, in order ("<absent>" for an absent entry).
inline std::vector<std::string> texts(const Series& series) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < series.size(); ++i)
        out.push_back(series.has(i) ? std::string(series.text(i)) : std::string("<absent>"));
    return out;
}

inline std::vector<std::string> names(GeneStream stream) {
    std::vector<std::string> out;
    for (const auto& gene : stream)
        out.push_back(gene.name());
    return out;
}

}  // namespace loomset::testing
