/*
 * Lays the genes of a stream end to end in arrival order, using a cursor kept between calls; both
 * checks come before any change, so a refused gene leaves the cursor and the list untouched.
 */
#include "library/operators/charsets.h"

#include <algorithm>

#include "library/model/sequence_utils.h"

namespace loomset {

std::optional<GeneSeries> OpExtractCharsets::call(const GeneSeries& gene) {
    const Series& column = gene.column();
    // Absent entries are left out: a join fills them to the gene's length.
    if (std::none_of(column.sequences().begin(), column.sequences().end(),
                     [](const auto& p) { return p != nullptr; }))
        throw ValueError("cannot place gene " + quote(gene.name()) +
                         " in the concatenation: it has no sequences");
    if (!has_uniform_length(column))
        throw ValueError("cannot place gene " + quote(gene.name()) +
                         " in the concatenation: its sequences are not all of the same length");
    // Any present sequence gives the gene's length, because they were just found to agree.
    std::size_t length = 0;
    for (const auto& text : column.sequences()) {
        if (text) {
            length = text->size();
            break;
        }
    }
    Charset charset{gene.name(), cursor_, static_cast<long>(length), gene.reading_frame, gene.codon_names};
    // With the cursor at 1, a gene of length 300 is recorded at 1 and the next gene starts at 301.
    cursor_ += charset.length;
    charsets_.push_back(std::move(charset));
    return gene;
}

}  // namespace loomset
