/*
 * Joins the marker's own marks with the cache state, looked up by the name as read, so renaming a
 * marker keeps its aligned form.
 */
#include "gui/model/aligned.h"

namespace loomset::gui::model {

bool is_aligned(const Charset& charset, bool alignment_skipped, const MarkerCache& cache) {
    return charset.aligned && charset.translation.has_value() && !alignment_skipped &&
           cache.cached(charset.name);
}

}  // namespace loomset::gui::model
