#pragma once
// Gap counts, alone or with the site classes, in one streaming pass with AVX-512 (BW and VBMI).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engines/parewise/site_counts.h"
#include "engines/parewise/types.h"

namespace loomset::engines::parewise {

// Sites per chunk of the AVX-512 passes, with the classes and for gaps alone (public so that
// tests cross several chunks).
inline constexpr std::size_t kAvx512ClassChunk = 8192;
inline constexpr std::size_t kAvx512GapChunk = std::size_t{1} << 20;

// Sets `gaps` to the number of gap characters in each of the first `columns` sites and returns
// true; returns false (leaving `gaps` alone) when the CPU lacks the instructions or a gap
// character is not ASCII.
bool count_site_gaps_avx512(std::span<const std::string_view> rows, std::size_t columns,
                            const GapChars& gap_chars, std::vector<std::uint32_t>& gaps);

// Sets `out` to the gap counts and classes of the first `columns` sites and returns true;
// returns false (leaving `out` alone) when the CPU lacks the instructions or a gap character is
// not ASCII, for the caller's generic pass. Sites holding a byte that is neither an ASCII letter
// nor a gap character are not counted here: they are listed in `unresolved` (ascending) and
// their entries of `out` must be counted exactly by the caller.
bool count_and_classify_sites_avx512(std::span<const std::string_view> rows, std::size_t columns,
                                     const GapChars& gap_chars, SiteCounts& out,
                                     std::vector<std::size_t>& unresolved);

}  // namespace loomset::engines::parewise
