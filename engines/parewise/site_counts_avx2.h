#pragma once
// One-pass gap counts and site classes with AVX2, for CPUs without AVX-512 VBMI.

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "engines/parewise/site_counts.h"
#include "engines/parewise/types.h"

namespace loomset::engines::parewise {

// Sites per chunk of the AVX2 pass (public so that tests cross several chunks).
inline constexpr std::size_t kAvx2SiteChunk = 8192;

// Sets `out` to the gap counts and classes of the first `columns` sites and returns true;
// returns false (leaving `out` alone) when the CPU lacks AVX2 or a gap character is not ASCII,
// for the caller's generic pass. Sites holding a byte that is neither an ASCII letter nor a gap
// character, and the last columns % 32 sites, are not counted here: they are listed in
// `unresolved` (ascending) and their entries of `out` must be counted exactly by the caller.
bool count_and_classify_sites_avx2(std::span<const std::string_view> rows, std::size_t columns,
                                   const GapChars& gap_chars, SiteCounts& out,
                                   std::vector<std::size_t>& unresolved);

}  // namespace loomset::engines::parewise
