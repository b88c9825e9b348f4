#pragma once
// The base of every transformation of genes. call() returns a changed copy, the gene
// itself, or nothing (which drops the gene from a stream). Operators never change the
// gene they are given.

#include <optional>

#include "library/model/configurable.h"
#include "library/model/gene_series.h"
#include "library/model/gene_stream.h"

namespace loomset {

class Operator : public ConfigurableCallable {
public:
    virtual std::optional<GeneSeries> call(const GeneSeries& gene) = 0;
    std::optional<GeneSeries> operator()(const GeneSeries& gene) { return call(gene); }

    // Lazily yields call(gene) for each gene of `stream`, leaving out the dropped ones.
    // The returned stream shares the identity of `stream` and refers to this operator,
    // which must outlive it (GeneStream::pipe keeps it alive).
    virtual GeneStream iter(GeneStream stream);
};

}  // namespace loomset
