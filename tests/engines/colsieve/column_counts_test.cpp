#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engines/colsieve/column_counts.h"

namespace loomset::engines::colsieve {
namespace {

struct Shape {
    std::size_t rows;
    std::size_t columns;
    std::string alphabet;  // drawn from with a bias to the first letter, so majorities occur
    std::string gaps;
};

// The fast kernel must agree with the exact count wherever it promises to: gap counts always,
// the top count whenever one character is a strict majority of the non-gap characters.
// Shapes cross the 255-row flush, and (derived from kColumnChunk) several column chunks with a
// ragged last one.
TEST(ColsieveColumnCounts, MajorityKernelAgreesWithExactCount) {
    const Shape shapes[] = {
        {1, 7, "ACGT-", "-"},
        {2, 1, "A-", "-"},
        {3, 600, "ACGT-?", "-?"},
        {254, 513, "AC-", "-"},
        {255, 40, "ACGTN-", "-"},
        {256, 1030, "AaCc-*", "-*"},
        {600, 700, "ACGT-?*Xx", "-?*Xx"},
        {511, 64,
         "\x01\xff"
         "A-",
         "-"},
        {40, 3, "-", "-"},
        {3, 2 * kColumnChunk + kColumnChunk / 2 + 37, "ACGT-", "-"},
        {256, kColumnChunk + 1029, "AaCc-*", "-*"},
    };
    std::mt19937 rng(12345);
    for (const auto& shape : shapes) {
        std::vector<std::string> storage(shape.rows);
        std::uniform_int_distribution<std::size_t> pick(0, shape.alphabet.size() - 1);
        std::uniform_int_distribution<int> coin(0, 99);
        for (auto& row : storage) {
            row.resize(shape.columns);
            for (std::size_t c = 0; c < shape.columns; ++c) {
                // Column c is biased towards one letter with a strength that varies by column.
                const bool biased = coin(rng) < static_cast<int>(c % 100);
                row[c] = biased ? shape.alphabet[c % shape.alphabet.size()] : shape.alphabet[pick(rng)];
            }
        }
        std::vector<std::string_view> rows(storage.begin(), storage.end());
        const auto exact = count_columns_exact(rows, shape.columns, shape.gaps);
        const auto fast = count_columns_majority(rows, shape.columns, shape.gaps);
        ASSERT_EQ(fast.gaps, exact.gaps) << shape.rows << "x" << shape.columns;
        std::size_t majorities = 0;
        for (std::size_t c = 0; c < shape.columns; ++c) {
            const std::size_t residues = shape.rows - exact.gaps[c];
            if (2 * exact.top[c] > residues) {
                ++majorities;
                EXPECT_EQ(fast.top[c], exact.top[c]) << "column " << c;
            } else {
                EXPECT_LE(2 * fast.top[c], residues) << "column " << c;
            }
        }
        if (shape.alphabet.size() > 1) {
            EXPECT_GT(majorities, 0u);
        }
    }
}

struct CandidateCase {
    std::size_t rows;
    std::size_t columns;   // counted columns; rows are `extra` characters longer
    std::size_t extra;     // characters past the counted columns, never counted
    std::string alphabet;  // drawn from with a per-column bias to one letter
    std::string gaps;
    std::size_t flip_after;  // rows from here on favour another letter (the vote may miss)
    std::size_t min_top;     // 0: half the rows plus one
    std::size_t max_gaps;
};

// The candidate kernel against exact counts: gap counts always; for every column with at most
// max_gaps gaps, whether the top count reaches min_top, and the top count itself when it does.
// Cases cover lower case, N and ? as residues, several gap characters, a gap character outside
// ASCII (the generic path), majorities that only form after the voted rows, widths that are
// not whole vectors, rows longer than the counted columns, and widths of several column chunks
// of the majority kernel with a ragged last one (which the candidate kernel falls back to for a
// gap outside ASCII).
TEST(ColsieveColumnCounts, CandidateKernelAgreesWithExactCount) {
    const CandidateCase cases[] = {
        {1, 7, 0, "ACGT-", "-", 0, 0, 0},
        {3, 64, 5, "ACGT-", "-", 0, 0, 3},
        {40, 3, 0, "-", "-", 0, 0, 40},
        {256, 100, 3, "AaCcN?-", "-", 0, 0, 0},
        {300, 97, 0, "ACGTN?-*Xx", "-?*Xx", 0, 0, 300},
        {600, 130, 31, "ACGTacgt-?", "-?", 255, 0, 600},
        {1000, 96, 0, "AC-", "-", 255, 0, 1000},
        {700, 64, 1, "DEFGHIKLM-", "-", 0, 600, 700},
        {520, 70, 0, "AC-\xe9", "-\xe9", 255, 0, 520},
        {4, 2 * kColumnChunk + kColumnChunk / 2 + 37, 3, "ACGT-", "-", 0, 0, 4},
        {4, 2 * kColumnChunk + kColumnChunk / 2 + 37, 0, "AC-\xe9", "-\xe9", 0, 0, 4},
    };
    std::mt19937 rng(777);
    for (const auto& tc : cases) {
        const std::size_t width = tc.columns + tc.extra;
        std::vector<std::string> storage(tc.rows, std::string(width, 'A'));
        std::uniform_int_distribution<std::size_t> pick(0, tc.alphabet.size() - 1);
        std::uniform_int_distribution<int> coin(0, 99);
        for (std::size_t r = 0; r < tc.rows; ++r) {
            for (std::size_t c = 0; c < width; ++c) {
                const std::size_t favourite =
                    (c + (r >= tc.flip_after && tc.flip_after ? 1 : 0)) % tc.alphabet.size();
                const bool biased = coin(rng) < static_cast<int>((c * 7) % 100);
                storage[r][c] = biased ? tc.alphabet[favourite] : tc.alphabet[pick(rng)];
            }
        }
        std::vector<std::string_view> rows(storage.begin(), storage.end());
        const std::size_t min_top = tc.min_top ? tc.min_top : tc.rows / 2 + 1;
        const auto exact = count_columns_exact(rows, tc.columns, tc.gaps);
        const auto fast = count_columns_candidate(rows, tc.columns, tc.gaps, min_top, tc.max_gaps);
        ASSERT_EQ(fast.gaps, exact.gaps) << tc.rows << "x" << tc.columns;
        ASSERT_EQ(fast.top.size(), tc.columns);
        std::size_t reaching = 0;
        for (std::size_t c = 0; c < tc.columns; ++c) {
            if (exact.gaps[c] > tc.max_gaps) continue;
            EXPECT_EQ(fast.top[c] >= min_top, exact.top[c] >= min_top)
                << tc.rows << "x" << tc.columns << " column " << c;
            if (exact.top[c] >= min_top) {
                ++reaching;
                EXPECT_EQ(fast.top[c], exact.top[c]) << "column " << c;
            }
        }
        if (tc.alphabet.size() > 1 && tc.max_gaps > 0) {
            EXPECT_GT(reaching, 0u) << tc.rows << "x" << tc.columns;
        }
    }
}

TEST(ColsieveColumnCounts, ExactCountsOfKnownColumns) {
    std::vector<std::string_view> rows = {"AA-x", "AC-x", "CC-X", "A?-X"};
    const auto counts = count_columns_exact(rows, 4, "-?");
    EXPECT_EQ(counts.gaps, (std::vector<std::uint32_t>{0, 1, 4, 0}));
    EXPECT_EQ(counts.top, (std::vector<std::uint32_t>{3, 2, 0, 2}));
    const auto none = count_columns_majority({}, 0, "-");
    EXPECT_TRUE(none.gaps.empty());
}

}  // namespace
}  // namespace loomset::engines::colsieve
