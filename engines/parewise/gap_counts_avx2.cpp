// count_site_gaps_avx2: gap counts per site in one streaming pass with AVX2.
//
// Why this shape: the work is bound by how the bytes are read. Whole rows are read in order (as
// a plain read does, with software prefetch ahead), three rows per update of the 8-bit counters
// so that the counters (in L2) cost little per byte. Gap membership is two nibble look-ups, the
// same cost for any number of gap characters.

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "engines/parewise/gap_counts_avx2.h"
#include "engines/simd/gap_sets.h"
#include "engines/simd/kernel.h"

namespace loomset::engines::parewise {

namespace {

using simd::gap_ones;

constexpr std::size_t kBlockRows = 255;  // 8-bit counters are flushed after this many rows
constexpr std::size_t kPrefetchAhead = 2048;

[[gnu::target("avx2")]] inline __m256i load(const void* p) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

// Adds the gaps of rows [r0, r1) over the first `w` sites (a multiple of 32) to `gaps8`.
[[gnu::target("avx2")]] void count_block(const std::string_view* rows, std::size_t r0, std::size_t r1,
                                         std::size_t w, const std::uint8_t* lo_table,
                                         const std::uint8_t* hi_table, std::uint8_t* gaps8) {
    const __m256i lo = load(lo_table), hi = load(hi_table);
    auto row = [&](std::size_t r) { return reinterpret_cast<const std::uint8_t*>(rows[r].data()); };
    std::size_t r = r0;
    for (; r + 3 <= r1; r += 3) {
        const std::uint8_t* p[3] = {row(r), row(r + 1), row(r + 2)};
        for (std::size_t j = 0; j < w; j += 32) {
            if (j % 64 == 0 && j + kPrefetchAhead < w) {
                for (const auto* q : p)
                    _mm_prefetch(reinterpret_cast<const char*>(q + j + kPrefetchAhead), _MM_HINT_T0);
            }
            __m256i g = load(gaps8 + j);
            for (const auto* q : p)
                g = _mm256_add_epi8(g, gap_ones(load(q + j), lo, hi));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(gaps8 + j), g);
        }
    }
    for (; r < r1; ++r) {
        for (std::size_t j = 0; j < w; j += 32) {
            const __m256i g = _mm256_add_epi8(load(gaps8 + j), gap_ones(load(row(r) + j), lo, hi));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(gaps8 + j), g);
        }
    }
}

}  // namespace

bool count_site_gaps_avx2(std::span<const std::string_view> rows, std::size_t columns,
                          const GapChars& gap_chars, std::vector<std::uint32_t>& gaps) {
    const auto lut = simd::make_gap_nibbles(std::string_view(gap_chars.data(), gap_chars.size()));
    if (!lut || !simd::cpu_has(simd::Kernel::avx2)) return false;

    gaps.assign(columns, 0);
    const std::size_t w = columns - columns % 32;
    std::vector<std::uint8_t> gaps8(w);
    for (std::size_t r0 = 0; r0 < rows.size(); r0 += kBlockRows) {
        std::fill_n(gaps8.data(), w, std::uint8_t{0});
        count_block(rows.data(), r0, std::min(rows.size(), r0 + kBlockRows), w, lut->lo.data(),
                    lut->hi.data(), gaps8.data());
        for (std::size_t j = 0; j < w; ++j)
            gaps[j] += gaps8[j];
    }
    for (const auto& row : rows) {  // the sites past the last whole vector
        for (std::size_t j = w; j < columns; ++j)
            gaps[j] += lut->table[static_cast<std::uint8_t>(row[j])] ? 1 : 0;
    }
    return true;
}

}  // namespace loomset::engines::parewise
