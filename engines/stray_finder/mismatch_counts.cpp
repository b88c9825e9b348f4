#include "engines/stray_finder/mismatch_counts.h"

#include <algorithm>
#include <cstring>

#include "library/util/error.h"

namespace loomset::engines::stray_finder {

namespace {

// Rows compared at once: two rows against four. Each loaded block of a row serves several
// pairs, and the eight byte counters plus the loaded blocks fit the vector registers.
constexpr std::size_t kRowsX = 2;
constexpr std::size_t kRowsY = 4;
// Columns compared per pass, and the bytes of a block of rows meant to stay in the second-level
// cache for that pass.
constexpr std::size_t kPanelBytes = 8192;
constexpr std::size_t kBlockBytes = 256 * 1024;

// Generic vector types of W bytes (GCC and Clang vector extensions).
template <std::size_t W>
struct Vectors;
template <>
struct Vectors<16> {
    typedef std::uint8_t Bytes __attribute__((vector_size(16)));
    typedef std::uint64_t Words __attribute__((vector_size(16)));
};
template <>
struct Vectors<32> {
    typedef std::uint8_t Bytes __attribute__((vector_size(32)));
    typedef std::uint64_t Words __attribute__((vector_size(32)));
};
template <>
struct Vectors<64> {
    typedef std::uint8_t Bytes __attribute__((vector_size(64)));
    typedef std::uint64_t Words __attribute__((vector_size(64)));
};

// Sum of the W byte counters in `counts`: pairs of bytes, then of 16-bit and 32-bit halves are
// added within each 64-bit word, and the words last.
template <std::size_t W>
[[gnu::always_inline]] inline std::uint64_t sum_bytes(const typename Vectors<W>::Bytes& counts) {
    using Words = typename Vectors<W>::Words;
    Words v;
    std::memcpy(&v, &counts, W);
    v = (v & 0x00FF00FF00FF00FFULL) + ((v >> 8) & 0x00FF00FF00FF00FFULL);
    v = (v & 0x0000FFFF0000FFFFULL) + ((v >> 16) & 0x0000FFFF0000FFFFULL);
    v = (v & 0x00000000FFFFFFFFULL) + (v >> 32);
    std::uint64_t sum = 0;
    for (std::size_t lane = 0; lane < W / 8; ++lane)
        sum += v[lane];
    return sum;
}

// Adds the equal bytes of rows x[a] and y[b] over `length` bytes (a multiple of W) to
// matches[a * kRowsY + b]. Written with generic vectors and inlined into one function per
// instruction set, so the same source serves every target. Byte counters take at most 255
// steps before they are summed, so they never overflow.
template <std::size_t W>
[[gnu::always_inline]] inline void match_block(const std::uint8_t* const* x, const std::uint8_t* const* y,
                                               std::size_t length, std::uint32_t* matches) {
    using Bytes = typename Vectors<W>::Bytes;
    constexpr std::size_t kPairs = kRowsX * kRowsY;
    constexpr std::size_t kByteSteps = 255;

    for (std::size_t offset = 0; offset < length;) {
        const std::size_t end = std::min(length, offset + kByteSteps * W);
        Bytes counts[kPairs] = {};
        for (; offset < end; offset += W) {
            Bytes x0, x1;  // unaligned loads
            std::memcpy(&x0, x[0] + offset, W);
            std::memcpy(&x1, x[1] + offset, W);
            for (std::size_t b = 0; b < kRowsY; ++b) {
                Bytes yb;
                std::memcpy(&yb, y[b] + offset, W);
                // An equal byte compares as all ones (255): subtracting it adds 1, wrapping.
                counts[b] -= __builtin_bit_cast(Bytes, x0 == yb);
                counts[kRowsY + b] -= __builtin_bit_cast(Bytes, x1 == yb);
            }
        }
        for (std::size_t k = 0; k < kPairs; ++k) {
            matches[k] += static_cast<std::uint32_t>(sum_bytes<W>(counts[k]));
        }
    }
}

using BlockFunction = void (*)(const std::uint8_t* const*, const std::uint8_t* const*, std::size_t,
                               std::uint32_t*);

void match_block_generic(const std::uint8_t* const* x, const std::uint8_t* const* y, std::size_t length,
                         std::uint32_t* matches) {
    match_block<16>(x, y, length, matches);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define LOOMSET_X86_KERNELS 1
[[gnu::target("avx2")]] void match_block_avx2(const std::uint8_t* const* x, const std::uint8_t* const* y,
                                              std::size_t length, std::uint32_t* matches) {
    match_block<32>(x, y, length, matches);
}

[[gnu::target("avx512f,avx512bw")]] void match_block_avx512(const std::uint8_t* const* x,
                                                            const std::uint8_t* const* y, std::size_t length,
                                                            std::uint32_t* matches) {
    match_block<64>(x, y, length, matches);
}
#endif

BlockFunction block_function(simd::Kernel kernel) {
    switch (kernel) {
        case simd::Kernel::generic:
            return match_block_generic;
#ifdef LOOMSET_X86_KERNELS
        case simd::Kernel::avx2:
            return match_block_avx2;
        case simd::Kernel::avx512:
            return match_block_avx512;
#else
        default:
            break;
#endif
    }
    throw InternalError(std::string("Mismatch kernel not built: ") + simd::kernel_name(kernel));
}

}  // namespace

void MismatchTriangle::rows(std::size_t first, std::size_t count, std::vector<std::uint32_t>& out) const {
    out.resize(count * size_);
    for (std::size_t b = 0; b < count; ++b) {
        const std::size_t i = first + b;
        std::uint32_t* target = out.data() + b * size_;
        if (i > 0) std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(index(i, 0)), i, target);
        target[i] = 0;
    }
    // Stored row j holds the values of columns first .. first + count - 1 side by side.
    for (std::size_t j = first + 1; j < size_; ++j) {
        const std::uint32_t* source = data_.data() + index(j, first);
        const std::size_t width = std::min(count, j - first);
        for (std::size_t b = 0; b < width; ++b)
            out[b * size_ + j] = source[b];
    }
}

MismatchTriangle count_mismatches(std::span<const std::uint8_t* const> rows, std::size_t stride,
                                  const std::function<void(std::size_t)>& rows_done) {
    // Whichever bench/strayfinder measured faster for the kernel: bit planes where the vector
    // population count exists, bytes where a count takes a scalar instruction per word or more.
    const simd::Kernel kernel = simd::active_kernel();
#if defined(__x86_64__) && defined(__GNUC__)
    if (kernel == simd::Kernel::avx512 && __builtin_cpu_supports("avx512vpopcntdq"))
        return count_mismatches_planes(rows, stride, kernel, rows_done);
#endif
    return count_mismatches(rows, stride, kernel, rows_done);
}

MismatchTriangle count_mismatches(std::span<const std::uint8_t* const> rows, std::size_t stride,
                                  simd::Kernel kernel, const std::function<void(std::size_t)>& rows_done) {
    if (stride % 64 != 0) throw InternalError("Comparison rows must be padded to 64 bytes.");
    const BlockFunction block = block_function(kernel);
    const std::size_t n = rows.size();
    const std::size_t panel = std::min(stride, kPanelBytes);
    const std::size_t block_rows = std::clamp<std::size_t>(kBlockBytes / panel / 2 * 2, 2, 64);
    MismatchTriangle triangle(n);  // holds equal-byte counts until the end
    std::uint32_t matches[kRowsX * kRowsY];

    // Rows are finished a block at a time, in order. Within a block and a panel of columns the
    // block's rows stay in the second-level cache while each group of earlier rows, loaded once
    // into the first level, is compared with all of them. Slots past the end of a group repeat
    // a valid row and their counts are dropped.
    for (std::size_t first = 0; first < n; first += block_rows) {
        const std::size_t end = std::min(n, first + block_rows);
        for (std::size_t column = 0; column < stride; column += panel) {
            const std::size_t length = std::min(panel, stride - column);
            for (std::size_t j = 0; j + 1 < end; j += kRowsY) {
                const std::uint8_t* y[kRowsY];
                for (std::size_t b = 0; b < kRowsY; ++b)
                    y[b] = rows[std::min(j + b, end - 1)] + column;
                // The first row pair with a partner in this group.
                const std::size_t start = j <= first ? first : first + ((j - first) & ~std::size_t{1});
                for (std::size_t i = start; i < end; i += kRowsX) {
                    const std::uint8_t* x[kRowsX];
                    for (std::size_t a = 0; a < kRowsX; ++a)
                        x[a] = rows[std::min(i + a, end - 1)] + column;
                    std::fill(std::begin(matches), std::end(matches), 0);
                    block(x, y, length, matches);
                    for (std::size_t a = 0; a < kRowsX && i + a < end; ++a) {
                        for (std::size_t b = 0; b < kRowsY && j + b < i + a; ++b) {
                            triangle.add(i + a, j + b, matches[a * kRowsY + b]);
                        }
                    }
                }
            }
        }
        for (std::size_t i = first; i < end; ++i) {
            for (std::size_t j = 0; j < i; ++j)
                triangle.set(i, j, static_cast<std::uint32_t>(stride) - triangle(i, j));
        }
        if (rows_done) {
            for (std::size_t r = first + 1; r <= end; ++r)
                rows_done(r);
        }
    }
    return triangle;
}

}  // namespace loomset::engines::stray_finder
