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

// Columns per chunk of count_columns_majority (public so that tests cross several chunks).
inline constexpr std::size_t kColumnChunk = 32768;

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

// Exact gap counts, and for every column with at most `max_gaps` gaps: `top >= min_top` exactly
// when the true top count is, and then `top` is exact (other columns: `top` is a lower bound).
// Needs 2 * min_top > rows.size() (a count of min_top is then a strict majority). One pass over
// the rows where the CPU has AVX2 and every gap character is ASCII, count_columns_majority
// otherwise; columns whose candidate (voted over the first rows) may miss are recounted exactly.
ColumnCounts count_columns_candidate(std::span<const std::string_view> rows, std::size_t columns,
                                     std::string_view gap_chars, std::uint64_t min_top,
                                     std::uint64_t max_gaps);

}  // namespace loomset::engines::colsieve
