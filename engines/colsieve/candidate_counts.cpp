// count_columns_candidate: one streaming pass over the rows with AVX2. A majority vote over the
// first rows guesses each column's most frequent character; the pass then counts gaps and that
// guess. Columns where the guess may be wrong are recounted exactly, so the result keeps the
// contract of count_columns_majority.
//
// Why this shape: on the target machines the work is bound by how the bytes are read. Whole rows
// are read in order (as a plain read does, with software prefetch ahead), three rows per update
// of the 8-bit counters, so that the counters (2 bytes per column, in L2) cost little per byte.

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "engines/colsieve/column_counts.h"
#include "engines/simd/gap_sets.h"
#include "engines/simd/kernel.h"

namespace loomset::engines::colsieve {

namespace {

using simd::gap_ones;
using simd::GapNibbles;
using simd::make_gap_nibbles;

// 8-bit counters are flushed into the 32-bit totals after this many rows (a multiple of 3).
constexpr std::size_t kBlockRows = 255;
// The majority vote that picks the candidates reads this many rows at most.
constexpr std::size_t kVoteRows = 255;
// How far ahead of the current position each row is prefetched, in bytes.
constexpr std::size_t kPrefetchAhead = 2048;

struct Lanes {
    std::vector<std::uint8_t> cand, hits8, gaps8;
    std::vector<std::uint32_t> hits, gaps;
    explicit Lanes(std::size_t w) : cand(w), hits8(w), gaps8(w), hits(w), gaps(w) {}
};

[[gnu::target("avx2")]] inline __m256i load(const void* p) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}
[[gnu::target("avx2")]] inline void store(void* p, __m256i v) {
    _mm256_storeu_si256(static_cast<__m256i*>(p), v);
}

// Majority vote (Boyer-Moore) over rows [0, m), m <= 255, for the first `w` columns (a multiple
// of 32): leaves the candidate of each column in lanes.cand.
[[gnu::target("avx2")]] void vote_candidates(const std::string_view* rows, std::size_t m, std::size_t w,
                                             const GapNibbles& lut, Lanes& lanes) {
    const __m256i lo = load(lut.lo.data()), hi = load(lut.hi.data());
    const __m256i zero = _mm256_setzero_si256(), ones = _mm256_set1_epi8(1), all = _mm256_set1_epi8(-1);
    if (w == 0) return;  // no whole stripe of 32 columns: nothing to vote on
    std::uint8_t* cand = lanes.cand.data();
    std::uint8_t* votes = lanes.hits8.data();  // free until the counting pass
    std::memset(cand, 0, w);
    std::memset(votes, 0, w);
    for (std::size_t r = 0; r < m; ++r) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(rows[r].data());
        for (std::size_t j = 0; j < w; j += 32) {
            const __m256i x = load(p + j);
            const __m256i live = _mm256_cmpeq_epi8(gap_ones(x, lo, hi), zero);  // -1 for a residue
            __m256i c = load(cand + j);
            const __m256i v = load(votes + j);
            c = _mm256_blendv_epi8(c, x, _mm256_and_si256(live, _mm256_cmpeq_epi8(v, zero)));
            // +1 for the candidate, -1 for another residue, 0 for a gap.
            const __m256i same = _mm256_cmpeq_epi8(x, c);
            const __m256i step =
                _mm256_and_si256(live, _mm256_or_si256(_mm256_andnot_si256(same, all), ones));
            store(cand + j, c);
            store(votes + j, _mm256_add_epi8(v, step));
        }
    }
}

// Adds rows [r0, r1) to the 8-bit gap and candidate counters of the first `w` columns.
[[gnu::target("avx2")]] void count_block(const std::string_view* rows, std::size_t r0, std::size_t r1,
                                         std::size_t w, const GapNibbles& lut, Lanes& lanes) {
    const __m256i lo = load(lut.lo.data()), hi = load(lut.hi.data());
    const std::uint8_t* cand = lanes.cand.data();
    std::uint8_t* hits = lanes.hits8.data();
    std::uint8_t* gaps = lanes.gaps8.data();
    auto row = [&](std::size_t r) { return reinterpret_cast<const std::uint8_t*>(rows[r].data()); };
    std::size_t r = r0;
    for (; r + 3 <= r1; r += 3) {
        const std::uint8_t* p[3] = {row(r), row(r + 1), row(r + 2)};
        for (std::size_t j = 0; j < w; j += 32) {
            if (j % 64 == 0 && j + kPrefetchAhead < w) {
                for (const auto* q : p)
                    _mm_prefetch(reinterpret_cast<const char*>(q + j + kPrefetchAhead), _MM_HINT_T0);
            }
            const __m256i c = load(cand + j);
            __m256i h = load(hits + j), g = load(gaps + j);
            for (const auto* q : p) {
                const __m256i x = load(q + j);
                h = _mm256_sub_epi8(h, _mm256_cmpeq_epi8(x, c));
                g = _mm256_add_epi8(g, gap_ones(x, lo, hi));
            }
            store(hits + j, h);
            store(gaps + j, g);
        }
    }
    for (; r < r1; ++r) {
        const std::uint8_t* q = row(r);
        for (std::size_t j = 0; j < w; j += 32) {
            const __m256i x = load(q + j);
            store(hits + j, _mm256_sub_epi8(load(hits + j), _mm256_cmpeq_epi8(x, load(cand + j))));
            store(gaps + j, _mm256_add_epi8(load(gaps + j), gap_ones(x, lo, hi)));
        }
    }
}

