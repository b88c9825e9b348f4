#pragma once
// Tab files: one row per sample, descriptive columns that form the sample key, and one
// "sequence_{marker}" column per marker.
// Quoting: a cell holding a tab, a double quote or a line break is enclosed in double
// quotes with inner quotes doubled (quoted cells may span lines). Not supported: other
// delimiters, comment lines, typed cells (every cell is text).

#include <string>

#include "library/files/path_like.h"
#include "library/model/gene_dataframe.h"
#include "library/model/gene_stream.h"

namespace loomset::tab {

inline constexpr const char* kSequencePrefix = "sequence_";

GeneDataFrame dataframe_from_path(const PathLike& path, const std::string& sequence_prefix = kSequencePrefix);
GeneStream stream_from_path(const PathLike& path, const std::string& sequence_prefix = kSequencePrefix);
void stream_to_path(GeneStream stream, const PathLike& path,
                    const std::string& sequence_prefix = kSequencePrefix);

}  // namespace loomset::tab
