// The pair counts from bit planes: the codes of a marker are renumbered 0 .. K - 1 and each
// row is stored as ceil(log2 K) planes of one bit per column, so a pair's mismatches over 64
// columns are one population count of the OR of the planes' XORs. A DNA marker (bases, gap,
// missing) needs three planes: 64 columns cost a few word operations instead of 64 bytes.

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "engines/stray_finder/mismatch_counts.h"
#include "library/util/error.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace loomset::engines::stray_finder {

namespace {

constexpr std::size_t kRowsX = 2;
constexpr std::size_t kRowsY = 4;
constexpr std::size_t kPairs = kRowsX * kRowsY;
constexpr std::size_t kVectorWords = 8;  // words of a plane are padded to whole 512-bit vectors
// Rows finished at once: their packed planes stay in the second-level cache.
constexpr std::size_t kBlockBytes = 256 * 1024;

// Rows as planes: row r's plane p is words [(r * planes + p) * words, ... + words).
struct Planes {
    std::size_t planes = 0;
    std::size_t words = 0;
    std::vector<std::uint64_t> data;
    const std::uint64_t* row(std::size_t r) const { return data.data() + r * planes * words; }
};

Planes pack(std::span<const std::uint8_t* const> rows, std::size_t stride) {
    std::array<std::uint8_t, 256> seen{};
    for (const std::uint8_t* row : rows)
        for (std::size_t c = 0; c < stride; ++c)
            seen[row[c]] = 1;
    std::array<std::uint8_t, 256> id{};
    std::size_t codes = 0;
    for (std::size_t b = 0; b < 256; ++b)
        if (seen[b]) id[b] = static_cast<std::uint8_t>(codes++);
    Planes packed;
    packed.planes =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::bit_width(codes > 0 ? codes - 1 : 0)));
    packed.words = (stride / 64 + kVectorWords - 1) / kVectorWords * kVectorWords;
    packed.data.assign(rows.size() * packed.planes * packed.words, 0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::uint64_t* target = packed.data.data() + r * packed.planes * packed.words;
        for (std::size_t w = 0; w < stride / 64; ++w) {
            std::uint64_t bits[8] = {};
            for (std::size_t c = 0; c < 64; ++c) {
                const std::uint64_t code = id[rows[r][w * 64 + c]];
                for (std::size_t p = 0; p < packed.planes; ++p)
                    bits[p] |= ((code >> p) & 1U) << c;
            }
            for (std::size_t p = 0; p < packed.planes; ++p)
                target[p * packed.words + w] = bits[p];
        }
    }
    return packed;
}

// Adds the mismatches of rows x[a] and y[b] to mismatches[a * kRowsY + b].
[[gnu::always_inline]] inline void differ_block_words(const std::uint64_t* const* x,
                                                      const std::uint64_t* const* y, std::size_t planes,
                                                      std::size_t words, std::uint32_t* mismatches) {
    std::uint64_t sums[kPairs] = {};
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t differ[kPairs] = {};
        for (std::size_t p = 0; p < planes; ++p) {
            const std::size_t at = p * words + w;
            for (std::size_t b = 0; b < kRowsY; ++b) {
                differ[b] |= x[0][at] ^ y[b][at];
                differ[kRowsY + b] |= x[1][at] ^ y[b][at];
            }
        }
        for (std::size_t k = 0; k < kPairs; ++k)
            sums[k] += static_cast<std::uint64_t>(std::popcount(differ[k]));
    }
    for (std::size_t k = 0; k < kPairs; ++k)
        mismatches[k] += static_cast<std::uint32_t>(sums[k]);
}

using BlockFunction = void (*)(const std::uint64_t* const*, const std::uint64_t* const*, std::size_t,
                               std::size_t, std::uint32_t*);

