#include "engines/parewise/site_counts.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>

namespace loomset::engines::parewise {

namespace {

// Sites handled together: their state stays in L1 and their bytes of all rows mostly in L2
// for the exact recount of the sites the fast pass leaves open.
constexpr std::size_t kChunk = 1024;
// 8-bit gap counters are flushed into 32-bit totals after this many rows.
constexpr std::size_t kBlockRows = 255;
// Sites counted exactly together (256 counters each).
constexpr std::size_t kTile = 64;

struct GapBytes {
    std::array<std::uint8_t, 256> chars{};
    std::size_t size = 0;
    std::array<bool, 256> table{};
};

GapBytes make_gap_bytes(const GapChars& gap_chars) {
    GapBytes set;
    for (char ch : gap_chars) {
        const auto b = static_cast<std::uint8_t>(ch);
        if (!set.table[b]) {
            set.table[b] = true;
            set.chars[set.size++] = b;
        }
    }
    return set;
}

inline std::uint8_t upper(std::uint8_t x) {
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>(x - 'a') < 26 ? x - 32 : x);
}

const std::uint8_t* row_at(const std::string_view& row, std::size_t c0) {
    return reinterpret_cast<const std::uint8_t*>(row.data()) + c0;
}

struct ChunkState {
    std::array<std::uint8_t, kChunk> flag;   // scratch: gap flags of the current row
    std::array<std::uint8_t, kChunk> up;     // scratch: upper-cased current row
    std::array<std::uint8_t, kChunk> gaps8;  // gaps in the current block of rows
    std::array<std::uint32_t, kChunk> gaps;
    // First and second distinct non-gap characters, their counts and the count of all other
    // non-gap characters, each count saturating at 2 (a count of 0 means "not seen yet").
    std::array<std::uint8_t, kChunk> a, ca, b, cb, co;
};

// Sets flag[j] to 1 where p[j] is one of the gap bytes.
inline void gap_flags(const std::uint8_t* p, std::size_t w, const GapBytes& gaps, std::uint8_t* flag) {
    std::memset(flag, 0, w);
    for (std::size_t k = 0; k < gaps.size; ++k) {
        const std::uint8_t g = gaps.chars[k];
        for (std::size_t j = 0; j < w; ++j)
            flag[j] |= static_cast<std::uint8_t>(p[j] == g);
    }
}

__attribute__((target_clones("avx2", "default"))) void scan_chunk(const std::string_view* rows,
                                                                  std::size_t row_count, std::size_t c0,
                                                                  std::size_t w, const GapBytes& gap_bytes,
                                                                  bool classify, ChunkState& s) {
    std::fill_n(s.gaps.begin(), w, 0u);
    for (auto* arr : {&s.a, &s.ca, &s.b, &s.cb, &s.co})
        std::fill_n(arr->begin(), w, std::uint8_t{0});
    std::uint8_t* const flag = s.flag.data();
    std::uint8_t* const up = s.up.data();
    std::uint8_t* const gaps8 = s.gaps8.data();
    std::uint8_t* const a = s.a.data();
    std::uint8_t* const ca = s.ca.data();
    std::uint8_t* const b = s.b.data();
    std::uint8_t* const cb = s.cb.data();
    std::uint8_t* const co = s.co.data();
    for (std::size_t r0 = 0; r0 < row_count; r0 += kBlockRows) {
        const std::size_t r1 = std::min(row_count, r0 + kBlockRows);
        std::memset(gaps8, 0, w);
        for (std::size_t r = r0; r < r1; ++r) {
            const std::uint8_t* p = row_at(rows[r], c0);
            gap_flags(p, w, gap_bytes, flag);
            for (std::size_t j = 0; j < w; ++j)
                gaps8[j] = static_cast<std::uint8_t>(gaps8[j] + flag[j]);
            if (!classify) continue;
            for (std::size_t j = 0; j < w; ++j)
                up[j] = upper(p[j]);
            // Classes compare upper-cased characters with the gap characters.
            gap_flags(up, w, gap_bytes, flag);
            for (std::size_t j = 0; j < w; ++j) {
                const std::uint8_t x = up[j];
                const std::uint8_t residue = flag[j] ^ 1;
                const std::uint8_t ca_j = ca[j], cb_j = cb[j], co_j = co[j];
                const std::uint8_t seen_a = ca_j != 0, seen_b = cb_j != 0;
                const std::uint8_t is_a = x == a[j], is_b = x == b[j];
                const std::uint8_t new_a = residue & (seen_a ^ 1);
                const std::uint8_t more_a = residue & seen_a & is_a;
                const std::uint8_t not_a = residue & seen_a & (is_a ^ 1);
                const std::uint8_t new_b = not_a & (seen_b ^ 1);
                const std::uint8_t more_b = not_a & seen_b & is_b;
                const std::uint8_t more_o = not_a & seen_b & (is_b ^ 1);
                a[j] = new_a ? x : a[j];
                b[j] = new_b ? x : b[j];
                ca[j] = static_cast<std::uint8_t>(ca_j + (new_a | (more_a & (ca_j < 2))));
                cb[j] = static_cast<std::uint8_t>(cb_j + (new_b | (more_b & (cb_j < 2))));
                co[j] = static_cast<std::uint8_t>(co_j + (more_o & (co_j < 2)));
            }
        }
        for (std::size_t j = 0; j < w; ++j)
            s.gaps[j] += gaps8[j];
    }
}

// The class from the saturated counts, or nothing when the counts cannot tell.
std::optional<SiteClassificationType> quick_class(std::uint8_t ca, std::uint8_t cb, std::uint8_t co) {
    using T = SiteClassificationType;
    const int repeated = (ca >= 2) + (cb >= 2);
    if (repeated == 2) return T::parsimony_informative;
    if (co >= 2) return std::nullopt;  // the rest may hold repeated characters
    if (repeated == 1) return (cb == 0 && co == 0) ? T::constant : T::singleton;
    return T::other;
}

SiteClassificationType classify_counts(const std::array<std::uint32_t, 256>& counts, const GapBytes& gaps) {
    int repeated = 0, distinct = 0;
    for (std::size_t c = 0; c < 256; ++c) {
        if (gaps.table[c] || counts[c] == 0) continue;
        ++distinct;
        if (counts[c] >= 2) ++repeated;
    }
    using T = SiteClassificationType;
    if (repeated >= 2) return T::parsimony_informative;
    if (repeated == 1) return distinct == 1 ? T::constant : T::singleton;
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
    std::vector<std::uint32_t> gaps(columns);
    const GapBytes gap_bytes = make_gap_bytes(gap_chars);
    auto state = std::make_unique<ChunkState>();
    for (std::size_t c0 = 0; c0 < columns; c0 += kChunk) {
        const std::size_t w = std::min(kChunk, columns - c0);
        scan_chunk(rows.data(), rows.size(), c0, w, gap_bytes, false, *state);
        std::copy_n(state->gaps.begin(), w, gaps.begin() + static_cast<std::ptrdiff_t>(c0));
    }
    return gaps;
}

SiteCounts count_and_classify_sites(std::span<const std::string_view> rows, std::size_t columns,
                                    const GapChars& gap_chars) {
    SiteCounts out;
    out.gaps.resize(columns);
    out.classes.resize(columns);
    const GapBytes gap_bytes = make_gap_bytes(gap_chars);
    auto state = std::make_unique<ChunkState>();
    std::vector<std::size_t> open;
    std::vector<std::array<std::uint32_t, 256>> counts(kTile);
    for (std::size_t c0 = 0; c0 < columns; c0 += kChunk) {
        const std::size_t w = std::min(kChunk, columns - c0);
        scan_chunk(rows.data(), rows.size(), c0, w, gap_bytes, true, *state);
        open.clear();
        for (std::size_t j = 0; j < w; ++j) {
            out.gaps[c0 + j] = state->gaps[j];
            if (auto cls = quick_class(state->ca[j], state->cb[j], state->co[j])) {
                out.classes[c0 + j] = *cls;
            } else {
                open.push_back(c0 + j);
            }
        }
        // While the chunk's bytes are still cached.
        for (std::size_t t0 = 0; t0 < open.size(); t0 += kTile) {
            const std::size_t n = std::min(kTile, open.size() - t0);
            count_tile(rows, open.data() + t0, n, counts);
            for (std::size_t t = 0; t < n; ++t)
                out.classes[open[t0 + t]] = classify_counts(counts[t], gap_bytes);
        }
    }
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
        count_tile(rows, sites.data(), n, counts);
        for (std::size_t t = 0; t < n; ++t) {
            // Ascending order of the character as a byte value.
            for (std::size_t c = 0; c < 256; ++c) {
                if (counts[t][c] != 0 && !gap_bytes.table[c]) {
                    out[c0 + t].emplace_back(static_cast<char>(c), counts[t][c]);
                }
            }
        }
    }
    return out;
}

SiteClassificationType classify_site(const SiteFrequencies& frequencies) {
    using T = SiteClassificationType;
    int repeated = 0;
    for (const auto& [ch, count] : frequencies) {
        if (count >= 2 && ++repeated == 2) return T::parsimony_informative;
    }
    if (repeated == 1) return frequencies.size() == 1 ? T::constant : T::singleton;
    return T::other;
}

}  // namespace loomset::engines::parewise
