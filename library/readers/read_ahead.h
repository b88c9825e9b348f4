#pragma once
// Parsing the files of a folder or archive on a background thread, a few files ahead of
// the consumer. Reading a folder of many markers is mostly parsing; the consumer's work on
// each gene (filters, joins, writing) then overlaps with the parsing of the next files.
//
// The genes come out in the order of the items, exactly as a sequential read would give
// them; a parse error is thrown by the draw of that item (later items can still be drawn).
// Nothing is read before the first draw, and at most `depth` parsed genes wait unclaimed.
// Destroying the generator stops the thread after the file it is parsing.

#include <cstddef>
#include <functional>

#include "library/model/gene_stream.h"

namespace loomset {

// A generator over `count` items; `parse(i)` reads item i (called on the background thread,
// in order, once each).
GeneStream::Generator read_ahead(std::size_t count, std::function<GeneSeries(std::size_t)> parse,
                                 std::size_t depth = 2);

}  // namespace loomset
