#pragma once
// Records where each gene lands in a concatenated matrix.

#include <vector>

#include "library/model/charset.h"
#include "library/model/operator.h"

namespace loomset {

// For each gene, appends a charset with the gene's name, the running column cursor (from 1),
// the gene's length, reading frame and codon names, and passes the gene unchanged (quietly:
// one line per marker would bury a large export's log). A gene whose sequences differ in length, or that has
// none, is refused (ValueError). The list is complete once the stream has been consumed; create a fresh
// instance for each pass.
class OpExtractCharsets : public Operator {
public:
    LOOMSET_PARAMS(OpExtractCharsets, Operator)
    explicit OpExtractCharsets(const Args& args = {}) { update(args); }
    std::optional<GeneSeries> call(const GeneSeries& gene) override;

    const std::vector<Charset>& charsets() const { return charsets_; }

private:
    std::vector<Charset> charsets_;
    long cursor_ = 1;
};

}  // namespace loomset
