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
// Shapes cross the 255-row flush and the 512-column chunk boundaries.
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
