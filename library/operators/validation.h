#pragma once
// Validation of genes entering or leaving a pipeline. Both operators keep the names they
// have seen for the life of the instance: create a fresh one for each pass over a stream.

#include <string>
#include <unordered_set>

#include "library/model/operator.h"
#include "library/operators/invalid_gene_series.h"

namespace loomset {

// Fails with "Duplicate gene: '{name}'" when a name comes a second time.
class OpCheckDuplicates : public Operator {
public:
    LOOMSET_PARAMS(OpCheckDuplicates, Operator)
    explicit OpCheckDuplicates(const Args& args = {}) { update(args); }
    std::optional<GeneSeries> call(const GeneSeries& gene) override;

private:
    std::unordered_set<std::string> seen_;
};

// A gene with a column, unique sample keys, a name, missing and gap characters, and a name
// not seen before by this instance passes unchanged; any other raises InvalidGeneSeries.
class OpCheckValid : public Operator {
public:
    LOOMSET_PARAMS(OpCheckValid, Operator)
    explicit OpCheckValid(const Args& args = {}) { update(args); }
    std::optional<GeneSeries> call(const GeneSeries& gene) override;

private:
    OpCheckDuplicates duplicates_;
};

// True when two keys of the column are equal.
bool has_duplicate_keys(const SampleIndex& index);

}  // namespace loomset
