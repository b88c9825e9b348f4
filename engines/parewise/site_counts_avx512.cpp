// count_site_gaps_avx512, count_and_classify_sites_avx512: gap counts, alone or with the site
// classes, in one streaming pass.
//
// Why this shape: like the gap counter, the work is bound by how the bytes are read, so rows are
// read whole and in order, several rows per load and store of the per-site state. A class needs,
// per site, which residues occur once and which at least twice. ASCII letters, case folded, are
// the codes 1..26 (the byte & 31); a site keeps them as two 32-bit sets (once, twice), each split
// over four bytes of 8 codes, so that every update is a byte-wise operation over 64 sites. Byte
// look-ups (vpermb) give each character its gap flag and its bit in each of the four bytes. Any
// other residue (digit, punctuation, byte outside ASCII) marks its site, which the caller counts
// exactly; such characters are rare in alignments.

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "engines/parewise/site_counts_avx512.h"
#include "engines/simd/kernel.h"

namespace loomset::engines::parewise {

namespace {

constexpr std::size_t kVector = 64;      // sites per vector
constexpr std::size_t kBlockRows = 255;  // 8-bit gap counters are flushed after this many rows
// Rows read per load and store of the state, and sites per chunk (the state of a chunk stays in
// the L2 cache): with the classes, 640 bytes of state per 64 sites; for gaps alone, 64.
constexpr std::size_t kClassRows = 8, kClassChunk = kAvx512ClassChunk;
constexpr std::size_t kGapRows = 4, kGapChunk = kAvx512GapChunk;
constexpr std::size_t kPrefetchAhead = 1024;
constexpr std::size_t kGroups = 4;  // bytes of each 32-bit set of letter codes
// Per vector of sites: gap counts, marks, then the `once` and the `twice` bytes of each group.
constexpr std::size_t kGapsAt = 0, kMarksAt = 1, kOnceAt = 2, kTwiceAt = 2 + kGroups;
constexpr std::size_t kStateVectors = 2 + 2 * kGroups;
constexpr std::size_t kStateBytes = kStateVectors * kVector;

constexpr std::uint8_t kGapKind = 1;       // the character is a gap (exact comparison)
constexpr std::uint8_t kOtherKind = 0x80;  // neither a letter nor a gap: the site is counted exactly

struct Tables {
    alignas(64) std::array<std::uint8_t, 128> kind{};
    alignas(64) std::array<std::uint8_t, 128> gap{};  // 1 for the gap characters
    // Bit of the letter x in each group, indexed by x - 0x40; 0 for non-letters and for letters
    // that are gaps once upper-cased (the classes compare upper-cased characters).
    alignas(64) std::array<std::array<std::uint8_t, 64>, kGroups> bits{};
};

bool is_letter(unsigned c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

unsigned upper(unsigned c) {
    return (c >= 'a' && c <= 'z') ? c - 32 : c;
}

// False when a gap character is outside ASCII (the look-ups cover 128 bytes).
bool make_tables(const GapChars& gap_chars, Tables& t) {
    std::array<bool, 128> gap{};
    for (char ch : gap_chars) {
        const auto b = static_cast<std::uint8_t>(ch);
        if (b >= 128) return false;
        gap[b] = true;
    }
    for (unsigned c = 0; c < 128; ++c) {
        t.kind[c] = gap[c] ? kGapKind : is_letter(c) ? 0 : kOtherKind;
        t.gap[c] = gap[c] ? 1 : 0;
        if (c >= 0x40 && is_letter(c) && !gap[upper(c)]) {
            const unsigned code = c & 31;
            t.bits[code >> 3][c - 0x40] = static_cast<std::uint8_t>(1u << (code & 7));
        }
    }
    return true;
}

[[gnu::target("avx512f,avx512bw")]] inline __m512i load(const void* p) {
    return _mm512_loadu_si512(p);
}

[[gnu::target("avx512f,avx512bw")]] inline void store(void* p, __m512i v) {
    _mm512_storeu_si512(p, v);
}

// Adds the gap flags of the bytes x to `gaps` and marks the sites where x is neither a letter
// nor a gap; returns the lanes where x may be a letter (0x40..0x7f). The look-up reads the low 7
// bits; a byte outside ASCII sets the mark by its own high bit, so what it finds there does not
// matter.
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] inline __mmask64 add_kind(__m512i x, __m512i kind_lo,
                                                                         __m512i kind_hi, __m512i& gaps,
                                                                         __m512i& marks) {
    const __m512i kind = _mm512_permutex2var_epi8(kind_lo, x, kind_hi);
    gaps = _mm512_add_epi8(gaps, kind);
    marks = _mm512_ternarylogic_epi64(marks, kind, x, 0xfe);  // marks | kind | x
    return _mm512_cmpgt_epi8_mask(x, _mm512_set1_epi8(0x3f));
}

// Adds rows p[0..N) over the first `w` sites to the state: gap counts only, or everything the
// classes need. `next` are the rows read after these (nullptr past the last), whose start is
// prefetched while these end.
template <std::size_t N, bool Classes>
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] void scan_rows(const std::uint8_t* const* p,
                                                              const std::uint8_t* const* next, std::size_t w,
                                                              const Tables& t, std::uint8_t* state) {
    constexpr std::size_t stride = Classes ? kStateBytes : kVector;
    const __m512i kind_lo = _mm512_load_si512(t.kind.data());
    const __m512i kind_hi = _mm512_load_si512(t.kind.data() + 64);
    const __m512i gap_lo = _mm512_load_si512(t.gap.data());
    const __m512i gap_hi = _mm512_load_si512(t.gap.data() + 64);
    __m512i bits[kGroups];
#pragma GCC unroll 8
    for (std::size_t g = 0; g < kGroups; ++g)
        bits[g] = _mm512_load_si512(t.bits[g].data());
    const __m512i high_bit = _mm512_set1_epi8(static_cast<char>(0x80));
    for (std::size_t j = 0; j < w; j += kVector) {
        const std::size_t left = w - j;
        const __mmask64 m = left >= kVector ? ~__mmask64{0} : (__mmask64{1} << left) - 1;
#pragma GCC unroll 8
        for (std::size_t k = 0; k < N; ++k) {
            const std::uint8_t* ahead = j + kPrefetchAhead < w ? p[k] + j + kPrefetchAhead
                                        : next[k] != nullptr   ? next[k] + (j + kPrefetchAhead - w)
                                                               : nullptr;
            if (ahead != nullptr) _mm_prefetch(reinterpret_cast<const char*>(ahead), _MM_HINT_T0);
        }
        std::uint8_t* s = state + j / kVector * stride;
        __m512i gaps = load(s + kGapsAt * kVector);
        if constexpr (!Classes) {
#pragma GCC unroll 8
            for (std::size_t k = 0; k < N; ++k) {
                const __m512i x = _mm512_maskz_loadu_epi8(m, p[k] + j);
                // The look-up reads the low 7 bits: bytes outside ASCII are kept out of it.
                const __mmask64 ascii = _mm512_testn_epi8_mask(x, high_bit);
                gaps = _mm512_add_epi8(gaps, _mm512_maskz_permutex2var_epi8(ascii, gap_lo, x, gap_hi));
            }
            store(s + kGapsAt * kVector, gaps);
            continue;
        }
        __m512i marks = load(s + kMarksAt * kVector);
        __m512i once[kGroups], twice[kGroups];
#pragma GCC unroll 8
        for (std::size_t g = 0; g < kGroups; ++g) {
            once[g] = load(s + (kOnceAt + g) * kVector);
            twice[g] = load(s + (kTwiceAt + g) * kVector);
        }
        std::size_t k = 0;
#pragma GCC unroll 8
        for (; k + 2 <= N; k += 2) {  // two rows per update: twice |= at least two of (once, b0, b1)
            const __m512i x0 = _mm512_maskz_loadu_epi8(m, p[k] + j);
            const __m512i x1 = _mm512_maskz_loadu_epi8(m, p[k + 1] + j);
            const __mmask64 letters0 = add_kind(x0, kind_lo, kind_hi, gaps, marks);
            const __mmask64 letters1 = add_kind(x1, kind_lo, kind_hi, gaps, marks);
#pragma GCC unroll 8
            for (std::size_t g = 0; g < kGroups; ++g) {
                const __m512i b0 = _mm512_maskz_permutexvar_epi8(letters0, x0, bits[g]);
                const __m512i b1 = _mm512_maskz_permutexvar_epi8(letters1, x1, bits[g]);
                twice[g] = _mm512_or_si512(twice[g], _mm512_ternarylogic_epi64(once[g], b0, b1, 0xe8));
                once[g] = _mm512_ternarylogic_epi64(once[g], b0, b1, 0xfe);
            }
        }
        if (k < N) {
            const __m512i x = _mm512_maskz_loadu_epi8(m, p[k] + j);
            const __mmask64 letters = add_kind(x, kind_lo, kind_hi, gaps, marks);
#pragma GCC unroll 8
            for (std::size_t g = 0; g < kGroups; ++g) {
                const __m512i b = _mm512_maskz_permutexvar_epi8(letters, x, bits[g]);
                twice[g] = _mm512_ternarylogic_epi64(twice[g], once[g], b, 0xf8);  // twice | (once & b)
                once[g] = _mm512_or_si512(once[g], b);
            }
        }
        store(s + kGapsAt * kVector, gaps);
        store(s + kMarksAt * kVector, marks);
#pragma GCC unroll 8
        for (std::size_t g = 0; g < kGroups; ++g) {
            store(s + (kOnceAt + g) * kVector, once[g]);
            store(s + (kTwiceAt + g) * kVector, twice[g]);
        }
    }
}

struct AlignedFree {
    void operator()(std::uint8_t* p) const { ::operator delete[](p, std::align_val_t{64}); }
};

std::uint32_t group_bytes(const std::uint8_t* s, std::size_t first, std::size_t i) {
    std::uint32_t v = 0;
    for (std::size_t g = 0; g < kGroups; ++g)
        v |= std::uint32_t{s[(first + g) * kVector + i]} << (8 * g);
    return v;
}

bool cpu_supported() {
    return simd::cpu_has_avx512_vbmi();
}

// Runs the pass over every chunk of sites: adds the gap counts to `gaps` (sized to the sites,
// zeroed) and hands each chunk's state to `finish(c0, w, state)`.
template <bool Classes, class Finish>
void scan(std::span<const std::string_view> rows, std::size_t columns, const Tables& tables,
          std::vector<std::uint32_t>& gaps, Finish&& finish) {
    constexpr std::size_t stride = Classes ? kStateBytes : kVector;
    constexpr std::size_t kChunk = Classes ? kClassChunk : kGapChunk;
    constexpr std::size_t kGroupRows = Classes ? kClassRows : kGapRows;
    const std::size_t chunk = std::min(kChunk, columns);
    const std::size_t state_size = (chunk + kVector - 1) / kVector * stride;
    std::unique_ptr<std::uint8_t[], AlignedFree> state(new (std::align_val_t{64}) std::uint8_t[state_size]);
    auto row = [&](std::size_t r, std::size_t c0) {
        return reinterpret_cast<const std::uint8_t*>(rows[r].data()) + c0;
    };
    for (std::size_t c0 = 0; c0 < columns; c0 += kChunk) {
        const std::size_t w = std::min(kChunk, columns - c0);
        const std::size_t vectors = (w + kVector - 1) / kVector;
        std::memset(state.get(), 0, vectors * stride);
        for (std::size_t r0 = 0; r0 < rows.size(); r0 += kBlockRows) {
            const std::size_t r1 = std::min(rows.size(), r0 + kBlockRows);
            std::size_t r = r0;
            for (; r + kGroupRows <= r1; r += kGroupRows) {
                std::array<const std::uint8_t*, kGroupRows> p{}, next{};
                for (std::size_t k = 0; k < kGroupRows; ++k) {
                    p[k] = row(r + k, c0);
                    next[k] = r + kGroupRows + k < rows.size() ? row(r + kGroupRows + k, c0) : nullptr;
                }
                scan_rows<kGroupRows, Classes>(p.data(), next.data(), w, tables, state.get());
            }
            for (; r < r1; ++r) {
                const std::uint8_t* p = row(r, c0);
                const std::uint8_t* next = r + 1 < rows.size() ? row(r + 1, c0) : nullptr;
                scan_rows<1, Classes>(&p, &next, w, tables, state.get());
            }
            for (std::size_t v = 0; v < vectors; ++v) {
                std::uint8_t* gaps8 = state.get() + v * stride + kGapsAt * kVector;
                const std::size_t n = std::min(kVector, w - v * kVector);
                for (std::size_t i = 0; i < n; ++i)
                    gaps[c0 + v * kVector + i] += gaps8[i];
                std::memset(gaps8, 0, kVector);
            }
        }
        finish(c0, w, state.get());
    }
}

}  // namespace

