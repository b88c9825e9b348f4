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

    // Nothing reads the bytes before `to` again, except those before `from`, which kept texts
    // point into. A reader that copies what it keeps (records over several lines) says so as
    // it goes, and the memory of a large file's whole pages in between goes back to the
    // system, so that reading it does not hold the file twice. Those bytes are then gone.
    virtual void release(std::size_t /*from*/, std::size_t /*to*/) const {}

protected:
    std::string_view bytes_;
};

// The content of `path`; errors are OSError naming the path, as for open_read().
std::shared_ptr<const FileBytes> read_file_bytes(const PathLike& path);

}  // namespace loomset
