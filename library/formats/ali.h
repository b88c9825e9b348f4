#pragma once
// ALI gene files: FASTA-like records with "#" comment lines, headers of the form
// ">NAME@TAG", "?" for missing data and "*" for gaps.
// Not supported: sequences wrapped over several lines (only the first line is read).

#include "library/files/path_like.h"
#include "library/model/gene_series.h"

namespace loomset::ali {

GeneSeries gene_from_path(const PathLike& path);
void gene_to_path(const GeneSeries& gene, const PathLike& path);

// The four header lines of a file of `otus` sequences of `length` characters, `unknown` of
// them "?" once written (the caller counts "N" and "n" too).
void write_header(ByteWriter& out, std::size_t length, std::size_t otus, std::size_t unknown);

}  // namespace loomset::ali
