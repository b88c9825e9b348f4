#pragma once
// Operators that trim the columns of every gene of a stream: by the Gblocks method
// (Colsieve) or by Parewise site classification. Each prints the column mask of every
// gene it sees ("#" kept, "." dropped) to the output sink.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engines/colsieve/options.h"
#include "engines/parewise/types.h"
#include "library/model/operator.h"
#include "library/model/ordered_set.h"
#include "library/model/value.h"

namespace loomset::engines {

class OpTrimGblocks : public Operator {
public:
    explicit OpTrimGblocks(colsieve::Options options = colsieve::Options::defaults()) : options_(options) {}
    std::optional<GeneSeries> call(const GeneSeries& gene) override;

    const colsieve::Options& options() const { return options_; }
    OrderedSet<std::string> genes;  // names of the genes trimmed

private:
    colsieve::Options options_;
};

// The option map of the trim options page: "mode" (the engine mode's name),
// "gap_characters" (text, each character one gap; empty: the default set of the
// alignment's sequence type) and, for the gappy modes, "gaps" (a fraction).
struct ParewiseOptions {
    parewise::TrimmingMode mode = parewise::TrimmingMode::smart_gap;
    parewise::GapChars gap_characters{'-', '?', '*'};
    std::optional<double> gaps;

    static ParewiseOptions from_map(const std::map<std::string, Value>& map);
};

// The gap characters of the sequence type of `gene`'s alignment, for options without a gap
// definition; none when the gene holds no sequence.
std::optional<parewise::GapChars> default_gap_characters(const GeneSeries& gene);

class OpTrimParewise : public Operator {
public:
    explicit OpTrimParewise(ParewiseOptions options = {}) : options_(std::move(options)) {}
    std::optional<GeneSeries> call(const GeneSeries& gene) override;

    const ParewiseOptions& options() const { return options_; }
    OrderedSet<std::string> genes;

private:
    ParewiseOptions options_;
};

}  // namespace loomset::engines
