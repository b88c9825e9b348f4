#pragma once
// The error kind of the validation operators: a gene that cannot go further down a
// pipeline. It carries the offending gene so that the caller can name it (and its file,
// through gene.stream) when reporting.

#include <string>
#include <utility>

#include "library/model/gene_series.h"
#include "library/util/error.h"

namespace loomset {

class InvalidGeneSeries : public Error {
public:
    InvalidGeneSeries(GeneSeries gene, const std::string& message) : Error(message), gene_(std::move(gene)) {}
    const char* kind() const noexcept override { return "InvalidGeneSeries"; }
    const GeneSeries& gene() const { return gene_; }

private:
    GeneSeries gene_;
};

}  // namespace loomset
