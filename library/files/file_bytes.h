#pragma once
// The whole content of an input file or zip entry, read at once and held for as long as texts
// point into it: readers keep the texts of single-line records where they lie in these bytes
// instead of copying each into a text of its own.

#include <cstddef>
#include <memory>
#include <string_view>

#include "library/files/path_like.h"

namespace loomset {

class FileBytes {
public:
    virtual ~FileBytes() = default;
    std::string_view bytes() const { return bytes_; }

protected:
    std::string_view bytes_;
};

// The content of `path`; errors are OSError naming the path, as for open_read().
std::shared_ptr<const FileBytes> read_file_bytes(const PathLike& path);

}  // namespace loomset
