#pragma once
// Per-column counting, the one pass over the alignment's bytes. Rows are read in place
// (no transposed copy); state lives in small per-chunk arrays so the inner loops run over
// contiguous 8-bit data and vectorise.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace loomset::engines::colsieve {

struct ColumnCounts {
    // Number of gap characters per column.
    std::vector<std::uint32_t> gaps;
    // Count of the most frequent non-gap character per column (0 when there is none);
    // see count_columns_majority for the one case where it is a lower bound.
    std::vector<std::uint32_t> top;
};

// Exact counts of the first `columns` columns (every row must be at least that long).
ColumnCounts count_columns_exact(std::span<const std::string_view> rows, std::size_t columns,
                                 std::string_view gap_chars);

// Gap counts are exact. `top` is exact for every column in which one character is a strict
// majority of the non-gap characters; for other columns it is at most half their number.
// So whenever 2 * threshold > rows.size(), `top >= threshold` is decided exactly (a count
// of at least such a threshold is a strict majority). Found with a majority vote per column
// and one counting pass for the voted character.
ColumnCounts count_columns_majority(std::span<const std::string_view> rows, std::size_t columns,
                                    std::string_view gap_chars);

}  // namespace loomset::engines::colsieve
