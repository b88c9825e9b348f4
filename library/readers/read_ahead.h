#pragma once
// Parsing the files of a folder or archive on background threads, a few files ahead of
// the consumer. Reading a folder of many markers is mostly parsing; the consumer's work on
// each gene (filters, joins, writing) then overlaps with the parsing of the next files.
//
// The genes come out in the order of the items, exactly as a sequential read would give
// them; a parse error is thrown by the draw of that item (later items can still be drawn).
// Nothing is read before the first draw, and at most `depth` parsed genes wait unclaimed.
// Destroying the generator stops the threads after the files they are parsing.

#include <cstddef>
#include <functional>
#include <vector>

#include "library/model/gene_stream.h"

namespace loomset {

// A generator over `count` items; `parse(i)` reads item i, once each, on one of `workers`
// background threads, which take the items in order. With more than one worker `parse` must
// be safe to call on several threads at once.
GeneStream::Generator read_ahead(std::size_t count, std::function<GeneSeries(std::size_t)> parse,
                                 std::size_t depth = 2, std::size_t workers = 1);
// The same where an item holds any number of genes (none, or several), handed out in order.
GeneStream::Generator read_ahead_each(std::size_t count,
                                      std::function<std::vector<GeneSeries>(std::size_t)> parse,
                                      std::size_t depth = 2, std::size_t workers = 1);

}  // namespace loomset
