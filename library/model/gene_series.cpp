/*
 * Builds a gene from its column and metadata and routes its name through the column, so a gene
 * without a column can exist but has no name to read or change.
 */
#include "library/model/gene_series.h"

#include "library/util/error.h"

namespace loomset {

GeneSeries::GeneSeries(std::optional<Series> series, int genetic_code, int reading_frame,
                       CodonNames codon_names, std::string missing, std::string gap)
    : series(std::move(series)),
      genetic_code(genetic_code),
      reading_frame(reading_frame),
      codon_names(std::move(codon_names)),
      missing(std::move(missing)),
      gap(std::move(gap)) {}

const std::string& GeneSeries::name() const {
    return column().name();
}

void GeneSeries::set_name(std::string name) {
    if (!series) throw InternalError("cannot rename a gene that has no column");
    series->set_name(std::move(name));
}

const Series& GeneSeries::column() const {
    // name() relies on this check too, so it throws rather than dereferencing an empty optional.
    if (!series) throw InternalError("gene has no column");
    return *series;
}

}  // namespace loomset
