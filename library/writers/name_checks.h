#pragma once
// Names that would break an output are refused, naming the sample or marker and the file,
// rather than written into a file that its readers take apart differently. Sanitising
// removes every such character, so the messages point to it.

#include <string>
#include <string_view>

#include "library/files/path_like.h"
#include "library/model/gene_series.h"

namespace loomset {

// The advice of every such message.
std::string rename_advice(std::string_view what);

// Fails naming the file, the sample and (when given) the marker when `name` holds a line
// break, which ends a name in every line-based format.
void require_single_line_name(std::string_view name, std::string_view marker, const PathLike& path);

// The check for every sample of a gene, then the format module's gene_to_path.
void fasta_gene_to_path(const GeneSeries& gene, const PathLike& path);
void ali_gene_to_path(const GeneSeries& gene, const PathLike& path);

}  // namespace loomset
