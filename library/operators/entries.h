#pragma once
// Operators on the entries of a gene as a whole: dropping empty entries, dropping genes
// with nothing but empty entries, and padding entries to one length.

#include "library/model/operator.h"

namespace loomset {

// Removes absent entries, entries made only of the gene's missing and gap characters, and
// empty entries; drops the gene when none remains.
class OpDropEmpty : public Operator {
public:
    LOOMSET_PARAMS(OpDropEmpty, Operator)
    explicit OpDropEmpty(const Args& args = {}) { update(args); }
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

// Drops the gene when OpDropEmpty would; otherwise passes it whole, empty entries included.
class OpDropIfAllEmpty : public Operator {
public:
    LOOMSET_PARAMS(OpDropIfAllEmpty, Operator)
    explicit OpDropIfAllEmpty(const Args& args = {}) { update(args); }
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

// Pads every entry with `padding` to the gene's longest entry, absent entries included: at
// the start for a negative reading frame (whose codons count from the end), else at the
// end. With `padding` empty the gene passes unchanged. A padding of more than one character
// is refused (ValueError) at construction.
class OpMakeUniform : public Operator {
public:
    LOOMSET_PARAMS(OpMakeUniform, Operator,
                   Field("padding", {.type = ValueType::text(), .default_value = ""}))
    explicit OpMakeUniform(const Args& args = {});
    explicit OpMakeUniform(std::string padding) : OpMakeUniform(Args{{Value(std::move(padding))}, {}}) {}
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

// Rows of the column that hold something besides the gene's missing and gap characters.
std::vector<std::size_t> informative_rows(const GeneSeries& gene);

}  // namespace loomset
