#include "engines/colsieve/column_counts.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engines/simd/gap_sets.h"
#include "engines/simd/kernel.h"

namespace loomset::engines::colsieve {

namespace {

using simd::gap_flag;
using simd::GapBytes;
using simd::make_gap_bytes;

// Columns handled together. Each row is read as one contiguous run of kChunk bytes (so the
// hardware prefetcher streams it, as for a plain read) while the 8-bit state of the chunk
// (3 bytes per column) stays in the L2 cache.
constexpr std::size_t kChunk = kColumnChunk;
// 8-bit counters are flushed into 32-bit totals after this many rows.
constexpr std::size_t kBlockRows = 255;

struct ChunkState {
    std::vector<std::uint8_t> cand8, votes8, gaps8;  // vote of the current block of rows
    std::vector<std::uint8_t> cand;                  // vote of all rows so far
    std::vector<std::uint32_t> votes, gaps, top;
    explicit ChunkState(std::size_t w) : cand8(w), votes8(w), gaps8(w), cand(w), votes(w), gaps(w), top(w) {}
};

// One row of the majority vote (Boyer-Moore) over `w` columns. Branch-free so that it
// vectorises: a gap leaves the vote alone, an empty vote takes the character, the same
// character adds a vote, another one removes one.
template <std::size_t N>
[[gnu::always_inline]] inline void vote_row(const std::uint8_t* __restrict p, std::size_t w,
                                            const GapBytes& set, std::uint8_t* __restrict cand8,
                                            std::uint8_t* __restrict votes8, std::uint8_t* __restrict gaps8) {
    std::array<std::uint8_t, 8> chars{};
    std::copy_n(set.chars.begin(), chars.size(), chars.begin());
#pragma GCC ivdep
    for (std::size_t j = 0; j < w; ++j) {
        const std::uint8_t x = p[j];
        const std::uint8_t gap = gap_flag<N>(x, chars, set);
        const std::uint8_t c = cand8[j];
        const std::uint8_t v = votes8[j];
        const std::uint8_t empty = static_cast<std::uint8_t>(v == 0);
        const std::uint8_t live = static_cast<std::uint8_t>(gap ^ 1);
        const std::uint8_t same = static_cast<std::uint8_t>(empty | (x == c));
        // +1 or -1 (255) for a residue, 0 for a gap.
        const auto step = static_cast<std::uint8_t>((2 * same - 1) & -live);
        cand8[j] = (empty & live) ? x : c;
        votes8[j] = static_cast<std::uint8_t>(v + step);
        gaps8[j] = static_cast<std::uint8_t>(gaps8[j] + gap);
    }
}

// The rows [r0, r1) over the chunk's columns, for simd::by_gap_set_size.
struct VoteRows {
    template <std::size_t N>
    [[gnu::always_inline]] static void run(const std::string_view* rows, std::size_t r0, std::size_t r1,
                                           std::size_t c0, std::size_t w, const GapBytes& set,
                                           ChunkState& s) {
        for (std::size_t r = r0; r < r1; ++r) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(rows[r].data()) + c0;
            vote_row<N>(p, w, set, s.cand8.data(), s.votes8.data(), s.gaps8.data());
        }
    }
};

// Majority vote per column of one chunk, with 8-bit state per block of rows merged into the
// 32-bit vote after each block.
[[gnu::always_inline]] inline void vote_chunk(const std::string_view* rows, std::size_t row_count,
                                              std::size_t c0, std::size_t w, const GapBytes& gap_set,
                                              ChunkState& s) {
    std::fill_n(s.cand.begin(), w, std::uint8_t{0});
    std::fill_n(s.votes.begin(), w, 0u);
    std::fill_n(s.gaps.begin(), w, 0u);
    for (std::size_t r0 = 0; r0 < row_count; r0 += kBlockRows) {
        const std::size_t r1 = std::min(row_count, r0 + kBlockRows);
        std::memset(s.cand8.data(), 0, w);
        std::memset(s.votes8.data(), 0, w);
        std::memset(s.gaps8.data(), 0, w);
        simd::by_gap_set_size<VoteRows>(gap_set, rows, r0, r1, c0, w, gap_set, s);
        // Merging two votes keeps the majority of the union, if there is one.
        for (std::size_t j = 0; j < w; ++j) {
            s.gaps[j] += s.gaps8[j];
            const std::uint32_t v = s.votes8[j];
            if (v == 0) continue;
            if (s.votes[j] == 0 || s.cand[j] == s.cand8[j]) {
                s.cand[j] = s.cand8[j];
                s.votes[j] += v;
            } else if (s.votes[j] >= v) {
                s.votes[j] -= v;
            } else {
                s.cand[j] = s.cand8[j];
                s.votes[j] = v - s.votes[j];
            }
        }
    }
}

// Counts the voted character of each column (only where a vote is left).
[[gnu::always_inline]] inline void count_votes_chunk(const std::string_view* rows, std::size_t row_count,
                                                     std::size_t c0, std::size_t w, ChunkState& s) {
    std::uint8_t* __restrict const hits8 = s.votes8.data();  // the block votes are merged by now
    const std::uint8_t* __restrict const cand = s.cand.data();
    std::fill_n(s.top.begin(), w, 0u);
    for (std::size_t r0 = 0; r0 < row_count; r0 += kBlockRows) {
        const std::size_t r1 = std::min(row_count, r0 + kBlockRows);
        std::memset(hits8, 0, w);
        for (std::size_t r = r0; r < r1; ++r) {
            const auto* __restrict p = reinterpret_cast<const std::uint8_t*>(rows[r].data()) + c0;
            for (std::size_t j = 0; j < w; ++j) {
                hits8[j] = static_cast<std::uint8_t>(hits8[j] + (p[j] == cand[j]));
            }
        }
        for (std::size_t j = 0; j < w; ++j)
            s.top[j] += hits8[j];
    }
    for (std::size_t j = 0; j < w; ++j) {
        if (s.votes[j] == 0) s.top[j] = 0;  // no majority: the candidate means nothing
    }
}

// One chunk's vote and count, compiled for each instruction set it vectorises for.
void majority_chunk_generic(const std::string_view* rows, std::size_t row_count, std::size_t c0,
                            std::size_t w, const GapBytes& gap_set, ChunkState& s) {
    vote_chunk(rows, row_count, c0, w, gap_set, s);
    count_votes_chunk(rows, row_count, c0, w, s);
}

[[gnu::target("avx2")]] void majority_chunk_avx2(const std::string_view* rows, std::size_t row_count,
                                                 std::size_t c0, std::size_t w, const GapBytes& gap_set,
                                                 ChunkState& s) {
    vote_chunk(rows, row_count, c0, w, gap_set, s);
    count_votes_chunk(rows, row_count, c0, w, s);
}

}  // namespace

