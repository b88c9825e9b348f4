#pragma once
// The single-gene format modules (FASTA, PHYLIP, ALI) by format: the one table in which the
// readers, the writers and their tests find them.

#include <memory>
#include <span>

#include "library/files/file_bytes.h"
#include "library/files/file_types.h"
#include "library/files/path_like.h"
#include "library/formats/gene_rows.h"
#include "library/model/gene_series.h"

namespace loomset {

struct GeneIO {
    FileFormat format;
    GeneSeries (*gene_from_path)(const PathLike& path);
    // The same from bytes read already (`path` names the file in messages).
    GeneSeries (*gene_from_bytes)(const PathLike& path, std::shared_ptr<const FileBytes> file);
    void (*gene_to_path)(const GeneSeries& gene, const PathLike& path);
    // The same layout from any rows: one gene, or the genes of a concatenated matrix.
    void (*rows_to_path)(const GeneRows& rows, const PathLike& path);
};

// FASTA, PHYLIP and ALI, in that order.
std::span<const GeneIO> gene_ios();
// The module of `format`; InternalError for a format that is not a single-gene one.
const GeneIO& gene_io(FileFormat format);

}  // namespace loomset
