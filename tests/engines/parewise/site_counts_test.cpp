#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engines/parewise/site_counts.h"
#include "engines/parewise/site_counts_avx2.h"
#include "engines/parewise/site_counts_avx512.h"

namespace loomset::engines::parewise {
namespace {

// Random alignment: each site has a common character and, at a site-dependent rate, others
// from the alphabet; some sites also carry rare bytes that are neither letters nor usual gaps
// (NUL, digits, punctuation, bytes outside ASCII), which the vector pass leaves to exact counting.
std::vector<std::string> random_rows(std::size_t rows, std::size_t columns, const std::string& alphabet,
                                     unsigned seed) {
    static const std::string odd("\0.0@[`{~\x7f\x80\xad\xe9\xff", 13);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<std::size_t> pick_odd(0, odd.size() - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    std::vector<std::string> out(rows, std::string(columns, ' '));
    for (std::size_t c = 0; c < columns; ++c) {
        const int rare = static_cast<int>(c % 7) * static_cast<int>(c % 5);  // 0..24 %
        const int odd_rate = c % 11 == 0 ? 3 : 0;
        const char common = alphabet[pick(rng)];
        for (auto& row : out) {
            const int roll = percent(rng);
            row[c] = roll < odd_rate          ? odd[pick_odd(rng)]
                     : roll < odd_rate + rare ? alphabet[pick(rng)]
                                              : common;
        }
    }
    return out;
}

// Every one-pass count (each vector kernel the CPU has, and the generic one) agrees with exact
// counting on every site: the gap count compares exact bytes, the class upper-cased ones.
TEST(ParewiseSiteCounts, OnePassAgreesWithExactCounts) {
    struct Shape {
        std::size_t rows, columns;
        std::string alphabet;
    };
    const Shape shapes[] = {
        {1, 70, "ACGTacgt-"},                           // one row: nothing repeats
        {5, 0, "ACGT"},                                 // no sites
        {3, 1, "aA-"},                                  // one site
        {300, 129, "AaCcGgTtNn-?xX*"},                  // counters flushed after 255 rows
        {256, 65, "AaZz-"},                             // one row past a flush, one site past a vector
        {520, 63, "ACDEFGHIKLMNPQRSTVWYacdy-*?X"},      // less than one vector, two flushes
        {6, 16384 + 70, "ACGTacgt-N"},                  // sites past two chunks of the vector passes
        {9, 200, std::string("AC.0\0\xff@[`{~-", 13)},  // mostly bytes outside the letters
        {40, 97, "-"},                                  // gaps only
        {17, 96, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-"},  // every letter, whole vectors
        {11, 2 * 8192 + 31, "ACGTacgtNn-?"},  // sites past two chunks, then less than a vector
        // Two whole chunks of each pass and a ragged third, ending in less than a vector.
        {4, 2 * kGenericSiteChunk + kGenericSiteChunk / 2 + 37, "ACGTacgtN-?"},
        {4, 2 * kAvx2SiteChunk + kAvx2SiteChunk / 2 + 37, "ACDEFGHIKLMNPQRSTVWY-"},
        {4, 2 * kAvx512ClassChunk + kAvx512ClassChunk / 2 + 37, "AaCcGgTt-*"},
    };
    const std::vector<GapChars> gap_sets = {
        DEFAULT_AA_GAP_CHARS,
        DEFAULT_NT_GAP_CHARS,
        {'-', 'a', '?'},            // a lower-case gap: 'A' is a gap only once upper-cased
        {'.', '\0', '~', '@'},      // gaps among the bytes that are not letters
        {'-', '\xe9'},              // a gap outside ASCII
        {'-', 'B', 'j', 'R', 'z'},  // letters of every group of 8 codes as gaps
    };
    const bool ascii_gaps_only[] = {true, true, true, true, false, true};
    ASSERT_EQ(std::size(ascii_gaps_only), gap_sets.size());
    const simd::Kernel kernels[] = {simd::Kernel::avx512, simd::Kernel::avx2, simd::Kernel::generic};
    unsigned seed = 1;
    for (const auto& shape : shapes) {
        const auto storage = random_rows(shape.rows, shape.columns, shape.alphabet, seed++);
        const std::vector<std::string_view> rows(storage.begin(), storage.end());
        for (std::size_t set = 0; set < gap_sets.size(); ++set) {
            const GapChars& gaps = gap_sets[set];
            const auto freqs = count_site_frequencies(rows, shape.columns, gaps);
            std::vector<std::uint32_t> exact_gaps(shape.columns, 0);
            for (const auto& row : storage) {
                for (std::size_t c = 0; c < shape.columns; ++c) {
                    for (char g : gaps)
                        exact_gaps[c] += row[c] == g ? 1 : 0;
                }
            }
            for (simd::Kernel kernel : kernels) {
                const auto counts = count_and_classify_sites_with(kernel, rows, shape.columns, gaps);
                const std::string where = std::to_string(shape.rows) + "x" + std::to_string(shape.columns) +
                                          " gap set " + std::to_string(set) + " kernel " +
                                          simd::kernel_name(kernel);
                if (!counts) {
                    // Only a kernel the CPU lacks, or the vector kernels given a gap outside ASCII.
                    const bool has_cpu =
                        kernel == simd::Kernel::avx512 ? simd::cpu_has_avx512_vbmi() : simd::cpu_has(kernel);
                    EXPECT_TRUE(kernel != simd::Kernel::generic && (!has_cpu || !ascii_gaps_only[set]))
                        << where;
                    continue;
                }
                ASSERT_EQ(counts->gaps, exact_gaps) << where;
                ASSERT_EQ(counts->classes.size(), shape.columns) << where;
                for (std::size_t c = 0; c < shape.columns; ++c)
                    ASSERT_EQ(counts->classes[c], classify_site(freqs[c])) << where << " @" << c;
            }
            // The kernel chosen for this CPU.
            const SiteCounts chosen = count_and_classify_sites(rows, shape.columns, gaps);
            EXPECT_EQ(chosen.gaps, exact_gaps);
            for (std::size_t c = 0; c < shape.columns; ++c)
                ASSERT_EQ(chosen.classes[c], classify_site(freqs[c])) << "@" << c;
            EXPECT_EQ(count_site_gaps(rows, shape.columns, gaps), exact_gaps);
        }
    }
}

// Gap counts alone over two whole chunks of the widest gap pass and a ragged third: with ASCII
// gaps the vector pass, with a gap outside ASCII the generic one (many of its chunks).
TEST(ParewiseSiteCounts, GapCountsCrossTheChunksOfTheGapPass) {
    const std::size_t columns = 2 * kAvx512GapChunk + kAvx512GapChunk / 2 + 37;
    const auto storage = random_rows(3, columns, "ACGT-?", 99);
    const std::vector<std::string_view> rows(storage.begin(), storage.end());
    for (const GapChars& gaps : {DEFAULT_NT_GAP_CHARS, GapChars{'-', '\xe9'}}) {
        std::vector<std::uint32_t> exact(columns, 0);
        for (const auto& row : storage)
            for (std::size_t c = 0; c < columns; ++c)
                for (char g : gaps)
                    exact[c] += row[c] == g ? 1 : 0;
        EXPECT_EQ(count_site_gaps(rows, columns, gaps), exact);
    }
}

}  // namespace
}  // namespace loomset::engines::parewise
