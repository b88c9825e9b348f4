/*
 * Checks the sample names of a gene for white space and then writes the gene as PHYLIP. The whole
 * column is checked first, so a bad name in the last row still stops the export before
 * phylip::gene_to_path is called.
 */
#include "library/writers/phylip_names.h"

#include <algorithm>
#include <string>

#include "library/formats/format_error.h"
#include "library/formats/gene_text.h"
#include "library/formats/phylip.h"
#include "library/model/value.h"

namespace loomset {

void require_phylip_name(std::string_view name, std::string_view marker, const PathLike& path) {
    // An empty name passes, since none_of is true when there is nothing to test.
    if (std::none_of(name.begin(), name.end(), gene_text::is_space)) return;
    std::string problem = "sample name " + quote(name);
    if (!marker.empty()) problem += " of marker " + quote(marker);
    throw_format_error(path, problem +
                                 " holds white space, which PHYLIP readers take as the end of the name; "
                                 "switch on \"Sanitize names\" or rename the sample");
}

void phylip_gene_to_path(const GeneSeries& gene, const PathLike& path) {
    const Series& column = gene.column();
    for (std::size_t row = 0; row < column.size(); ++row)
        require_phylip_name(gene_text::entry_name(column, row), column.name(), path);
    phylip::gene_to_path(gene, path);
}

}  // namespace loomset