ColumnCounts count_columns_majority(std::span<const std::string_view> rows, std::size_t columns,
                                    std::string_view gap_chars) {
    ColumnCounts out;
    out.gaps.resize(columns);
    out.top.resize(columns);
    if (rows.empty()) return out;
    const GapBytes gap_set = make_gap_bytes(gap_chars);
    const auto majority_chunk =
        simd::active_kernel() >= simd::Kernel::avx2 ? majority_chunk_avx2 : majority_chunk_generic;
    ChunkState state(std::min(kChunk, columns));
    for (std::size_t c0 = 0; c0 < columns; c0 += kChunk) {
        const std::size_t w = std::min(kChunk, columns - c0);
        majority_chunk(rows.data(), rows.size(), c0, w, gap_set, state);
        std::copy_n(state.gaps.begin(), w, out.gaps.begin() + static_cast<std::ptrdiff_t>(c0));
        std::copy_n(state.top.begin(), w, out.top.begin() + static_cast<std::ptrdiff_t>(c0));
    }
    return out;
}

ColumnCounts count_columns_exact(std::span<const std::string_view> rows, std::size_t columns,
                                 std::string_view gap_chars) {
    constexpr std::size_t kTile = 64;
    ColumnCounts out;
    out.gaps.resize(columns);
    out.top.resize(columns);
    const GapBytes gap_set = make_gap_bytes(gap_chars);
    std::vector<std::array<std::uint32_t, 256>> counts(kTile);
    for (std::size_t c0 = 0; c0 < columns; c0 += kTile) {
        const std::size_t w = std::min(kTile, columns - c0);
        for (auto& c : counts)
            c.fill(0);
        for (const auto& row : rows) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(row.data()) + c0;
            for (std::size_t j = 0; j < w; ++j)
                ++counts[j][p[j]];
        }
        for (std::size_t j = 0; j < w; ++j) {
            std::uint32_t gaps = 0, top = 0;
            for (std::size_t b = 0; b < 256; ++b) {
                if (gap_set.table[b]) {
                    gaps += counts[j][b];
                } else {
                    top = std::max(top, counts[j][b]);
                }
            }
            out.gaps[c0 + j] = gaps;
            out.top[c0 + j] = top;
        }
    }
    return out;
}

}  // namespace loomset::engines::colsieve
