#pragma once
// Relaxed sequential PHYLIP gene files: a count line, then one line per sample with the
// name, a space and the whole sequence.
// Not supported: interleaved files, sequences wrapped over several lines, strict
// 10-character names without a separating space.

#include "library/files/path_like.h"
#include "library/formats/gene_rows.h"
#include "library/model/gene_series.h"

namespace loomset::phylip {

GeneSeries gene_from_path(const PathLike& path);
void gene_to_path(const GeneSeries& gene, const PathLike& path);
// Writes the rows (one gene, or the writers' concatenated matrix) as one file.
void rows_to_path(const GeneRows& rows, const PathLike& path);

}  // namespace loomset::phylip
