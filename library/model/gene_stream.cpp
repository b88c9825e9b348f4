/*
 * Hands out genes one at a time from a state that holds a generator and a queue of genes already
 * read. next() empties the queue before calling the generator, while size() and lookup() first run
 * the generator dry into that queue, so order is kept and counting loses no gene. Copies of a
 * stream share this state, so a draw through one also advances the others.
 */
#include "library/model/gene_stream.h"

#include <atomic>

#include "library/model/operator.h"

namespace loomset {

namespace {

std::atomic<std::uint64_t> stream_counter{1};

std::shared_ptr<const StreamInfo> make_info(std::optional<StreamSource> source, std::uint64_t id) {
    auto info = std::make_shared<StreamInfo>();
    info->id = id != 0 ? id : GeneStream::next_id();
    info->source = std::move(source);
    return info;
}

}  // namespace

std::uint64_t GeneStream::next_id() {
    // Relaxed ordering is enough because the ids need only be distinct; no other data is published
    // through the counter.
    return stream_counter.fetch_add(1, std::memory_order_relaxed);
}

GeneStream::GeneStream(Generator generator, std::optional<Source> source, std::uint64_t id)
    : GeneStream(std::move(generator), make_info(std::move(source), id)) {}

GeneStream::GeneStream(std::vector<GeneSeries> genes, std::optional<Source> source, std::uint64_t id)
    : GeneStream(Generator(), std::move(source), id) {
    // The generator stays empty, so the stream ends once these genes are drawn.
    state_->kept.assign(std::make_move_iterator(genes.begin()), std::make_move_iterator(genes.end()));
}

GeneStream::GeneStream(Generator generator, std::shared_ptr<const StreamInfo> info)
    : state_(std::make_shared<State>()), info_(std::move(info)) {
    state_->generator = std::move(generator);
}

std::optional<GeneSeries> GeneStream::next() {
    std::optional<GeneSeries> gene;
    if (!state_->kept.empty()) {
        gene = std::move(state_->kept.front());
        state_->kept.pop_front();
    } else if (state_->generator) {
        gene = state_->generator();
        // Release what the source holds (open files, parsed tables) as soon as it is spent.
        if (!gene) state_->generator = nullptr;
    }
    if (gene) gene->stream = info_;
    return gene;
}

void GeneStream::drain() {
    while (state_->generator) {
        auto gene = state_->generator();
        if (!gene) {
            state_->generator = nullptr;
            break;
        }
        state_->kept.push_back(std::move(*gene));
    }
}

std::size_t GeneStream::size() {
    drain();
    return state_->kept.size();
}

std::optional<GeneSeries> GeneStream::lookup(const std::string& name) {
    drain();
    const GeneSeries* found = nullptr;
    for (const auto& gene : state_->kept) {
        if (!gene.series || gene.series->name() != name) continue;
        // The scan goes on after the first match so that a second one is noticed.
        if (found) throw ValueError("Duplicate gene: " + name);
        found = &gene;
    }
    if (!found) return std::nullopt;
    return *found;
}

GeneStream GeneStream::pipe(std::shared_ptr<Operator> op) {
    // The lambda below holds op as well as inner, because the stream made by Operator::iter() has
    // only a raw pointer to the operator.
    GeneStream inner = op->iter(*this);
    return GeneStream([op, inner]() mutable { return inner.next(); }, info_);
}

}  // namespace loomset
