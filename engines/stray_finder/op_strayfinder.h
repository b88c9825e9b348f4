#pragma once
// Outlier detection on every marker of a stream: the rejected samples of each marker, or
// why its analysis failed. Genes pass unchanged; a failure never stops the stream.

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "library/model/operator.h"

namespace loomset::engines {

class OpStrayfinder : public Operator {
public:
    LOOMSET_PARAMS(OpStrayfinder, Operator, Field("iqr", {.type = ValueType::real(), .default_value = 1.0}))

    explicit OpStrayfinder(double iqr = 1.0) { update({Value(iqr)}); }
    std::optional<GeneSeries> call(const GeneSeries& gene) override;

    // Marker name to its rejected sample names (in input order), or the failure's message.
    // A marker met twice keeps the later result.
    std::map<std::string, std::variant<std::vector<std::string>, std::string>> outliers;
};

}  // namespace loomset::engines
