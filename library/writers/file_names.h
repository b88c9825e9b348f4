#pragma once
// Names that become file names inside an output folder or archive. Marker names come from
// the data and file-name parameters from the user; neither may place a file outside the
// output or hide it, so such names are refused rather than followed.

#include <string>
#include <string_view>

#include "library/files/path_like.h"

namespace loomset {

// Why `name` cannot be a file name at the root of a folder or archive (empty, "." or
// "..", holding a path separator or a NUL byte), or nothing when it can.
const char* unsafe_file_name_reason(std::string_view name);

// The file name of a marker's entry: its name and `extension`. An unsafe marker name is
// refused (FormatError) naming the marker and `container`.
std::string marker_file_name(const std::string& marker, std::string_view extension,
                             const PathLike& container);

}  // namespace loomset
