#pragma once
// A lazy, single-pass sequence of genes with the identity of the input it came from.
//
// Pull-based: next() draws one gene; nothing is read before a consumer asks. A
// GeneStream object is a handle: copies refer to the same single pass (as lambdas that
// capture a stream need). Length and lookup run the underlying source to its end and keep
// what they read, so a later iteration still yields every gene.

#include <concepts>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/model/gene_series.h"
#include "library/model/stream_info.h"

namespace loomset {

class Operator;

class GeneStream {
public:
    using Source = StreamSource;
    // Produces the next gene, or nothing at the end.
    using Generator = std::function<std::optional<GeneSeries>()>;

    // Without an id (or with 0) the stream takes the next value of the process-wide counter.
    explicit GeneStream(Generator generator, std::optional<Source> source = std::nullopt,
                        std::uint64_t id = 0);
    explicit GeneStream(std::vector<GeneSeries> genes, std::optional<Source> source = std::nullopt,
                        std::uint64_t id = 0);
    // A stream sharing an existing identity (piped streams).
    GeneStream(Generator generator, std::shared_ptr<const StreamInfo> info);

    // The next value of the counter shared by all streams; starts at 1, never repeats,
    // safe when several threads create streams at once.
    static std::uint64_t next_id();

    std::uint64_t id() const { return info_->id; }
    const std::optional<Source>& source() const { return info_->source; }
    const std::shared_ptr<const StreamInfo>& info() const { return info_; }

    // The next gene, its `stream` set to this stream; nothing when the stream is spent.
    std::optional<GeneSeries> next();
    // Number of genes not yet drawn. Reads the source to its end and keeps the genes
    // (they are not tagged with the stream until drawn).
    std::size_t size();
    // The gene of that name among those not yet drawn, or nothing; "Duplicate gene: {name}"
    // (ValueError) when several have it. Reads the source to its end and keeps the genes.
    std::optional<GeneSeries> lookup(const std::string& name);

    // A stream with the same id and source whose genes are this stream's genes passed
    // through `op` (its iter()). The operator is kept alive by the new stream.
    GeneStream pipe(std::shared_ptr<Operator> op);
    template <class Op>
    requires std::derived_from<Op, Operator> GeneStream pipe(Op op) {
        return pipe(std::shared_ptr<Operator>(std::make_shared<Op>(std::move(op))));
    }

    // Range-for support; each step draws one gene.
    class iterator {
    public:
        using value_type = GeneSeries;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        explicit iterator(GeneStream* stream) : stream_(stream) { ++*this; }
        GeneSeries& operator*() const { return *current_; }
        GeneSeries* operator->() const { return &*current_; }
        iterator& operator++() {
            current_ = stream_->next();
            if (!current_) stream_ = nullptr;
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const iterator& a, const iterator& b) { return a.stream_ == b.stream_; }

    private:
        GeneStream* stream_ = nullptr;
        mutable std::optional<GeneSeries> current_;
    };
    iterator begin() { return iterator(this); }
    iterator end() { return iterator(); }

private:
    struct State {
        Generator generator;
        std::deque<GeneSeries> kept;
    };
    void drain();
    std::shared_ptr<State> state_;
    std::shared_ptr<const StreamInfo> info_;
};

}  // namespace loomset
