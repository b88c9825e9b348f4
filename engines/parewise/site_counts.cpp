/*
 * Turns aligned rows into per-column results: gap counts, gap counts with a class, or full
 * character frequencies. The first two try the vector passes from widest to narrowest and end in
 * the generic pass, which scans the rows one chunk of columns at a time into a ChunkState.
 * quick_class reads the class off those small counters. Columns it cannot decide, like those a
 * vector pass leaves open, are collected in `open` and recounted by count_sites_exactly, which
 * overwrites both results for them. Frequencies take a separate path with 256 full counters per
 * column.
 */
#include "engines/parewise/site_counts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <string_view>

#include "engines/parewise/gap_counts_avx2.h"
#include "engines/parewise/site_counts_avx2.h"
#include "engines/parewise/site_counts_avx512.h"
#include "engines/simd/gap_sets.h"
#include "engines/simd/kernel.h"

namespace loomset::engines::parewise {

namespace {

using simd::gap_flag;
using simd::GapBytes;

GapBytes make_gap_bytes(const GapChars& gap_chars) {
    return simd::make_gap_bytes(std::string_view(gap_chars.data(), gap_chars.size()));
}

// Sites handled together. Each row is read as one contiguous run of kChunk bytes (streamed
// by the hardware prefetcher, as a plain read is) while the chunk's 8-bit state (6 bytes per
// site) stays in the L2 cache.
constexpr std::size_t kChunk = kGenericSiteChunk;
// 8-bit gap counters are flushed into 32-bit totals after this many rows.
constexpr std::size_t kBlockRows = 255;
// Sites counted exactly together (256 counters each).
constexpr std::size_t kTile = 64;

// ASCII upper case, branch-free so that it vectorises.
inline std::uint8_t upper(std::uint8_t x) {
    // The subtraction wraps in 8 bits, so one comparison tests both ends of the range: 'a' (97)
    // gives 0 and becomes 97 - 32 = 65, while '-' (45) gives 204 and stays as it is.
    const auto lower = static_cast<std::uint8_t>(static_cast<std::uint8_t>(x - 'a') < 26);
    return static_cast<std::uint8_t>(x - (lower << 5));
}

const std::uint8_t* row_at(const std::string_view& row, std::size_t c0) {
    return reinterpret_cast<const std::uint8_t*>(row.data()) + c0;
}

// Working arrays for one chunk, sized once for the widest chunk and reused. A shorter last chunk
// uses just the first `w` entries, and scan_chunk_body clears what it uses, so nothing carries
// over between chunks.
struct ChunkState {
    std::vector<std::uint8_t> gaps8;  // gaps in the current block of rows
    std::vector<std::uint32_t> gaps;
    // First and second distinct non-gap characters, their counts and the count of all other
    // non-gap characters, each count saturating at 2 (a count of 0 means "not seen yet").
    std::vector<std::uint8_t> a, ca, b, cb, co;
    explicit ChunkState(std::size_t w) : gaps8(w), gaps(w), a(w), ca(w), b(w), cb(w), co(w) {}
};

// One row over the chunk's `w` sites, branch-free so that it vectorises.
template <std::size_t N, bool Classify>
[[gnu::always_inline]] inline void scan_row(const std::uint8_t* __restrict p, std::size_t w,
                                            const GapBytes& set, ChunkState& s) {
    // Byte pointers may alias anything in C++, so without `__restrict` a store to one array could
    // change another and would stand in the way of vectorising the loop.
    std::uint8_t* __restrict const gaps8 = s.gaps8.data();
    std::uint8_t* __restrict const a = s.a.data();
    std::uint8_t* __restrict const ca = s.ca.data();
    std::uint8_t* __restrict const b = s.b.data();
    std::uint8_t* __restrict const cb = s.cb.data();
    std::uint8_t* __restrict const co = s.co.data();
    std::array<std::uint8_t, 8> chars{};
    std::copy_n(set.chars.begin(), chars.size(), chars.begin());
#pragma GCC ivdep
    for (std::size_t j = 0; j < w; ++j) {
        // Gaps are matched on the byte as read, not upper-cased. The addition and the `^ 1` below
        // both rely on gap_flag giving exactly 0 or 1.
        gaps8[j] = static_cast<std::uint8_t>(gaps8[j] + gap_flag<N>(p[j], chars, set));
        if constexpr (Classify) {
            // Classes compare upper-cased characters with the gap characters.
            const std::uint8_t x = upper(p[j]);
            const std::uint8_t residue = gap_flag<N>(x, chars, set) ^ 1;
            const std::uint8_t ca_j = ca[j], cb_j = cb[j], co_j = co[j];
            // Whether a slot is taken is read from its count, not from the stored character,
            // because a cleared slot holds 0 and could otherwise match a zero byte in a row.
            const std::uint8_t seen_a = ca_j != 0, seen_b = cb_j != 0;
            const std::uint8_t is_a = x == a[j], is_b = x == b[j];
            // For a residue exactly one of the five flags new_a, more_a, new_b, more_b and more_o
            // is 1; for a gap all are 0. A column A, C, A, G ends with a = A, ca = 2, b = C, cb =
            // 1, co = 1.
            const std::uint8_t new_a = residue & (seen_a ^ 1);
            const std::uint8_t more_a = residue & seen_a & is_a;
            const std::uint8_t not_a = residue & seen_a & (is_a ^ 1);
            const std::uint8_t new_b = not_a & (seen_b ^ 1);
            const std::uint8_t more_b = not_a & seen_b & is_b;
            const std::uint8_t more_o = not_a & seen_b & (is_b ^ 1);
            a[j] = new_a ? x : a[j];
            b[j] = new_b ? x : b[j];
            // Stopping at 2 keeps these counters from overflowing however many rows there are, so
            // unlike gaps8 they need no flush.
            ca[j] = static_cast<std::uint8_t>(ca_j + (new_a | (more_a & (ca_j < 2))));
            cb[j] = static_cast<std::uint8_t>(cb_j + (new_b | (more_b & (cb_j < 2))));
            co[j] = static_cast<std::uint8_t>(co_j + (more_o & (co_j < 2)));
        }
    }
}

// The rows [r0, r1) over the chunk's sites, for simd::by_gap_set_size.
template <bool Classify>
struct ScanRows {
    template <std::size_t N>
    [[gnu::always_inline]] static void run(const std::string_view* rows, std::size_t r0, std::size_t r1,
                                           std::size_t c0, std::size_t w, const GapBytes& set,
                                           ChunkState& s) {
        for (std::size_t r = r0; r < r1; ++r)
            scan_row<N, Classify>(row_at(rows[r], c0), w, set, s);
    }
};

[[gnu::always_inline]] inline void scan_chunk_body(const std::string_view* rows, std::size_t row_count,
                                                   std::size_t c0, std::size_t w, const GapBytes& gap_bytes,
                                                   bool classify, ChunkState& s) {
    std::fill_n(s.gaps.begin(), w, 0u);
    for (auto* arr : {&s.a, &s.ca, &s.b, &s.cb, &s.co})
        std::fill_n(arr->begin(), w, std::uint8_t{0});
    // A column of gaps raises gaps8 by one per row, so 255 rows just fit in 8 bits; a 256th would
    // wrap the counter to 0 and lose the block's count.
    for (std::size_t r0 = 0; r0 < row_count; r0 += kBlockRows) {
        const std::size_t r1 = std::min(row_count, r0 + kBlockRows);
        // Only the gap counters restart with a block. The class state must last over all rows of
        // the chunk, since a character's second occurrence may come in a later block.
        std::memset(s.gaps8.data(), 0, w);
        if (classify) {
            simd::by_gap_set_size<ScanRows<true>>(gap_bytes, rows, r0, r1, c0, w, gap_bytes, s);
        } else {
            simd::by_gap_set_size<ScanRows<false>>(gap_bytes, rows, r0, r1, c0, w, gap_bytes, s);
        }
        for (std::size_t j = 0; j < w; ++j)
            s.gaps[j] += s.gaps8[j];
    }
}

// The generic pass over one chunk, compiled for each instruction set it vectorises for.
void scan_chunk_generic(const std::string_view* rows, std::size_t row_count, std::size_t c0, std::size_t w,
                        const GapBytes& gap_bytes, bool classify, ChunkState& s) {
    scan_chunk_body(rows, row_count, c0, w, gap_bytes, classify, s);
}

// The always-inline body is compiled here with AVX2 enabled, so this function may be called only
// on a CPU that has it; scan_chunk_for makes that choice.
[[gnu::target("avx2")]] void scan_chunk_avx2(const std::string_view* rows, std::size_t row_count,
                                             std::size_t c0, std::size_t w, const GapBytes& gap_bytes,
                                             bool classify, ChunkState& s) {
    scan_chunk_body(rows, row_count, c0, w, gap_bytes, classify, s);
}

using ScanChunk = void (*)(const std::string_view*, std::size_t, std::size_t, std::size_t, const GapBytes&,
                           bool, ChunkState&);

// An AVX-512 kernel also gets the AVX2 build, as the comparison relies on the kernels being
// ordered from narrow to wide.
ScanChunk scan_chunk_for(simd::Kernel kernel) {
    return kernel >= simd::Kernel::avx2 ? scan_chunk_avx2 : scan_chunk_generic;
}

// Which characters a site holds once and at least twice (bit per upper-cased byte).
struct Seen {
    std::array<std::uint64_t, 4> once{};
    std::array<std::uint64_t, 4> twice{};
};

// Counts the given sites (ascending) exactly: gap counts and classes. The sites are taken a
// tile at a time and every row is read in order over the tile, so that each row's bytes are
// read at ascending addresses and the tile's state stays in the L1 cache.
void count_sites_exactly(std::span<const std::string_view> rows, const std::vector<std::size_t>& sites,
                         const GapBytes& gaps, SiteCounts& out) {
    constexpr std::size_t kExactTile = 256;
    std::array<std::uint64_t, 4> gap_bits{};
    for (std::size_t c = 0; c < 256; ++c) {
        // Same layout as Seen, so that gaps can be masked out a word at a time: '-' (45) is bit 45
        // of word 0, 'A' (65) is bit 1 of word 1.
        if (gaps.table[c]) gap_bits[c >> 6] |= std::uint64_t{1} << (c & 63);
    }
    std::vector<Seen> seen(std::min(kExactTile, sites.size()));
    std::vector<std::uint32_t> gap_counts(seen.size());
    for (std::size_t t0 = 0; t0 < sites.size(); t0 += kExactTile) {
        const std::size_t n = std::min(kExactTile, sites.size() - t0);
        const std::size_t* tile = sites.data() + t0;
        std::fill_n(seen.begin(), n, Seen{});
        std::fill_n(gap_counts.begin(), n, 0u);
        for (const auto& row : rows) {
            const auto* p = row_at(row, 0);
            for (std::size_t t = 0; t < n; ++t) {
                const std::uint8_t c = p[tile[t]];
                // The gap count tests the raw byte, the class the upper-cased one, as in scan_row.
                // With 'n' as a gap character but not 'N', an 'n' counts as a gap and still enters
                // the class as residue N.
                gap_counts[t] += gaps.table[c] ? 1 : 0;
                const std::uint8_t x = upper(c);
                const std::uint64_t bit = std::uint64_t{1} << (x & 63);
                Seen& s = seen[t];
                // `twice` must be updated before `once`: it takes the bit only if an earlier row
                // has set it. In the other order a first occurrence would already count as
                // repeated.
                s.twice[x >> 6] |= s.once[x >> 6] & bit;
                s.once[x >> 6] |= bit;
            }
        }
        for (std::size_t t = 0; t < n; ++t) {
            int repeated = 0, distinct = 0;
            for (std::size_t k = 0; k < 4; ++k) {
                repeated += std::popcount(seen[t].twice[k] & ~gap_bits[k]);
                distinct += std::popcount(seen[t].once[k] & ~gap_bits[k]);
            }
            out.gaps[tile[t]] = gap_counts[t];
            out.classes[tile[t]] = class_from_counts(repeated, distinct);
        }
    }
}

// The class from the saturated counts, or nothing when the counts cannot tell.
std::optional<SiteClassificationType> quick_class(std::uint8_t ca, std::uint8_t cb, std::uint8_t co) {
    using T = SiteClassificationType;
    // Two repeated characters settle the class whatever the others do, so this is tested before
    // `co`.
    const int repeated = (ca >= 2) + (cb >= 2);
    if (repeated == 2) return T::parsimony_informative;
    // A, A, C, G, G and A, A, C, G, T both give ca = 2, cb = 1, co = 2, yet the first is
    // parsimony-informative and the second a singleton.
    if (co >= 2) return std::nullopt;  // the rest may hold repeated characters
    // Here `co` is at most 1, so no third character repeats and ca and cb tell the whole story.
    // The column is constant only if nothing but the repeated character was seen.
    if (repeated == 1) return (cb == 0 && co == 0) ? T::constant : T::singleton;
    // Reached when no character repeats, which includes a column of gaps alone.
    return T::other;
}

// Counts the upper-cased characters of the given sites (at most kTile) exactly.
void count_tile(std::span<const std::string_view> rows, const std::size_t* sites, std::size_t count,
                std::vector<std::array<std::uint32_t, 256>>& counts) {
    for (std::size_t t = 0; t < count; ++t)
        counts[t].fill(0);
    for (const auto& row : rows) {
        const auto* p = row_at(row, 0);
        for (std::size_t t = 0; t < count; ++t)
            ++counts[t][upper(p[sites[t]])];
    }
}

}  // namespace

std::vector<std::uint32_t> count_site_gaps(std::span<const std::string_view> rows, std::size_t columns,
                                           const GapChars& gap_chars) {
    std::vector<std::uint32_t> gaps;
    const simd::Kernel kernel = simd::active_kernel();
    // A pass that returns false has declined, and the next narrower one is tried. The generic loop
    // below assigns all `columns` entries, so it does not depend on what `gaps` held before.
    if (kernel >= simd::Kernel::avx512 && count_site_gaps_avx512(rows, columns, gap_chars, gaps)) return gaps;
    if (kernel >= simd::Kernel::avx2 && count_site_gaps_avx2(rows, columns, gap_chars, gaps)) return gaps;
    gaps.resize(columns);
    const GapBytes gap_bytes = make_gap_bytes(gap_chars);
    const ScanChunk scan_chunk = scan_chunk_for(kernel);
    ChunkState state(std::min(kChunk, columns));
    for (std::size_t c0 = 0; c0 < columns; c0 += kChunk) {
        // The last chunk takes what is left: 70000 columns give chunks of 32768, 32768 and 4464.
        // With no columns the loop does not run and the result is empty.
        const std::size_t w = std::min(kChunk, columns - c0);
        scan_chunk(rows.data(), rows.size(), c0, w, gap_bytes, false, state);
        std::copy_n(state.gaps.begin(), w, gaps.begin() + static_cast<std::ptrdiff_t>(c0));
    }
    return gaps;
}

SiteCounts count_and_classify_sites(std::span<const std::string_view> rows, std::size_t columns,
                                    const GapChars& gap_chars) {
    // Widest first, so the first pass that accepts the gap characters wins. Kernels above the
    // active one are skipped.
    for (simd::Kernel k : {simd::Kernel::avx512, simd::Kernel::avx2}) {
        if (k <= simd::active_kernel()) {
            if (auto counts = count_and_classify_sites_with(k, rows, columns, gap_chars))
                return *std::move(counts);
        }
    }
    return count_and_classify_sites_generic(rows, columns, gap_chars);
}

std::optional<SiteCounts> count_and_classify_sites_with(simd::Kernel kernel,
                                                        std::span<const std::string_view> rows,
                                                        std::size_t columns, const GapChars& gap_chars) {
    SiteCounts out;
    std::vector<std::size_t> open;
    switch (kernel) {
        case simd::Kernel::generic:
            return count_and_classify_sites_generic(rows, columns, gap_chars);
        case simd::Kernel::avx512:
            if (!count_and_classify_sites_avx512(rows, columns, gap_chars, out, open)) return std::nullopt;
            break;
        case simd::Kernel::avx2:
            if (!count_and_classify_sites_avx2(rows, columns, gap_chars, out, open)) return std::nullopt;
            break;
    }
    // The vector pass lists its open sites in ascending order, as the exact count expects. The
    // AVX2 one also leaves the columns past the last whole vector of 32: with 100 columns, 96 to
    // 99 are counted here.
    if (!open.empty()) count_sites_exactly(rows, open, make_gap_bytes(gap_chars), out);
    return out;
}

SiteCounts count_and_classify_sites_generic(std::span<const std::string_view> rows, std::size_t columns,
                                            const GapChars& gap_chars) {
    SiteCounts out;
    const GapBytes gap_bytes = make_gap_bytes(gap_chars);
    std::vector<std::size_t> open;
    out.gaps.resize(columns);
    out.classes.resize(columns);
    // This selects only how the same loop was compiled, so even a request for the `generic` kernel
    // may run AVX2 instructions when the active kernel allows it.
    const ScanChunk scan_chunk = scan_chunk_for(simd::active_kernel());
    ChunkState state(std::min(kChunk, columns));
    for (std::size_t c0 = 0; c0 < columns; c0 += kChunk) {
        const std::size_t w = std::min(kChunk, columns - c0);
        scan_chunk(rows.data(), rows.size(), c0, w, gap_bytes, true, state);
        for (std::size_t j = 0; j < w; ++j) {
            out.gaps[c0 + j] = state.gaps[j];
            if (auto cls = quick_class(state.ca[j], state.cb[j], state.co[j])) {
                out.classes[c0 + j] = *cls;
            } else {
                // The class entry stays at its default until count_sites_exactly fills it in, so
                // that call must come before `out` is returned.
                open.push_back(c0 + j);
            }
        }
    }
    if (!open.empty()) count_sites_exactly(rows, open, gap_bytes, out);
    return out;
}

std::vector<SiteFrequencies> count_site_frequencies(std::span<const std::string_view> rows,
                                                    std::size_t columns, const GapChars& gap_chars) {
    std::vector<SiteFrequencies> out(columns);
    const GapBytes gap_bytes = make_gap_bytes(gap_chars);
    std::vector<std::array<std::uint32_t, 256>> counts(kTile);
    std::array<std::size_t, kTile> sites{};
    for (std::size_t c0 = 0; c0 < columns; c0 += kTile) {
        const std::size_t n = std::min(kTile, columns - c0);
        for (std::size_t t = 0; t < n; ++t)
            sites[t] = c0 + t;
        // Clears and refills the first `n` counter tables, so the one buffer serves all tiles,
        // including a shorter last one.
        count_tile(rows, sites.data(), n, counts);
        for (std::size_t t = 0; t < n; ++t) {
            // Ascending order of the character as a byte value.
            for (std::size_t c = 0; c < 256; ++c) {
                // The gap test sees upper-cased characters: a gap character 'n' drops nothing
                // here, because its occurrences were counted under 'N'.
                if (counts[t][c] != 0 && !gap_bytes.table[c]) {
                    out[c0 + t].emplace_back(static_cast<char>(c), counts[t][c]);
                }
            }
        }
    }
    return out;
}

SiteClassificationType class_from_counts(int repeated, int distinct) {
    using T = SiteClassificationType;
    // `repeated` is part of `distinct`: A, A, A gives 1 and 1, constant; A, A, C gives 1 and 2,
    // singleton; A, A, C, C gives 2 and 2, parsimony-informative. No residues, or none repeated,
    // gives `other`.
    if (repeated >= 2) return T::parsimony_informative;
    if (repeated == 1) return distinct == 1 ? T::constant : T::singleton;
    return T::other;
}

SiteClassificationType classify_site(const SiteFrequencies& frequencies) {
    using T = SiteClassificationType;
    int repeated = 0;
    for (const auto& [ch, count] : frequencies) {
        // The increment runs only for counts of 2 or more, and the walk stops at the second such
        // character, since further ones cannot change the class.
        if (count >= 2 && ++repeated == 2) return T::parsimony_informative;
    }
    // The size stands for the number of distinct residues, so the list must hold no gap characters
    // and no zero counts, as count_site_frequencies ensures. The result then agrees with
    // class_from_counts.
    if (repeated == 1) return frequencies.size() == 1 ? T::constant : T::singleton;
    return T::other;
}

}  // namespace loomset::engines::parewise
