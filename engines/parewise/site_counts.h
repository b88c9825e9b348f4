#pragma once
// Per-site counting over aligned rows, read in place (no transposed copy). The inner loops
// run over contiguous 8-bit data in per-chunk arrays so that they vectorise.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engines/parewise/types.h"
#include "engines/simd/kernel.h"

namespace loomset::engines::parewise {

// Characters of one site, upper-cased, gap characters dropped, in ascending character order.
using SiteFrequencies = std::vector<std::pair<char, std::uint32_t>>;

// Number of gap characters (exact, case-sensitive comparison) in each of the first `columns`
// sites. Every row must be at least `columns` long.
std::vector<std::uint32_t> count_site_gaps(std::span<const std::string_view> rows, std::size_t columns,
                                           const GapChars& gap_chars);

struct SiteCounts {
    std::vector<std::uint32_t> gaps;
    std::vector<SiteClassificationType> classes;
};

// Sites per chunk of the generic pass (public so that tests cross several chunks).
inline constexpr std::size_t kGenericSiteChunk = 32768;

// Gap counts and classes in one pass: with the widest hand-written vector pass (AVX-512 with
// VBMI, or AVX2) up to simd::active_kernel() that takes these gap characters (sites holding
// other bytes than letters and gap characters are then counted exactly afterwards), otherwise
// the generic pass below.
SiteCounts count_and_classify_sites(std::span<const std::string_view> rows, std::size_t columns,
                                    const GapChars& gap_chars);

// The same with the given kernel only: nothing when the CPU lacks it or it cannot take these
// gap characters (`generic` always counts).
std::optional<SiteCounts> count_and_classify_sites_with(simd::Kernel kernel,
                                                        std::span<const std::string_view> rows,
                                                        std::size_t columns, const GapChars& gap_chars);

// The same without hand-written vector code (what count_and_classify_sites falls back to when the
// CPU lacks AVX2 or a gap character is not ASCII). Most sites are classified from the first
// two distinct characters of the site and how often they and the rest occur (counted up to 2);
// the few sites this leaves open are counted exactly afterwards.
SiteCounts count_and_classify_sites_generic(std::span<const std::string_view> rows, std::size_t columns,
                                            const GapChars& gap_chars);

// Exact frequencies of every site.
std::vector<SiteFrequencies> count_site_frequencies(std::span<const std::string_view> rows,
                                                    std::size_t columns, const GapChars& gap_chars);

// The class of a site from its frequencies (walked in ascending character order).
SiteClassificationType classify_site(const SiteFrequencies& frequencies);

// The class of a site holding `distinct` different residues, `repeated` of them at least twice.
SiteClassificationType class_from_counts(int repeated, int distinct);

}  // namespace loomset::engines::parewise
