#pragma once
// Whether a marker is to be taken in the form the Align step made of it.

#include "gui/model/charset.h"
#include "gui/model/marker_cache.h"

namespace loomset::gui::model {

// Marked for alignment, kept, alignment not skipped, and its aligned file in the align cache.
// A mark alone is not enough: with "Skip alignment", or before the marker was aligned, there
// is no aligned form, and a ragged marker would be read as loaded.
bool is_aligned(const Charset& charset, bool alignment_skipped, const MarkerCache& cache);

}  // namespace loomset::gui::model
