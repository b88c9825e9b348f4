#pragma once
// Streams the steps assemble from several sources: streams opened one after another, and the
// markers a step left in its cache folder, under their own names again.

#include <deque>
#include <functional>
#include <set>
#include <string>

#include "gui/model/marker_cache.h"
#include "library/model/gene_stream.h"

namespace loomset::gui::model {

// The streams `open` returns, one after another; each is opened only when the one before it is
// spent, so no file is read before the consumer asks for its genes.
GeneStream chained_streams(std::deque<std::function<GeneStream()>> open);

// The genes of `markers` (names as read) in `cache`: its files carry their key as name, mapped
// back to the marker's name; a file the cache did not make is left out.
GeneStream cached_markers(const MarkerCache& cache, const std::set<std::string>& markers);

}  // namespace loomset::gui::model
