#pragma once
// Site gappyness and the automatic ("smart-gap") gappyness threshold.

#include <cstdint>
#include <vector>

#include "engines/parewise/types.h"

namespace loomset::engines::parewise {

// gaps / rows rounded to 4 decimals (x 10000, nearest integer with ties to even, / 10000).
// Rounding makes equal shares equal doubles, so thresholds taken from these values compare
// exactly. A site of an alignment without rows has gappyness 0.
double rounded_gappyness(std::uint32_t gaps, std::size_t rows);

// The threshold from the gappyness of every site (order does not matter).
double threshold_from_gappyness(const std::vector<double>& gappyness);

// The same from the gap count of every site (each at most `rows`), without sorting values.
double threshold_from_gap_counts(const std::vector<std::uint32_t>& gaps, std::size_t rows);

// The automatic gappyness threshold of an aligned alignment, between 0 and 1.
// ValueError for rows of different lengths or an alignment without sequences.
double smart_gap_threshold_determination(const Alignment& alignment, const GapChars& gap_chars);

}  // namespace loomset::engines::parewise
