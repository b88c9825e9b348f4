/*
 * Writes genes as a tab-separated table by extending the base filter chain with an optional
 * spreadsheet step and handing the result, with the sequence prefix, to the tab module.
 */
#include "library/writers/tab_writer.h"

#include "library/formats/tab.h"
#include "library/operators/operators.h"

namespace loomset {

TabWriter::TabWriter() {
    set("translate_missing", "?");
    set("translate_gap", "-");
}

std::shared_ptr<Group> TabWriter::params() {
    return params_of(
        {"sequence_prefix", "case", "translate_missing", "translate_gap", "sanitize", "spreadsheet"});
}

GeneStream TabWriter::filter(GeneStream stream) const {
    stream = FileWriter::filter(std::move(stream));
    // Follows the base chain, so it works on the sequences as they will be written.
    if (flag("spreadsheet")) stream = stream.pipe(OpSpreadsheetCompatibility());
    return stream;
}

void TabWriter::write_filtered(GeneStream stream, const std::filesystem::path& path) {
    tab::stream_to_path(std::move(stream), path, text("sequence_prefix"));
}

}  // namespace loomset
