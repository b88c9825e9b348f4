#pragma once
// A path accepted by the format modules: a filesystem path or a path inside a zip archive.

#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "library/files/byte_io.h"
#include "library/files/zip_path.h"

namespace loomset {

using PathLike = std::variant<std::filesystem::path, ZipPath>;

// The path as shown in messages.
std::string display(const PathLike& path);
std::string path_name(const PathLike& path);
std::string path_stem(const PathLike& path);
bool path_is_file(const PathLike& path);

// Opens for reading; OSError with the system's text and the path when it cannot.
std::unique_ptr<ByteReader> open_read(const PathLike& path);
// Opens for writing (creating or replacing); OSError naming the path when it cannot.
std::unique_ptr<ByteWriter> open_write(const PathLike& path);

// Filesystem versions, used directly where no zip path can occur.
std::unique_ptr<ByteReader> open_file_read(const std::filesystem::path& path);
std::unique_ptr<ByteWriter> open_file_write(const std::filesystem::path& path);

}  // namespace loomset