bool count_site_gaps_avx512(std::span<const std::string_view> rows, std::size_t columns,
                            const GapChars& gap_chars, std::vector<std::uint32_t>& gaps) {
    Tables tables;
    if (!make_tables(gap_chars, tables) || !cpu_supported()) return false;
    gaps.assign(columns, 0);
    scan<false>(rows, columns, tables, gaps, [](std::size_t, std::size_t, const std::uint8_t*) {});
    return true;
}

bool count_and_classify_sites_avx512(std::span<const std::string_view> rows, std::size_t columns,
                                     const GapChars& gap_chars, SiteCounts& out,
                                     std::vector<std::size_t>& unresolved) {
    Tables tables;
    if (!make_tables(gap_chars, tables) || !cpu_supported()) return false;
    out.gaps.assign(columns, 0);
    out.classes.assign(columns, SiteClassificationType::other);
    unresolved.clear();
    scan<true>(rows, columns, tables, out.gaps,
               [&](std::size_t c0, std::size_t w, const std::uint8_t* state) {
                   for (std::size_t j = 0; j < w; ++j) {
                       const std::uint8_t* s = state + j / kVector * kStateBytes;
                       const std::size_t i = j % kVector;
                       if (s[kMarksAt * kVector + i] & kOtherKind) {
                           unresolved.push_back(c0 + j);
                           continue;
                       }
                       out.classes[c0 + j] = class_from_counts(std::popcount(group_bytes(s, kTwiceAt, i)),
                                                               std::popcount(group_bytes(s, kOnceAt, i)));
                   }
               });
    return true;
}

}  // namespace loomset::engines::parewise
