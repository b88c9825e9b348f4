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

    // The rejected sample names (in input order), or the failure's message.
    using Outcome = std::variant<std::vector<std::string>, std::string>;

    explicit OpStrayfinder(double iqr = 1.0) { update({Value(iqr)}); }
    std::optional<GeneSeries> call(const GeneSeries& gene) override;

    // The test of one marker (with a column), as call() runs it; safe on any thread. The log
    // goes to `log` when given, else through the output sink.
    static Outcome test(const GeneSeries& gene, double iqr, std::string* log = nullptr);

    // Marker name to its outcome. A marker met twice keeps the later result.
    std::map<std::string, Outcome> outliers;
};

}  // namespace loomset::engines
