#pragma once
// Operators that set gene metadata or hand a gene to a caller's function.

#include "library/model/operator.h"
#include "library/operators/operator_values.h"

namespace loomset {

// For a gene named in `metas`: a copy with each listed attribute set. The attributes are
// "genetic_code" (integer id), "reading_frame" (integer, -3..+3), "codon_names" (three
// texts), "missing", "gap" and "name" (texts); any other name or a value of the wrong type
// is refused (ValueError).
class OpUpdateMetadata : public Operator {
public:
    LOOMSET_PARAMS(OpUpdateMetadata, Operator,
                   Field("metas",
                         {.type = opaque_type(kGeneMetasType), .default_value = to_value(GeneMetas{})}))
    explicit OpUpdateMetadata(const Args& args = {}) { update(args); }
    explicit OpUpdateMetadata(GeneMetas metas) : OpUpdateMetadata(Args{{to_value(std::move(metas))}, {}}) {}
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

// The result of `func` on the gene (nothing drops it); without a function, the gene.
class OpApplyToGene : public Operator {
public:
    LOOMSET_PARAMS(OpApplyToGene, Operator, Field("func", {.type = opaque_type(kGeneFunctionType)}))
    explicit OpApplyToGene(const Args& args = {}) { update(args); }
    explicit OpApplyToGene(GeneFunction func) : OpApplyToGene(Args{{to_value(std::move(func))}, {}}) {}
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

// A copy whose column is `func` applied to the column; without a function, the gene.
class OpApplyToSeries : public Operator {
public:
    LOOMSET_PARAMS(OpApplyToSeries, Operator, Field("func", {.type = opaque_type(kSeriesFunctionType)}))
    explicit OpApplyToSeries(const Args& args = {}) { update(args); }
    explicit OpApplyToSeries(SeriesFunction func) : OpApplyToSeries(Args{{to_value(std::move(func))}, {}}) {}
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

}  // namespace loomset
