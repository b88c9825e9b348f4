#pragma once
// Gap characters in the forms the column kernels test bytes against: a member list and a
// table for the scalar loops, and two nibble tables for 32-byte AVX2 look-ups.

#include <immintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace loomset::engines::simd {

struct GapBytes {
    std::array<std::uint8_t, 256> chars{};  // distinct members, in order of first mention
    std::size_t size = 0;
    std::array<bool, 256> table{};
};

inline GapBytes make_gap_bytes(std::string_view gap_chars) {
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

// Whether x is a gap: N compares unrolled for small sets (so the loop vectorises), a table
// look-up for larger ones (N == 0).
// `chars` is a local copy of the set's first N characters, so that the compiler knows no
// store of the loop changes them.
template <std::size_t N>
[[gnu::always_inline]] inline std::uint8_t gap_flag(std::uint8_t x, const std::array<std::uint8_t, 8>& chars,
                                                    const GapBytes& set) {
    if constexpr (N == 0) {
        return set.table[x] ? 1 : 0;
    } else {
        std::uint8_t f = 0;
        for (std::size_t k = 0; k < N; ++k)
            f |= static_cast<std::uint8_t>(x == chars[k]);
        return f;
    }
}

// Runs Pass::template run<N>(args...) with N the number of gap characters where the loops
// unroll their compares (1 to 7), else with N = 0 (the table look-up of gap_flag): the one
// place that turns a set's size into a kernel's N.
template <class Pass, class... Args>
[[gnu::always_inline]] inline void by_gap_set_size(const GapBytes& set, Args&&... args) {
    switch (set.size) {
        case 1:
            return Pass::template run<1>(args...);
        case 2:
            return Pass::template run<2>(args...);
        case 3:
            return Pass::template run<3>(args...);
        case 4:
            return Pass::template run<4>(args...);
        case 5:
            return Pass::template run<5>(args...);
        case 6:
            return Pass::template run<6>(args...);
        case 7:
            return Pass::template run<7>(args...);
        default:
            return Pass::template run<0>(args...);
    }
}

// x is a gap exactly when lo[x & 15] & hi[x >> 4] is non-zero (each table repeated in both
// 16-byte lanes, as the byte shuffle looks up within a lane).
struct GapNibbles {
    alignas(32) std::array<std::uint8_t, 32> lo{};
    alignas(32) std::array<std::uint8_t, 32> hi{};
    std::array<bool, 256> table{};
};

// Nothing when a gap character is not ASCII: the high nibbles 8..15 must map to no bit.
inline std::optional<GapNibbles> make_gap_nibbles(std::string_view gap_chars) {
    GapNibbles lut;
    for (char ch : gap_chars) {
        const auto b = static_cast<std::uint8_t>(ch);
        if (b >= 128) return std::nullopt;
        const auto bit = static_cast<std::uint8_t>(1u << (b >> 4));
        for (std::size_t half : {0u, 16u}) {
            lut.lo[half + (b & 15)] |= bit;
            lut.hi[half + (b >> 4)] = bit;
        }
        lut.table[b] = true;
    }
    return lut;
}

// 1 in the bytes of x that are gaps, 0 elsewhere; `lo` and `hi` are the loaded tables.
[[gnu::target("avx2")]] inline __m256i gap_ones(__m256i x, __m256i lo, __m256i hi) {
    const __m256i nibble = _mm256_set1_epi8(0x0f);
    const __m256i a = _mm256_shuffle_epi8(lo, _mm256_and_si256(x, nibble));
    const __m256i b = _mm256_shuffle_epi8(hi, _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble));
    return _mm256_min_epu8(_mm256_and_si256(a, b), _mm256_set1_epi8(1));
}

}  // namespace loomset::engines::simd