void differ_block_generic(const std::uint64_t* const* x, const std::uint64_t* const* y, std::size_t planes,
                          std::size_t words, std::uint32_t* mismatches) {
    differ_block_words(x, y, planes, words, mismatches);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define LOOMSET_X86_KERNELS 1
// The word loop with the processor's population count instruction.
[[gnu::target("avx2,popcnt")]] void differ_block_avx2(const std::uint64_t* const* x,
                                                      const std::uint64_t* const* y, std::size_t planes,
                                                      std::size_t words, std::uint32_t* mismatches) {
    differ_block_words(x, y, planes, words, mismatches);
}

// Eight words at once with the vector population count (AVX-512 VPOPCNTDQ).
[[gnu::target("avx512f,avx512bw,avx512vpopcntdq")]] void differ_block_avx512(const std::uint64_t* const* x,
                                                                             const std::uint64_t* const* y,
                                                                             std::size_t planes,
                                                                             std::size_t words,
                                                                             std::uint32_t* mismatches) {
    __m512i sums[kPairs];
    for (auto& sum : sums)
        sum = _mm512_setzero_si512();
    for (std::size_t w = 0; w < words; w += kVectorWords) {
        __m512i differ[kPairs];
        for (auto& d : differ)
            d = _mm512_setzero_si512();
        for (std::size_t p = 0; p < planes; ++p) {
            const std::size_t at = p * words + w;
            const __m512i x0 = _mm512_loadu_si512(x[0] + at);
            const __m512i x1 = _mm512_loadu_si512(x[1] + at);
            for (std::size_t b = 0; b < kRowsY; ++b) {
                const __m512i yb = _mm512_loadu_si512(y[b] + at);
                // 0xF6: a | (b ^ c), three inputs in one instruction.
                differ[b] = _mm512_ternarylogic_epi64(differ[b], x0, yb, 0xF6);
                differ[kRowsY + b] = _mm512_ternarylogic_epi64(differ[kRowsY + b], x1, yb, 0xF6);
            }
        }
        for (std::size_t k = 0; k < kPairs; ++k)
            sums[k] = _mm512_add_epi64(sums[k], _mm512_popcnt_epi64(differ[k]));
    }
    // Stored and added, not _mm512_reduce_add_epi64: GCC 12's header trips -Wuninitialized.
    for (std::size_t k = 0; k < kPairs; ++k) {
        alignas(64) std::uint64_t lanes[kVectorWords];
        _mm512_store_si512(lanes, sums[k]);
        std::uint64_t sum = 0;
        for (std::uint64_t lane : lanes)
            sum += lane;
        mismatches[k] += static_cast<std::uint32_t>(sum);
    }
}
#endif

BlockFunction block_function(simd::Kernel kernel) {
    switch (kernel) {
        case simd::Kernel::generic:
            return differ_block_generic;
#ifdef LOOMSET_X86_KERNELS
        case simd::Kernel::avx2:
            return differ_block_avx2;
        case simd::Kernel::avx512:
            // Some AVX-512 processors lack the vector population count.
            return __builtin_cpu_supports("avx512vpopcntdq") ? differ_block_avx512 : differ_block_avx2;
#else
        default:
            break;
#endif
    }
    throw InternalError(std::string("Mismatch kernel not built: ") + simd::kernel_name(kernel));
}

}  // namespace

MismatchTriangle count_mismatches_planes(std::span<const std::uint8_t* const> rows, std::size_t stride,
                                         simd::Kernel kernel,
                                         const std::function<void(std::size_t)>& rows_done) {
    if (stride % 64 != 0) throw InternalError("Comparison rows must be padded to 64 bytes.");
    const BlockFunction block = block_function(kernel);
    const Planes packed = pack(rows, stride);
    const std::size_t n = rows.size();
    const std::size_t row_bytes = packed.planes * packed.words * sizeof(std::uint64_t);
    const std::size_t block_rows = std::clamp<std::size_t>(kBlockBytes / row_bytes / 2 * 2, 2, 256);
    MismatchTriangle triangle(n);
    std::uint32_t mismatches[kPairs];

    // As the byte kernel: rows finished a block at a time, in order; slots past the end of a
    // group repeat a valid row and their counts are dropped.
    for (std::size_t first = 0; first < n; first += block_rows) {
        const std::size_t end = std::min(n, first + block_rows);
        for (std::size_t j = 0; j + 1 < end; j += kRowsY) {
            const std::uint64_t* y[kRowsY];
            for (std::size_t b = 0; b < kRowsY; ++b)
                y[b] = packed.row(std::min(j + b, end - 1));
            const std::size_t start = j <= first ? first : first + ((j - first) & ~std::size_t{1});
            for (std::size_t i = start; i < end; i += kRowsX) {
                const std::uint64_t* x[kRowsX];
                for (std::size_t a = 0; a < kRowsX; ++a)
                    x[a] = packed.row(std::min(i + a, end - 1));
                std::fill(std::begin(mismatches), std::end(mismatches), 0);
                block(x, y, packed.planes, packed.words, mismatches);
                for (std::size_t a = 0; a < kRowsX && i + a < end; ++a)
                    for (std::size_t b = 0; b < kRowsY && j + b < i + a; ++b)
                        triangle.set(i + a, j + b, mismatches[a * kRowsY + b]);
            }
        }
        if (rows_done)
            for (std::size_t r = first + 1; r <= end; ++r)
                rows_done(r);
    }
    return triangle;
}

}  // namespace loomset::engines::stray_finder