// Exact gap and top counts of the listed columns, 64 at a time.
void count_listed_exact(std::span<const std::string_view> rows, const std::vector<std::size_t>& columns,
                        const GapNibbles& lut, ColumnCounts& out) {
    constexpr std::size_t kTile = 64;
    std::vector<std::array<std::uint32_t, 256>> counts(kTile);
    for (std::size_t t0 = 0; t0 < columns.size(); t0 += kTile) {
        const std::size_t w = std::min(kTile, columns.size() - t0);
        for (std::size_t t = 0; t < w; ++t)
            counts[t].fill(0);
        for (const auto& row : rows) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(row.data());
            for (std::size_t t = 0; t < w; ++t)
                ++counts[t][p[columns[t0 + t]]];
        }
        for (std::size_t t = 0; t < w; ++t) {
            std::uint32_t gaps = 0, top = 0;
            for (std::size_t b = 0; b < 256; ++b) {
                if (lut.table[b]) {
                    gaps += counts[t][b];
                } else {
                    top = std::max(top, counts[t][b]);
                }
            }
            out.gaps[columns[t0 + t]] = gaps;
            out.top[columns[t0 + t]] = top;
        }
    }
}

}  // namespace

ColumnCounts count_columns_candidate(std::span<const std::string_view> rows, std::size_t columns,
                                     std::string_view gap_chars, std::uint64_t min_top,
                                     std::uint64_t max_gaps) {
    const auto lut = make_gap_nibbles(gap_chars);
    if (!lut || simd::active_kernel() < simd::Kernel::avx2 || 2 * min_top <= rows.size()) {
        return count_columns_majority(rows, columns, gap_chars);
    }
    ColumnCounts out;
    out.gaps.resize(columns);
    out.top.resize(columns);
    if (rows.empty()) return out;

    const std::size_t n = rows.size();
    const std::size_t w = columns - columns % 32;  // whole vectors; the rest is counted exactly
    Lanes lanes(w);
    vote_candidates(rows.data(), std::min(n, kVoteRows), w, *lut, lanes);
    for (std::size_t r0 = 0; r0 < n; r0 += kBlockRows) {
        std::fill_n(lanes.hits8.data(), w, std::uint8_t{0});
        std::fill_n(lanes.gaps8.data(), w, std::uint8_t{0});
        count_block(rows.data(), r0, std::min(n, r0 + kBlockRows), w, *lut, lanes);
        for (std::size_t j = 0; j < w; ++j) {
            lanes.hits[j] += lanes.hits8[j];
            lanes.gaps[j] += lanes.gaps8[j];
        }
    }

    // A count of at least min_top is a strict majority, so it can only be the candidate's when the
    // vote guessed right. Only columns where another character could still reach min_top, and
    // whose top count matters (few enough gaps), are recounted exactly, with the ones past the
    // last whole vector.
    std::vector<std::size_t> recount;
    for (std::size_t j = 0; j < w; ++j) {
        const std::uint64_t residues = n - lanes.gaps[j];
        const std::uint64_t hits = lut->table[lanes.cand[j]] ? 0 : lanes.hits[j];
        out.gaps[j] = lanes.gaps[j];
        out.top[j] = static_cast<std::uint32_t>(hits);
        if (lanes.gaps[j] <= max_gaps && hits < min_top && residues - hits >= min_top) recount.push_back(j);
    }
    for (std::size_t j = w; j < columns; ++j)
        recount.push_back(j);
    count_listed_exact(rows, recount, *lut, out);
    return out;
}

}  // namespace loomset::engines::colsieve
