#pragma once
// One-call conversion between any two supported layouts.

#include <filesystem>
#include <string>

#include "library/files/file_types.h"

namespace loomset {

class FileWriter;

// `name` plus the extension of an output of (type, format), unless `name` already ends with
// that extension in any letter case.
std::string output_file_name(const std::string& name, FileType type, FileFormat format);

// Reads `source` (detected by content) and writes it to `dest`/output_file_name(name,
// to_type, to_format), printing an "Input: ..." line before reading and an
// "Output: ..." line after writing. Returns the target path.
std::filesystem::path convert(const std::filesystem::path& source, const std::filesystem::path& dest,
                              const std::string& name, FileType to_type, FileFormat to_format);
// The same with a writer prepared by the caller (its parameters set).
std::filesystem::path convert(const std::filesystem::path& source, const std::filesystem::path& dest,
                              const std::string& name, FileWriter& writer);

}  // namespace loomset
