/*
 * Refuses sample names that would break an output file, by throwing a format error that quotes the
 * name and says how to get past it. The checks share one signature, so require_names can run one
 * of them over the rows of a matrix through a function pointer. A check that finds nothing wrong
 * just returns, so a caller runs it before it starts to write.
 */
#include "library/writers/name_checks.h"

#include <algorithm>

#include "library/formats/format_error.h"
#include "library/formats/gene_text.h"
#include "library/model/value.h"

namespace loomset {

std::string rename_advice(std::string_view what) {
    return "switch on \"Sanitize names\" or rename the " + std::string(what);
}

namespace {

// "sample name 'x' of marker 'm'", as the messages begin.
std::string sample_name(std::string_view name, std::string_view marker) {
    std::string text = "sample name " + quote(name);
    // A matrix row belongs to no single marker; its caller passes an empty one and the phrase ends
    // after the sample.
    if (!marker.empty()) text += " of marker " + quote(marker);
    return text;
}

}  // namespace

void require_single_line_name(std::string_view name, std::string_view marker, const PathLike& path) {
    if (name.find_first_of("\r\n") == std::string_view::npos) return;
    throw_format_error(path, sample_name(name, marker) +
                                 " holds a line break, which would end the name in the middle; " +
                                 rename_advice("sample"));
}

void require_phylip_name(std::string_view name, std::string_view marker, const PathLike& path) {
    // Sanitising leaves an empty name empty, so only renaming helps.
    if (name.empty())
        throw_format_error(path, sample_name(name, marker) +
                                     " is empty, so PHYLIP readers would take the sequence for the name; "
                                     "rename the sample");
    // none_of is also true for an empty range, so the empty name has to be refused before this
    // line.
    if (std::none_of(name.begin(), name.end(), gene_text::is_space)) return;
    throw_format_error(path, sample_name(name, marker) +
                                 " holds white space, which PHYLIP readers take as the end of the name; " +
                                 rename_advice("sample"));
}

void require_names(const GeneRows& rows, NameCheck check, std::string_view marker, const PathLike& path) {
    // The first bad row throws and ends the loop, so the error is about the earliest one.
    for (std::size_t row = 0; row < rows.rows(); ++row)
        check(rows.name(row), marker, path);
}

}  // namespace loomset
