#pragma once
// The two trivial operators: pass every gene, or drop every gene.

#include "library/model/operator.h"

namespace loomset {

class OpPass : public Operator {
public:
    LOOMSET_PARAMS(OpPass, Operator)
    explicit OpPass(const Args& args = {}) { update(args); }
    std::optional<GeneSeries> call(const GeneSeries& gene) override { return gene; }
};

class OpBlock : public Operator {
public:
    LOOMSET_PARAMS(OpBlock, Operator)
    explicit OpBlock(const Args& args = {}) { update(args); }
    std::optional<GeneSeries> call(const GeneSeries&) override { return std::nullopt; }
};

}  // namespace loomset
