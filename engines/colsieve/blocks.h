#pragma once
// The rejection stages of the Gblocks method. Each works on the run-length block list of
// the alignment (whose lengths add up to the number of columns) and returns a new list.

#include <string>
#include <string_view>
#include <vector>

#include "engines/colsieve/letters.h"

namespace loomset::engines::colsieve {

using BlockList = std::vector<Block>;

// One block per maximal run of equal letters.
BlockList blocks_from_letters(std::string_view letters);
// Every column's letter, blocks expanded.
std::string letters_from_blocks(const BlockList& blocks);

// NonConserved blocks longer than `cp` columns become Rejected.
BlockList reject_nonconserved(BlockList blocks, long long cp);
// Rejection spreads from each Rejected block over the neighbouring blocks that are not
// HighlyConserved, first left to right, then right to left.
BlockList reject_flanks(BlockList blocks);
// Each run of non-rejected blocks between Rejected ones whose total length is below
// `min_length` becomes one Rejected block of that length.
BlockList reject_short(const BlockList& blocks, long long min_length);
// NonConserved blocks holding at least one gappy column become Rejected. `gappy_prefix[i]`
// is the number of gappy columns before column i (size: columns + 1).
BlockList reject_gaps(BlockList blocks, const std::vector<std::size_t>& gappy_prefix);
// "#" for the columns of non-rejected blocks, "." for the others.
std::string mask_from_blocks(const BlockList& blocks);

}  // namespace loomset::engines::colsieve
