/*
 * Builds lazy gene streams out of other streams: one plays a list of openers in turn, the other
 * reads a cache folder and gives its genes their marker names back before filtering them.
 */
#include "gui/model/gene_sources.h"

#include <memory>
#include <optional>

#include "library/operators/operators.h"
#include "library/readers/readers.h"

namespace loomset::gui::model {

GeneStream chained_streams(std::deque<std::function<GeneStream()>> open) {
    struct State {
        std::deque<std::function<GeneStream()>> open;
        std::optional<GeneStream> current;
    };
    // Held by shared pointer, so copies of the lambda advance one common position.
    auto state = std::make_shared<State>(State{std::move(open), std::nullopt});
    return GeneStream([state]() -> std::optional<GeneSeries> {
        while (true) {
            if (state->current) {
                if (auto gene = state->current->next()) return gene;
                state->current.reset();
            }
            if (state->open.empty()) return std::nullopt;
            // The opener is dropped only after it has returned: if it throws, it stays at the
            // front.
            state->current = state->open.front()();
            state->open.pop_front();
        }
    });
}

GeneStream cached_markers(const MarkerCache& cache, const std::set<std::string>& markers) {
    // The renaming step keeps this pointer, so the cache must outlive the stream.
    const MarkerCache* source = &cache;
    return read_from_path(cache.directory())
        .pipe(OpApplyToGene([source](const GeneSeries& gene) -> std::optional<GeneSeries> {
            auto marker = source->marker_of_key(gene.name());
            if (!marker) return std::nullopt;
            GeneSeries named = gene;
            named.set_name(*marker);
            return named;
        }))
        .pipe(OpFilterGenes(GeneNameSet(markers.begin(), markers.end())));
}

}  // namespace loomset::gui::model
