/*
 * Lets a test build genes and streams from plain strings and hold back printed output for as long
 * as a CapturedOutput object lives.
 */
#pragma once
// Builders and output capture shared by the NEXUS tests.

#include <memory>
#include <string>
#include <vector>

#include "library/model/gene_stream.h"
#include "library/util/output.h"

namespace loomset::testing {

// Collects printed lines while it is alive.
class CapturedOutput {
public:
    // sink_ has to be declared before redirect_: members are initialised in that order, and
    // redirect_ is built from sink_.
    CapturedOutput() : sink_(std::make_shared<Sink>()), redirect_(sink_) {}
    // The reference ends with this object, so copy the text to keep it longer.
    const std::string& text() const { return sink_->text; }

private:
    struct Sink : OutputSink {
        void write(std::string_view t) override { text.append(t); }
        std::string text;
    };
    std::shared_ptr<Sink> sink_;
    Redirect redirect_;
};

inline GeneSeries nexus_gene(std::string name, std::vector<std::string> ids,
                             std::vector<std::string> sequences, int frame = 0) {
    // Each sequence becomes a present cell; no sample is left without a value.
    std::vector<std::optional<std::string>> cells(sequences.begin(), sequences.end());
    GeneSeries gene(Series::seqids(std::move(name), std::move(ids), std::move(cells)));
    gene.reading_frame = frame;
    return gene;
}

inline GeneStream stream_of(std::vector<GeneSeries> genes) {
    return GeneStream(std::move(genes));
}

}  // namespace loomset::testing
