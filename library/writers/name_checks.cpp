#include "library/writers/name_checks.h"

#include "library/formats/ali.h"
#include "library/formats/fasta.h"
#include "library/formats/format_error.h"
#include "library/formats/gene_text.h"
#include "library/model/value.h"

namespace loomset {

namespace {

void require_single_line_names(const GeneSeries& gene, const PathLike& path) {
    const Series& column = gene.column();
    for (std::size_t row = 0; row < column.size(); ++row)
        require_single_line_name(gene_text::entry_name(column, row), column.name(), path);
}

}  // namespace

std::string rename_advice(std::string_view what) {
    return "switch on \"Sanitize names\" or rename the " + std::string(what);
}

void require_single_line_name(std::string_view name, std::string_view marker, const PathLike& path) {
    if (name.find_first_of("\r\n") == std::string_view::npos) return;
    std::string problem = "sample name " + quote(name);
    if (!marker.empty()) problem += " of marker " + quote(marker);
    throw_format_error(path, problem + " holds a line break, which would end the name in the middle; " +
                                 rename_advice("sample"));
}

void fasta_gene_to_path(const GeneSeries& gene, const PathLike& path) {
    require_single_line_names(gene, path);
    fasta::gene_to_path(gene, path);
}

void ali_gene_to_path(const GeneSeries& gene, const PathLike& path) {
    require_single_line_names(gene, path);
    ali::gene_to_path(gene, path);
}

}  // namespace loomset
