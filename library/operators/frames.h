#pragma once
// Reading-frame operators. In frame +k the first complete codon starts at column k, so +2
// begins with a 3rd codon position and +3 with a 2nd; frame -k means the reverse complement
// is in frame +k.

#include "library/model/operator.h"

namespace loomset {

// Sets the frame decided for the whole column under the gene's own genetic code and frame;
// the decision's errors (NoReadingFrames, BadReadingFrame, AmbiguousReadingFrame) propagate.
class OpDetectReadingFrame : public Operator {
public:
    LOOMSET_PARAMS(OpDetectReadingFrame, Operator)
    explicit OpDetectReadingFrame(const Args& args = {}) { update(args); }
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

// A gene with a negative frame is reverse-complemented and its frame made positive.
class OpReverseNegativeReadingFrames : public Operator {
public:
    LOOMSET_PARAMS(OpReverseNegativeReadingFrames, Operator)
    explicit OpReverseNegativeReadingFrames(const Args& args = {}) { update(args); }
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

// Pads genes in frames 2 and 3 to whole codons: two characters for ±2, one for ±3, in front
// for positive frames and behind for negative ones; the frame becomes +1 or -1. The pad is
// `padding`, else "?" when it is a missing character of the gene, else the gene's first
// missing character. A padding of more than one character is refused (ValueError) at
// construction.
class OpPadReadingFrames : public Operator {
public:
    LOOMSET_PARAMS(OpPadReadingFrames, Operator,
                   Field("padding", {.type = ValueType::text(), .default_value = ""}))
    explicit OpPadReadingFrames(const Args& args = {});
    explicit OpPadReadingFrames(std::string padding)
        : OpPadReadingFrames(Args{{Value(std::move(padding))}, {}}) {}
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

}  // namespace loomset
