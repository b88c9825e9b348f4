// count_and_classify_sites_avx2: gap counts and site classes in one streaming pass with AVX2.
//
// Why this shape: rows are read whole and in order, several rows per load and store of the
// per-site state (kept in the L2 cache). A class needs, per site, which residues occur once and
// which at least twice. ASCII letters, case folded, are the codes 1..26 (the byte & 31); a site
// keeps them as two 32-bit sets (once, twice), each split over four bytes of 8 codes, so that
// every update is a byte-wise operation over 32 sites. Without byte permutes over 128 entries,
// every look-up is on a nibble (vpshufb). The bit of a letter in its group of 8 codes is a
// look-up on the low nibble (one table for the codes whose low nibble is below 8, one for the
// others); the group's other half is picked by bits 4, 6 and 7 (high nibble 4 or 6: codes below
// 16; 5 or 7: the rest). The bytes of 0x40..0x7f that are not letters get in too, with codes 0
// or 27..31, which no letter has and which are ignored at the end. Any byte that is neither a
// letter nor a gap marks its site, which the caller counts exactly; such characters are rare in
// alignments.

#include "engines/parewise/site_counts_avx2.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "engines/simd/kernel.h"

namespace loomset::engines::parewise {

namespace {

constexpr std::size_t kVector = 32;      // sites per vector
constexpr std::size_t kBlockRows = 255;  // 8-bit gap counters are flushed after this many rows
// Rows read per load and store of the state, and sites per chunk (320 bytes of state per 32
// sites, so that a chunk's state stays in the L2 cache).
constexpr std::size_t kRows = 8, kChunk = kAvx2SiteChunk;
constexpr std::size_t kPrefetchAhead = 1024;
constexpr std::size_t kGroups = 4;  // bytes of each 32-bit set of letter codes
// Per vector of sites: gap counts, "letter or gap so far" (0 once a row held anything else),
// then the `once` and the `twice` bytes of each group.
constexpr std::size_t kGapsAt = 0, kSeenOkAt = 1, kOnceAt = 2, kTwiceAt = 2 + kGroups;
constexpr std::size_t kStateVectors = 2 + 2 * kGroups;
constexpr std::size_t kStateBytes = kStateVectors * kVector;

// The nibble tables, each repeated for both 128-bit lanes of vpshufb. Whether a byte is a gap,
// and whether it is a gap or a letter ("ok"), is kind_lo[low nibble] & kind_hi[high nibble].
// Compact form, when the high nibbles 0..7 fall into at most four kinds of rows (the usual gap
// sets give three or four), at most three of them holding gaps: the kind of the row picks an ok
// bit (0..3) and, for rows with gaps, a gap bit (4..6), so that one look-up pair gives a value
// that is not 0 for ok bytes and above 15 for gaps. Otherwise bit k stands for the high nibble
// k, in two pairs: gaps, and ok bytes.
struct Tables {
    bool compact = false;
    alignas(32) std::array<std::uint8_t, 32> kind_lo{};  // compact, or the gaps
    alignas(32) std::array<std::uint8_t, 32> kind_hi{};
    alignas(32) std::array<std::uint8_t, 32> ok_lo{};    // not compact: the ok bytes
    alignas(32) std::array<std::uint8_t, 32> code_lo{};  // 1 << low nibble, for the nibbles 0..7
    alignas(32) std::array<std::uint8_t, 32> code_hi{};  // 1 << (low nibble - 8), for 8..15
    // Codes counted in the classes: the letters, less those that are gaps once upper-cased.
    std::uint32_t letter_codes = 0;
};

bool is_letter(unsigned c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void set_both_lanes(std::array<std::uint8_t, 32>& table, std::size_t i, std::uint8_t bits) {
    table[i] |= bits;
    table[16 + i] |= bits;
}

// The compact kind tables, or false when the rows do not fit in them.
bool make_compact(const std::array<bool, 128>& gap, Tables& t) {
    struct Row {
        std::uint16_t gaps = 0, ok = 0;
        bool operator==(const Row&) const = default;
    };
    std::array<Row, 8> rows{};
    for (unsigned c = 0; c < 128; ++c) {
        const auto bit = static_cast<std::uint16_t>(1u << (c & 15));
        if (gap[c]) rows[c >> 4].gaps |= bit;
        if (gap[c] || is_letter(c)) rows[c >> 4].ok |= bit;
    }
    std::array<Row, 4> kinds{};
    std::array<unsigned, 4> kind_bits{};
    std::size_t kind_count = 0, gap_kinds = 0;
    for (std::size_t k = 0; k < 8; ++k) {
        if (rows[k].ok == 0) continue;  // kind_hi stays 0: nothing ok there
        std::size_t i = 0;
        while (i < kind_count && !(kinds[i] == rows[k]))
            ++i;
        if (i == kind_count) {
            if (kind_count == 4) return false;
            kinds[i] = rows[k];
            kind_bits[i] = 1u << i;
            if (rows[k].gaps != 0) {
                if (gap_kinds == 3) return false;
                kind_bits[i] |= 1u << (4 + gap_kinds++);
            }
            ++kind_count;
            for (std::size_t l = 0; l < 16; ++l) {
                const unsigned ok_bit = (rows[k].ok >> l & 1) << i;
                const unsigned gap_bit = (rows[k].gaps >> l & 1) ? kind_bits[i] & 0x70 : 0;
                set_both_lanes(t.kind_lo, l, static_cast<std::uint8_t>(ok_bit | gap_bit));
            }
        }
        set_both_lanes(t.kind_hi, k, static_cast<std::uint8_t>(kind_bits[i]));
    }
    return true;
}

// False when a gap character is outside ASCII (the look-ups cover 128 bytes).
bool make_tables(const GapChars& gap_chars, Tables& t) {
    std::array<bool, 128> gap{};
    for (char ch : gap_chars) {
        const auto b = static_cast<std::uint8_t>(ch);
        if (b >= 128) return false;
        gap[b] = true;
    }
    t.compact = make_compact(gap, t);
    if (!t.compact) {
        t.kind_lo.fill(0);
        t.kind_hi.fill(0);
        for (unsigned c = 0; c < 128; ++c) {
            const auto bit = static_cast<std::uint8_t>(1u << (c >> 4));
            if (gap[c]) set_both_lanes(t.kind_lo, c & 15, bit);
            if (gap[c] || is_letter(c)) set_both_lanes(t.ok_lo, c & 15, bit);
        }
        for (std::size_t k = 0; k < 8; ++k)
            set_both_lanes(t.kind_hi, k, static_cast<std::uint8_t>(1u << k));
    }
    for (std::size_t l = 0; l < 8; ++l) {
        set_both_lanes(t.code_lo, l, static_cast<std::uint8_t>(1u << l));
        set_both_lanes(t.code_hi, l + 8, static_cast<std::uint8_t>(1u << l));
    }
    for (unsigned code = 1; code <= 26; ++code) {
        if (!gap['@' + code]) t.letter_codes |= std::uint32_t{1} << code;
    }
    return true;
}

[[gnu::target("avx2")]] inline __m256i load(const void* p) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

[[gnu::target("avx2")]] inline void store(void* p, __m256i v) {
    _mm256_storeu_si256(static_cast<__m256i*>(p), v);
}

// Adds rows p[0..N) over the first `w` sites (a multiple of 32) to the state. `next` are the
// rows read after these (nullptr past the last), whose start is prefetched while these end.
template <std::size_t N, bool Compact>
[[gnu::target("avx2")]] void scan_rows(const std::uint8_t* const* p, const std::uint8_t* const* next,
                                       std::size_t w, const Tables& t, std::uint8_t* state) {
    const __m256i kind_lo = load(t.kind_lo.data());
    const __m256i kind_hi = load(t.kind_hi.data());
    const __m256i ok_lo = load(t.ok_lo.data());
    const __m256i code_lo = load(t.code_lo.data());
    const __m256i code_hi = load(t.code_hi.data());
    const __m256i nibble = _mm256_set1_epi8(0x0f);
    const __m256i one = _mm256_set1_epi8(1);
    // Bits 4, 6 and 7 of a byte, and their values for the letters of codes below 16 and above.
    const __m256i half_bits = _mm256_set1_epi8(static_cast<char>(0xd0));
    const __m256i low_half = _mm256_set1_epi8(0x40), high_half = _mm256_set1_epi8(0x50);
    for (std::size_t j = 0; j < w; j += kVector) {
        if (j % 64 == 0) {
#pragma GCC unroll 8
            for (std::size_t k = 0; k < N; ++k) {
                const std::uint8_t* ahead = j + kPrefetchAhead < w ? p[k] + j + kPrefetchAhead
                                            : next[k] != nullptr   ? next[k] + (j + kPrefetchAhead - w)
                                                                   : nullptr;
                if (ahead != nullptr) _mm_prefetch(reinterpret_cast<const char*>(ahead), _MM_HINT_T0);
            }
        }
        std::uint8_t* s = state + j / kVector * kStateBytes;
        // Two sweeps over the rows (the second reads from the L1 cache), each keeping its part of
        // the state in registers. The loops stay rolled: unrolled, the compiler spills.
        __m256i gaps = load(s + kGapsAt * kVector);
        __m256i seen_ok = load(s + kSeenOkAt * kVector);
#pragma GCC unroll 1
        for (std::size_t k = 0; k < N; ++k) {
            const __m256i x = load(p[k] + j);
            // A byte outside ASCII finds 0 in the low-nibble tables (vpshufb zeroes it), so it is
            // neither a gap nor a letter.
            const __m256i high =
                _mm256_shuffle_epi8(kind_hi, _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble));
            const __m256i kind = _mm256_and_si256(_mm256_shuffle_epi8(kind_lo, x), high);
            if constexpr (Compact) {
                seen_ok = _mm256_min_epu8(seen_ok, kind);
                gaps = _mm256_sub_epi8(gaps, _mm256_cmpgt_epi8(kind, nibble));
            } else {
                gaps = _mm256_add_epi8(gaps, _mm256_min_epu8(kind, one));
                seen_ok = _mm256_min_epu8(seen_ok, _mm256_and_si256(_mm256_shuffle_epi8(ok_lo, x), high));
            }
        }
        store(s + kGapsAt * kVector, gaps);
        store(s + kSeenOkAt * kVector, seen_ok);
        __m256i once[kGroups], twice[kGroups];
#pragma GCC unroll 8
        for (std::size_t g = 0; g < kGroups; ++g) {
            once[g] = load(s + (kOnceAt + g) * kVector);
            twice[g] = load(s + (kTwiceAt + g) * kVector);
        }
#pragma GCC unroll 1
        for (std::size_t k = 0; k < N; ++k) {
            const __m256i x = load(p[k] + j);
            const __m256i half = _mm256_and_si256(x, half_bits);
            const __m256i in_low = _mm256_cmpeq_epi8(half, low_half);
            const __m256i in_high = _mm256_cmpeq_epi8(half, high_half);
            const __m256i bit_lo = _mm256_shuffle_epi8(code_lo, x);
            const __m256i bit_hi = _mm256_shuffle_epi8(code_hi, x);
            const __m256i b[kGroups] = {_mm256_and_si256(bit_lo, in_low), _mm256_and_si256(bit_hi, in_low),
                                        _mm256_and_si256(bit_lo, in_high), _mm256_and_si256(bit_hi, in_high)};
#pragma GCC unroll 8
            for (std::size_t g = 0; g < kGroups; ++g) {
                twice[g] = _mm256_or_si256(twice[g], _mm256_and_si256(once[g], b[g]));
                once[g] = _mm256_or_si256(once[g], b[g]);
            }
        }
#pragma GCC unroll 8
        for (std::size_t g = 0; g < kGroups; ++g) {
            store(s + (kOnceAt + g) * kVector, once[g]);
            store(s + (kTwiceAt + g) * kVector, twice[g]);
        }
    }
}

struct AlignedFree {
    void operator()(std::uint8_t* p) const { ::operator delete[](p, std::align_val_t{32}); }
};

std::uint32_t group_bytes(const std::uint8_t* s, std::size_t first, std::size_t i) {
    std::uint32_t v = 0;
    for (std::size_t g = 0; g < kGroups; ++g)
        v |= std::uint32_t{s[(first + g) * kVector + i]} << (8 * g);
    return v;
}

}  // namespace

bool count_and_classify_sites_avx2(std::span<const std::string_view> rows, std::size_t columns,
                                   const GapChars& gap_chars, SiteCounts& out,
                                   std::vector<std::size_t>& unresolved) {
    Tables tables;
    if (!make_tables(gap_chars, tables) || !simd::cpu_has(simd::Kernel::avx2)) return false;
    out.gaps.assign(columns, 0);
    out.classes.assign(columns, SiteClassificationType::other);
    unresolved.clear();
    // Whole vectors only: the few sites past them are left to the exact count.
    const std::size_t whole = columns - columns % kVector;
    const std::size_t chunk = std::min(kChunk, whole);
    std::unique_ptr<std::uint8_t[], AlignedFree> state(
        new (std::align_val_t{32}) std::uint8_t[std::max<std::size_t>(chunk / kVector, 1) * kStateBytes]);
    auto row = [&](std::size_t r, std::size_t c0) {
        return reinterpret_cast<const std::uint8_t*>(rows[r].data()) + c0;
    };
    for (std::size_t c0 = 0; c0 < whole; c0 += kChunk) {
        const std::size_t w = std::min(kChunk, whole - c0);
        const std::size_t vectors = w / kVector;
        std::uint8_t* const st = state.get();
        for (std::size_t v = 0; v < vectors; ++v) {
            std::uint8_t* s = st + v * kStateBytes;
            std::memset(s, 0, kStateBytes);
            std::memset(s + kSeenOkAt * kVector, 0xff, kVector);
        }
        for (std::size_t r0 = 0; r0 < rows.size(); r0 += kBlockRows) {
            const std::size_t r1 = std::min(rows.size(), r0 + kBlockRows);
            std::size_t r = r0;
            for (; r + kRows <= r1; r += kRows) {
                std::array<const std::uint8_t*, kRows> p{}, next{};
                for (std::size_t k = 0; k < kRows; ++k) {
                    p[k] = row(r + k, c0);
                    next[k] = r + kRows + k < rows.size() ? row(r + kRows + k, c0) : nullptr;
                }
                if (tables.compact) {
                    scan_rows<kRows, true>(p.data(), next.data(), w, tables, st);
                } else {
                    scan_rows<kRows, false>(p.data(), next.data(), w, tables, st);
                }
            }
            for (; r < r1; ++r) {
                const std::uint8_t* p = row(r, c0);
                const std::uint8_t* next = r + 1 < rows.size() ? row(r + 1, c0) : nullptr;
                if (tables.compact) {
                    scan_rows<1, true>(&p, &next, w, tables, st);
                } else {
                    scan_rows<1, false>(&p, &next, w, tables, st);
                }
            }
            for (std::size_t v = 0; v < vectors; ++v) {
                std::uint8_t* gaps8 = st + v * kStateBytes + kGapsAt * kVector;
                for (std::size_t i = 0; i < kVector; ++i)
                    out.gaps[c0 + v * kVector + i] += gaps8[i];
                std::memset(gaps8, 0, kVector);
            }
        }
        for (std::size_t j = 0; j < w; ++j) {
            const std::uint8_t* s = st + j / kVector * kStateBytes;
            const std::size_t i = j % kVector;
            if (s[kSeenOkAt * kVector + i] == 0) {
                unresolved.push_back(c0 + j);
                continue;
            }
            const std::uint32_t once = group_bytes(s, kOnceAt, i) & tables.letter_codes;
            const std::uint32_t twice = group_bytes(s, kTwiceAt, i) & tables.letter_codes;
            out.classes[c0 + j] = class_from_counts(std::popcount(twice), std::popcount(once));
        }
    }
    for (std::size_t c = whole; c < columns; ++c)
        unresolved.push_back(c);
    return true;
}

}  // namespace loomset::engines::parewise
