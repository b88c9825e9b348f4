#pragma once
// FASTA gene files: one marker per file, one record per sample.
// Not supported: descriptions apart from the name (the whole header is the name),
// comment lines (";"), several markers in one file.

#include <memory>

#include "library/files/file_bytes.h"
#include "library/files/path_like.h"
#include "library/formats/gene_rows.h"
#include "library/model/gene_series.h"

namespace loomset::fasta {

GeneSeries gene_from_path(const PathLike& path);
// The same from the file's bytes, read already; `path` names it in messages.
GeneSeries gene_from_bytes(const PathLike& path, std::shared_ptr<const FileBytes> file);
void gene_to_path(const GeneSeries& gene, const PathLike& path);
// Writes the rows (one gene, or the writers' concatenated matrix) as one file.
void rows_to_path(const GeneRows& rows, const PathLike& path);

}  // namespace loomset::fasta
