#pragma once
// Tar archives, plain or compressed (gzip, bzip2, xz, zstd...), read through libarchive.
// Only read: the members are decompressed in one pass, since a compressed tar archive has no
// index to seek in.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "library/files/zip_path.h"

namespace loomset {

// True when the file's content is a tar archive (compressed or not), whatever its name.
bool has_tar_structure(const std::filesystem::path& path);

// Every regular member of the archive, decompressed into memory, as a read-only archive whose
// root is read like a zip archive's. Names lose a leading "./"; a later member of the same name
// replaces an earlier one, as when the archive is extracted. OSError naming the path when the
// archive cannot be read, or when its members expand to more than `max_expanded` bytes (a
// damaged or hostile archive must not take all the memory; the default is far above any dataset
// that fits this machine's memory once read).
inline constexpr std::uint64_t kMaxTarExpanded = std::uint64_t{16} << 30;
std::shared_ptr<ZipArchive> read_tar_archive(const std::filesystem::path& path,
                                             std::uint64_t max_expanded = kMaxTarExpanded);

// Visits the regular members in archive order with their name and up to `head` first bytes
// (`complete` when that is the whole member), decompressing no further than the member at
// which `visit` returns false.
void scan_tar_heads(
    const std::filesystem::path& path, std::size_t head,
    const std::function<bool(const std::string& name, std::string_view bytes, bool complete)>& visit);

}  // namespace loomset
