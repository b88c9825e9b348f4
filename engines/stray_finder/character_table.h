#pragma once
// The alignment as 8-bit character codes: the column statistics over all records and the
// compact table of the columns kept for comparison.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engines/stray_finder/input_sequence.h"

namespace loomset::engines::stray_finder {

// Checks that the input can be analysed and returns its alignment length (the length of the
// last record's sequence). Throws ValueError for an empty marker or sequences of unequal length.
std::size_t alignment_length(const InputSequence& input);

// Lower-cases ASCII letters: the comparison ignores case.
std::uint8_t fold_case(std::uint8_t c);

struct ColumnStatistics {
    std::vector<double> entropy;            // Shannon entropy in bits, per column
    std::vector<std::uint32_t> gap_counts;  // number of "-" per column
    std::size_t depth = 0;                  // number of records

    double gap_fraction(std::size_t column) const {
        return static_cast<double>(gap_counts[column]) / static_cast<double>(depth);
    }
};

// Character fractions, entropy and gaps of every column, over all records (case folded).
// `length` is the checked alignment length.
ColumnStatistics column_statistics(const InputSequence& input, std::size_t length);

// The columns whose gap fraction is at most `gap_percent_cut` / 100, in alignment order.
std::vector<std::size_t> kept_columns(const ColumnStatistics& stats, double gap_percent_cut);

// Rows of the kept columns only, case folded, one contiguous row per record. Each row is padded
// with zeros to `stride()` bytes, a multiple of the comparison block, so a comparison can run over
// whole blocks: the padding is equal in every row and never counts as a difference.
class ComparisonTable {
public:
    static constexpr std::size_t kBlock = 64;

    ComparisonTable(const InputSequence& input, const std::vector<std::size_t>& columns);

    std::size_t rows() const { return rows_; }
    std::size_t columns() const { return columns_; }
    std::size_t stride() const { return stride_; }
    const std::uint8_t* row(std::size_t i) const { return data_.data() + i * stride_; }

private:
    std::size_t rows_ = 0;
    std::size_t columns_ = 0;
    std::size_t stride_ = 0;
    std::vector<std::uint8_t> data_;
};

}  // namespace loomset::engines::stray_finder
