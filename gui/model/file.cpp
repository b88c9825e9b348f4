#include "gui/model/file.h"

namespace loomset::gui::model {

std::string File::name() const {
    // A folder given with a trailing separator still shows its own name.
    auto clean = path;
    if (!clean.has_filename() && clean.has_parent_path()) clean = clean.parent_path();
    return clean.filename().string();
}

}  // namespace loomset::gui::model
