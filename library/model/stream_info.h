#pragma once
// The identity of a gene stream that genes carry: its id and the file it was read from.
// A piped stream shares the record of the stream it was piped from.

#include <cstdint>
#include <optional>

#include "library/files/file_types.h"
#include "library/files/path_like.h"

namespace loomset {

struct StreamSource {
    FileType type;
    FileFormat format;
    PathLike path;
};

struct StreamInfo {
    std::uint64_t id = 0;
    std::optional<StreamSource> source;
};

}  // namespace loomset
