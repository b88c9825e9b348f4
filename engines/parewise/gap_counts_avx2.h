#pragma once
// Gap counting per site with AVX2, for the gappyness-only modes.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engines/parewise/types.h"

namespace loomset::engines::parewise {

// Sets `gaps` to the number of gap characters in each of the first `columns` sites and returns
// true; returns false (leaving `gaps` alone) when the CPU lacks AVX2 or a gap character is not
// ASCII, for the caller's generic count.
bool count_site_gaps_avx2(std::span<const std::string_view> rows, std::size_t columns,
                          const GapChars& gap_chars, std::vector<std::uint32_t>& gaps);

}  // namespace loomset::engines::parewise
