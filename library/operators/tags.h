#pragma once
// Setting and removing gene tags (annotations such as MafftRealigned or PaddedLength).
// Tag names are identifiers: letters, digits and underscores, not starting with a digit.

#include "library/model/operator.h"

namespace loomset {

class OpTagSet : public Operator {
public:
    LOOMSET_PARAMS(OpTagSet, Operator, Field("tag", {.type = ValueType::text(), .default_value = ""}),
                   Field("value"))
    explicit OpTagSet(const Args& args = {}) { update(args); }
    OpTagSet(std::string tag, Value value) : OpTagSet(Args{{Value(std::move(tag)), std::move(value)}, {}}) {}
    // A tag that is not an identifier is refused (ValueError).
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

class OpTagDelete : public Operator {
public:
    LOOMSET_PARAMS(OpTagDelete, Operator, Field("tag", {.type = ValueType::text(), .default_value = ""}))
    explicit OpTagDelete(const Args& args = {}) { update(args); }
    explicit OpTagDelete(std::string tag) : OpTagDelete(Args{{Value(std::move(tag))}, {}}) {}
    // A tag that is not an identifier, or that the gene does not hold, is refused (ValueError).
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

}  // namespace loomset
