/*
 * Copies a gene's column into named text records, runs the outlier engine on them and stores the
 * result under the marker's name. call() does the bookkeeping, while the static test() touches no
 * member and takes the coefficient and log as arguments.
 */
#include "engines/stray_finder/op_strayfinder.h"

#include "engines/stray_finder/strayfinder.h"
#include "library/model/sample_index.h"

namespace loomset::engines {

OpStrayfinder::Outcome OpStrayfinder::test(const GeneSeries& gene, double iqr, std::string* log) {
    const Series& column = gene.column();
    stray_finder::InputSequence input{column.name(), {}};
    input.records.reserve(column.size());
    for (std::size_t row = 0; row < column.size(); ++row)
        input.records.push_back({key_text(column.key(row)), std::string(column.text(row))});
    try {
        // No column is ever left out for gaps; all sequences compared at once, one trial.
        stray_finder::Strayfinder finder({.input = std::move(input),
                                          .gap_percent_cut = 100.0,
                                          .IQR_coefficient = iqr,
                                          .write_none = true,
                                          .log = log});
        // Must run before outliers(), which reads the tally this call fills. The returned verdicts
        // repeat that tally and are dropped.
        finder();
        return finder.outliers();
    } catch (const std::exception& e) {
        // A std::string picks the variant's second alternative, which is how callers tell a
        // failure from an empty list of outliers.
        return std::string(e.what());
    }
}

std::optional<GeneSeries> OpStrayfinder::call(const GeneSeries& gene) {
    // A gene without a series has no column to name or test, so it leaves no entry in the map.
    if (!gene.series) return gene;
    outliers[gene.column().name()] = test(gene, get("iqr").as_real());
    return gene;
}

}  // namespace loomset::engines
