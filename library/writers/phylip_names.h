#pragma once
// PHYLIP readers split a line at its first space (and at line ends), so a sample name that
// holds white space would come back as a shorter name and a sequence starting with the
// rest of it. The PHYLIP writers refuse such names rather than write a file that cannot
// be read back.

#include <string_view>

#include "library/files/path_like.h"
#include "library/model/gene_series.h"

namespace loomset {

// Fails naming the file, the sample and (when given) the marker when `name` holds white
// space.
void require_phylip_name(std::string_view name, std::string_view marker, const PathLike& path);

// The check for every sample of a gene, then phylip::gene_to_path.
void phylip_gene_to_path(const GeneSeries& gene, const PathLike& path);

}  // namespace loomset
