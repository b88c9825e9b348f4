#pragma once
// One-call conversion between any two supported layouts.

#include <filesystem>
#include <string>

#include "library/files/file_types.h"

namespace loomset {

class FileWriter;

// Reads `source` (detected by content) and writes it to `dest`/`name` plus the extension
// of (to_type, to_format), printing an "Input: ..." line before reading and an
// "Output: ..." line after writing. Returns the target path.
std::filesystem::path convert(const std::filesystem::path& source, const std::filesystem::path& dest,
                              const std::string& name, FileType to_type, FileFormat to_format);
// The same with a writer prepared by the caller (its parameters set).
std::filesystem::path convert(const std::filesystem::path& source, const std::filesystem::path& dest,
                              const std::string& name, FileWriter& writer);

}  // namespace loomset
