/*
 * Decides whether trees can be offered for the current markers, and converts between the editable
 * parameter tree and the driver's plain struct. fasttree_param_tree() builds the tree from the
 * driver's own layout; fasttree_params_of() looks its values up again by group and key, so the
 * names used here must match that layout.
 */
#include "gui/model/phylo_options.h"

#include <algorithm>
#include <limits>

#include "engines/alnbridge/param_layout.h"
#include "gui/model/aligned.h"

namespace loomset::gui::model {

using engines::treebridge::FastTreeParams;

bool phylo_available(const Concatenation& data, const MarkerCache* align_cache, bool alignment_skipped) {
    for (const auto& [name, charset] : data.charsets()) {
        // Markers without a translation are passed over, so they cannot block the trees; with no
        // markers left the answer is true.
        if (!charset->translation) continue;
        // The null test comes first because is_aligned() takes the cache by reference.
        const bool aligned = align_cache && is_aligned(*charset, alignment_skipped, *align_cache);
        if (!aligned && charset->uniform != kYes) return false;
    }
    return true;
}

std::shared_ptr<Group> fasttree_param_tree() {
    return engines::make_param_group(FastTreeParams::layout());
}

FastTreeParams fasttree_params_of(const Group& tree) {
    // The fields take any 64-bit integer; the driver's are ints, so a huge entry is taken as
    // the largest int rather than wrapping round to some other number.
    const auto integer = [](const Group& group, const char* key) {
        // For example, 3000000000 becomes 2147483647, where int has 32 bits.
        return static_cast<int>(std::clamp<std::int64_t>(
            group.get(key).as_int(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    FastTreeParams params;
    const Group& sequence = tree.group("sequence");
    params.sequence.ncodes = integer(sequence, "ncodes");
    params.sequence.pseudo = sequence.get("pseudo").as_bool();
    params.sequence.quote = sequence.get("quote").as_bool();
    const Group& model = tree.group("model");
    params.model.ml_model = model.get("ml_model").as_text();
    params.model.ncat = integer(model, "ncat");
    params.model.second = model.get("second").as_bool();
    params.model.fastest = model.get("fastest").as_bool();
    const Group& topology = tree.group("topology");
    params.topology.support = topology.get("support").as_bool();
    params.topology.spr = integer(topology, "spr");
    params.topology.mlnni = integer(topology, "mlnni");
    params.topology.exhaustive = topology.get("exhaustive").as_bool();
    return params;
}

}  // namespace loomset::gui::model
