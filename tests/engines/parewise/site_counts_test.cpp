#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engines/parewise/site_counts.h"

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

// Both one-pass counts (with and without vector extensions) agree with exact counting on every
// site: the gap count compares exact bytes, the class upper-cased ones.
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
        {6, 16384 + 70, "ACGTacgt-N"},                  // sites past the first chunk
        {9, 200, std::string("AC.0\0\xff@[`{~-", 13)},  // mostly bytes outside the letters
        {40, 97, "-"},                                  // gaps only
    };
    const std::vector<GapChars> gap_sets = {
        DEFAULT_AA_GAP_CHARS,  DEFAULT_NT_GAP_CHARS,
        {'-', 'a', '?'},        // a lower-case gap: 'A' is a gap only once upper-cased
        {'.', '\0', '~', '@'},  // gaps among the bytes that are not letters
        {'-', '\xe9'},          // a gap outside ASCII
    };
    unsigned seed = 1;
    for (const auto& shape : shapes) {
        const auto storage = random_rows(shape.rows, shape.columns, shape.alphabet, seed++);
        const std::vector<std::string_view> rows(storage.begin(), storage.end());
        for (const auto& gaps : gap_sets) {
            const auto freqs = count_site_frequencies(rows, shape.columns, gaps);
            std::vector<std::uint32_t> exact_gaps(shape.columns, 0);
            for (const auto& row : storage) {
                for (std::size_t c = 0; c < shape.columns; ++c) {
                    for (char g : gaps)
                        exact_gaps[c] += row[c] == g ? 1 : 0;
                }
            }
            for (const auto& counts : {count_and_classify_sites(rows, shape.columns, gaps),
                                       count_and_classify_sites_generic(rows, shape.columns, gaps)}) {
                ASSERT_EQ(counts.gaps, exact_gaps) << shape.rows << "x" << shape.columns;
                ASSERT_EQ(counts.classes.size(), shape.columns);
                for (std::size_t c = 0; c < shape.columns; ++c) {
                    ASSERT_EQ(counts.classes[c], classify_site(freqs[c]))
                        << shape.rows << "x" << shape.columns << " @" << c;
                }
            }
            EXPECT_EQ(count_site_gaps(rows, shape.columns, gaps), exact_gaps);
        }
    }
}

}  // namespace
}  // namespace loomset::engines::parewise
