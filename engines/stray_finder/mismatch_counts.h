#pragma once
// Number of differing columns for every pair of rows of a comparison table.
//
// The pair score of the method reduces to these counts: over the kept columns with entropies
// H and their maximum Hmax, the score of x against y is
//     E(x, y) = sum over matches of H + sum over mismatches of (H - Hmax)
//             = sum of all H - Hmax * mismatches(x, y),
// so the largest score of a column is a sequence against itself and the distance
// D(x, y) = E(y, y) - E(x, y) = Hmax * mismatches(x, y). Counting equal bytes is an integer
// operation that vectorises well, and keeps every later comparison exact.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engines/simd/kernel.h"

namespace loomset::engines::stray_finder {

// Symmetric matrix with a zero diagonal, stored as its lower triangle.
class MismatchTriangle {
public:
    MismatchTriangle() = default;
    explicit MismatchTriangle(std::size_t size) : size_(size), data_(size * (size - (size > 0)) / 2) {}

    std::size_t size() const { return size_; }
    std::uint32_t operator()(std::size_t i, std::size_t j) const {
        if (i == j) return 0;
        return i > j ? data_[index(i, j)] : data_[index(j, i)];
    }
    // Pairs with j < i only.
    void set(std::size_t i, std::size_t j, std::uint32_t value) { data_[index(i, j)] = value; }
    void add(std::size_t i, std::size_t j, std::uint32_t value) { data_[index(i, j)] += value; }

    // Rows first .. first + count - 1 of the full matrix, one after the other, into `out`
    // (resized to count * size()). The part above the diagonal is read a stored row at a time,
    // so a block of rows costs one pass over the triangle instead of one cache miss per value.
    void rows(std::size_t first, std::size_t count, std::vector<std::uint32_t>& out) const;

private:
    static std::size_t index(std::size_t i, std::size_t j) { return i * (i - 1) / 2 + j; }  // j < i

    std::size_t size_ = 0;
    std::vector<std::uint32_t> data_;
};

// Counts, for every pair of `rows` (each `stride` bytes, a multiple of 64, padding equal in all
// rows), the bytes that differ, with simd::active_kernel() or the given kernel (all give the
// same counts; without a kernel, bytes or bit planes, whichever is faster with the active one).
// Rows are filled in order, each against the rows before it;
// `rows_done(count)` is called after each row with the number of rows finished so far.
MismatchTriangle count_mismatches(std::span<const std::uint8_t* const> rows, std::size_t stride,
                                  const std::function<void(std::size_t)>& rows_done = {});
MismatchTriangle count_mismatches(std::span<const std::uint8_t* const> rows, std::size_t stride,
                                  simd::Kernel kernel,
                                  const std::function<void(std::size_t)>& rows_done = {});
// The same counts from the rows packed as bit planes (mismatch_planes.cpp).
MismatchTriangle count_mismatches_planes(std::span<const std::uint8_t* const> rows, std::size_t stride,
                                         simd::Kernel kernel,
                                         const std::function<void(std::size_t)>& rows_done = {});

}  // namespace loomset::engines::stray_finder
