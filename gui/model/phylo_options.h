#pragma once
// What the export page needs to offer FastTree trees: whether the markers allow them, and the
// FastTree parameter tree that the options dialog edits, read back as the driver's values.

#include <memory>

#include "engines/treebridge/fasttree_params.h"
#include "gui/model/concatenation.h"
#include "gui/model/marker_cache.h"
#include "library/model/group.h"

namespace loomset::gui::model {

// True unless a kept marker (not deleted on the Markers page) is neither aligned (see
// is_aligned) nor of uniform length: FastTree needs an alignment. Without an align cache no
// marker counts as aligned.
bool phylo_available(const Concatenation& data, const MarkerCache* align_cache, bool alignment_skipped);

// A fresh FastTree parameter tree with its defaults (groups sequence, model, topology).
std::shared_ptr<Group> fasttree_param_tree();
// The values of such a tree as the driver takes them.
engines::treebridge::FastTreeParams fasttree_params_of(const Group& tree);

}  // namespace loomset::gui::model
