#pragma once
// Whether a marker is taken from the align cache (by the trim step and the export).

#include "gui/model/charset.h"
#include "gui/model/marker_cache.h"

namespace loomset::gui::model {

// Marked for alignment, kept (not deleted on the Markers page), alignment not skipped, and its
// aligned file complete in the cache. Choosing "Skip alignment" keeps the marks, so they come
// back when the user aligns again, but then no marker counts as aligned.
bool is_aligned(const Charset& charset, bool alignment_skipped, const MarkerCache& cache);

}  // namespace loomset::gui::model
