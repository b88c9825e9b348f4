#pragma once
// The short format labels of the Files page's list ("Fasta", "Multi-Phylip", ...).

#include <optional>
#include <string>
#include <vector>

#include "library/files/file_types.h"

namespace loomset::gui::model {

// The label of what the detector reported; nothing for a pair it never reports.
std::optional<std::string> format_label(FileType type, FileFormat format);
// The label of a folder or archive by the formats of the members it read, in the order met
// ("Multi-Fasta", "Multi-Fasta+Phylip"); nothing for a single file or when none was read.
std::optional<std::string> format_label(FileType type, const std::vector<FileFormat>& members);

}  // namespace loomset::gui::model
