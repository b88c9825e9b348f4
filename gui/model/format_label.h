#pragma once
// The short format labels of the Files page's list ("Fasta", "Multi-Phylip", ...).

#include <optional>
#include <string>

#include "library/files/file_types.h"

namespace loomset::gui::model {

// The label of what the detector reported; nothing for a pair it never reports.
std::optional<std::string> format_label(FileType type, FileFormat format);

}  // namespace loomset::gui::model
