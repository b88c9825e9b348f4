#pragma once
// Operators that pick, route and rename genes by name.

#include <set>
#include <string>

#include "library/model/operator.h"
#include "library/operators/basic.h"
#include "library/operators/operator_values.h"

namespace loomset {

// Passes only the genes named in `genes`; with the default (none named) drops every gene.
class OpFilterGenes : public Operator {
public:
    LOOMSET_PARAMS(OpFilterGenes, Operator,
                   Field("genes",
                         {.type = opaque_type(kGeneNameSetType), .default_value = to_value(GeneNameSet{})}))
    explicit OpFilterGenes(const Args& args = {}) { update(args); }
    explicit OpFilterGenes(GeneNameSet genes) : OpFilterGenes(Args{{to_value(std::move(genes))}, {}}) {}
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

// Genes named in `genes` go through `operator` (which may drop them); the others pass.
class OpStencilGenes : public Operator {
public:
    LOOMSET_PARAMS(OpStencilGenes, Operator,
                   Field("operator", {.type = opaque_type(kOperatorType),
                                      .default_value = to_value(OperatorPtr(std::make_shared<OpPass>()))}),
                   Field("genes",
                         {.type = opaque_type(kGeneNameListType), .default_value = to_value(GeneNameList{})}))
    explicit OpStencilGenes(const Args& args = {}) { update(args); }
    OpStencilGenes(OperatorPtr op, GeneNameList genes)
        : OpStencilGenes(Args{{to_value(std::move(op)), to_value(std::move(genes))}, {}}) {}
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

// A name mapped to a new name: the gene under that name; mapped to nothing: dropped.
// Unlisted names pass unchanged.
class OpTranslateGenes : public Operator {
public:
    LOOMSET_PARAMS(OpTranslateGenes, Operator,
                   Field("translation", {.type = opaque_type(kGeneTranslationType),
                                         .default_value = to_value(GeneTranslation{})}))
    explicit OpTranslateGenes(const Args& args = {}) { update(args); }
    explicit OpTranslateGenes(GeneTranslation translation)
        : OpTranslateGenes(Args{{to_value(std::move(translation))}, {}}) {}
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

// Keeps the first gene of each name and silently drops later namesakes, so that chaining
// the processed streams before the raw ones lets a processed marker hide its raw forms.
// Remembers the names it has passed: create a fresh one for each pass.
class OpChainGenes : public Operator {
public:
    LOOMSET_PARAMS(OpChainGenes, Operator,
                   Field("allow_duplicates", {.type = ValueType::boolean(), .default_value = false}))
    explicit OpChainGenes(const Args& args = {}) { update(args); }
    explicit OpChainGenes(bool allow_duplicates) : OpChainGenes(Args{{Value(allow_duplicates)}, {}}) {}
    std::optional<GeneSeries> call(const GeneSeries& gene) override;

private:
    std::set<std::string> passed_;
};

}  // namespace loomset
