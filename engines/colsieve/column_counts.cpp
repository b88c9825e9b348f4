#include "engines/colsieve/column_counts.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace loomset::engines::colsieve {

namespace {

// Columns handled together: the per-column state of a chunk stays in the L1 cache and the
// chunk's bytes of all rows (rows x kChunk) mostly stay in L2 for the second pass.
constexpr std::size_t kChunk = 512;
// 8-bit counters are flushed into 32-bit totals after this many rows.
constexpr std::size_t kBlockRows = 255;

struct GapSet {
    std::array<std::uint8_t, 256> chars{};
    std::size_t size = 0;
    std::array<bool, 256> table{};
};

GapSet make_gap_set(std::string_view gap_chars) {
    GapSet set;
    for (char ch : gap_chars) {
        const auto b = static_cast<std::uint8_t>(ch);
        if (!set.table[b]) {
            set.table[b] = true;
            set.chars[set.size++] = b;
        }
    }
    return set;
}

struct ChunkState {
    std::array<std::uint8_t, kChunk> is_gap;  // 1 for a gap character in the current row
    std::array<std::uint8_t, kChunk> cand8;
    std::array<std::uint8_t, kChunk> votes8;
    std::array<std::uint8_t, kChunk> gaps8;
    std::array<std::uint8_t, kChunk> cand;
    std::array<std::uint32_t, kChunk> votes;
    std::array<std::uint32_t, kChunk> gaps;
    std::array<std::uint32_t, kChunk> top;
};

// Majority vote (Boyer-Moore) per column over rows [first, last) of one chunk, with 8-bit
// state, merged into the 32-bit vote afterwards. Cloned for AVX2 where the CPU has it.
__attribute__((target_clones("avx2", "default"))) void vote_chunk(const std::string_view* rows,
                                                                  std::size_t row_count, std::size_t c0,
                                                                  std::size_t w, const GapSet& gap_set,
                                                                  ChunkState& s) {
    std::uint8_t* const is_gap = s.is_gap.data();
    std::uint8_t* const cand8 = s.cand8.data();
    std::uint8_t* const votes8 = s.votes8.data();
    std::uint8_t* const gaps8 = s.gaps8.data();
    for (std::size_t j = 0; j < w; ++j) {
        s.cand[j] = 0;
        s.votes[j] = 0;
        s.gaps[j] = 0;
    }
    for (std::size_t r0 = 0; r0 < row_count; r0 += kBlockRows) {
        const std::size_t r1 = std::min(row_count, r0 + kBlockRows);
        std::memset(cand8, 0, w);
        std::memset(votes8, 0, w);
        std::memset(gaps8, 0, w);
        for (std::size_t r = r0; r < r1; ++r) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(rows[r].data()) + c0;
            std::memset(is_gap, 0, w);
            for (std::size_t k = 0; k < gap_set.size; ++k) {
                const std::uint8_t g = gap_set.chars[k];
                for (std::size_t j = 0; j < w; ++j)
                    is_gap[j] |= static_cast<std::uint8_t>(p[j] == g);
            }
            for (std::size_t j = 0; j < w; ++j) {
                const std::uint8_t x = p[j];
                const std::uint8_t gap = is_gap[j];
                const std::uint8_t c = cand8[j];
                const std::uint8_t v = votes8[j];
                const bool empty = v == 0;
                // A gap leaves the vote alone; an empty vote takes the character; the same
                // character adds a vote, another one removes one.
                cand8[j] = (empty && !gap) ? x : c;
                const std::uint8_t up = static_cast<std::uint8_t>(v + 1);
                const std::uint8_t down = static_cast<std::uint8_t>(v - 1);
                votes8[j] = gap ? v : ((empty || x == c) ? up : down);
                gaps8[j] = static_cast<std::uint8_t>(gaps8[j] + gap);
            }
        }
        // Merging two votes keeps the majority of the union, if there is one.
        for (std::size_t j = 0; j < w; ++j) {
            s.gaps[j] += gaps8[j];
            const std::uint32_t v = votes8[j];
            if (v == 0) continue;
            if (s.votes[j] == 0 || s.cand[j] == cand8[j]) {
                if (s.votes[j] == 0) s.cand[j] = cand8[j];
                s.votes[j] += v;
            } else if (s.votes[j] >= v) {
                s.votes[j] -= v;
            } else {
                s.cand[j] = cand8[j];
                s.votes[j] = v - s.votes[j];
            }
        }
    }
}

// Counts the voted character of each column (only where a vote is left).
__attribute__((target_clones("avx2", "default"))) void count_votes_chunk(const std::string_view* rows,
                                                                         std::size_t row_count,
                                                                         std::size_t c0, std::size_t w,
                                                                         ChunkState& s) {
    std::uint8_t* const hits8 = s.votes8.data();
    const std::uint8_t* const cand = s.cand.data();
    for (std::size_t j = 0; j < w; ++j)
        s.top[j] = 0;
    for (std::size_t r0 = 0; r0 < row_count; r0 += kBlockRows) {
        const std::size_t r1 = std::min(row_count, r0 + kBlockRows);
        std::memset(hits8, 0, w);
        for (std::size_t r = r0; r < r1; ++r) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(rows[r].data()) + c0;
            for (std::size_t j = 0; j < w; ++j) {
                hits8[j] = static_cast<std::uint8_t>(hits8[j] + (p[j] == cand[j]));
            }
        }
        for (std::size_t j = 0; j < w; ++j)
            s.top[j] += hits8[j];
    }
    for (std::size_t j = 0; j < w; ++j) {
        if (s.votes[j] == 0) s.top[j] = 0;  // no majority: the candidate is meaningless
    }
}

}  // namespace

ColumnCounts count_columns_majority(std::span<const std::string_view> rows, std::size_t columns,
                                    std::string_view gap_chars) {
    ColumnCounts out;
    out.gaps.resize(columns);
    out.top.resize(columns);
    if (rows.empty()) return out;
    const GapSet gap_set = make_gap_set(gap_chars);
    auto state = std::make_unique<ChunkState>();
    for (std::size_t c0 = 0; c0 < columns; c0 += kChunk) {
        const std::size_t w = std::min(kChunk, columns - c0);
        vote_chunk(rows.data(), rows.size(), c0, w, gap_set, *state);
        count_votes_chunk(rows.data(), rows.size(), c0, w, *state);
        std::copy_n(state->gaps.begin(), w, out.gaps.begin() + static_cast<std::ptrdiff_t>(c0));
        std::copy_n(state->top.begin(), w, out.top.begin() + static_cast<std::ptrdiff_t>(c0));
    }
    return out;
}

ColumnCounts count_columns_exact(std::span<const std::string_view> rows, std::size_t columns,
                                 std::string_view gap_chars) {
    constexpr std::size_t kTile = 64;
    ColumnCounts out;
    out.gaps.resize(columns);
    out.top.resize(columns);
    const GapSet gap_set = make_gap_set(gap_chars);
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
