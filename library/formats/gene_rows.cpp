/*
 * Builds the message wording for a single gene once, from the column's name, so the shared checks
 * can report a problem without knowing the column.
 */
#include "library/formats/gene_rows.h"

namespace loomset {

namespace {

GeneRows::Wording gene_wording(const std::string& gene) {
    const std::string named = "gene '" + gene + "'";
    return {named + " has no sequences to write", "sequences of " + named,
            "sequences of " + named + " are all empty", " in " + named};
}

}  // namespace

ColumnRows::ColumnRows(const Series& column) : GeneRows(gene_wording(column.name())), column_(column) {}

}  // namespace loomset
