#pragma once
// Small routines on sequence texts and gene columns.

#include <string>
#include <string_view>

#include "library/model/series.h"

namespace loomset {

// The text reversed, with every nucleotide complemented in its own case: A<->T, C<->G and
// the two-way ambiguity codes R<->Y, K<->M, B<->V, D<->H. N, S, W, gaps, "?" and every
// other character stay as they are.
std::string reverse_complement(std::string_view text);

// The text without `prefix` when it starts with it, else the text.
std::string_view removeprefix(std::string_view text, std::string_view prefix);

// The text padded with `filler` to `length` characters, on the right or, with `at_start`,
// on the left. `length` is at least the text's length.
SequencePtr padded_text(std::string_view text, std::size_t length, char filler, bool at_start = false);

// Absent entries become empty texts, then every entry is padded on the right with
// `filler` to the length of the column's longest entry. Entries that need no change keep
// their bytes.
Series fill_empty(const Series& column, char filler);

// True when the longest and the shortest present entry have the same length; false for a
// column with no present entry.
bool has_uniform_length(const Series& column);

}  // namespace loomset
