#pragma once
// PHYLIP gene files. Written: a count line, then one line per sample with the name, a space
// and the whole sequence (relaxed, sequential). Read: that, and, when the count line gives the
// numbers of samples and columns, what other programs write: sequences wrapped over several
// lines or interleaved in blocks (names in the first block only), relaxed names (up to the
// first space) or strict ones (the first ten characters, which may hold spaces or run into
// the sequence), residues in groups separated by spaces, blank lines between blocks.
// Not supported: anything on the count line beyond the two numbers (options such as "I"),
// names repeated in the later blocks of an interleaved file, tabs as separators (a tab
// counts as a sequence character), and any layout but one line per sample when the count
// line is absent or cannot be read.

#include <memory>

#include "library/files/file_bytes.h"
#include "library/files/path_like.h"
#include "library/formats/gene_rows.h"
#include "library/model/gene_series.h"

namespace loomset::phylip {

GeneSeries gene_from_path(const PathLike& path);
// The same from the file's bytes, read already; `path` names it in messages.
GeneSeries gene_from_bytes(const PathLike& path, std::shared_ptr<const FileBytes> file);
void gene_to_path(const GeneSeries& gene, const PathLike& path);
// Writes the rows (one gene, or the writers' concatenated matrix) as one file.
void rows_to_path(const GeneRows& rows, const PathLike& path);

}  // namespace loomset::phylip
