// The engine's counting path against plain counts and against a literal floating-point reading
// of the method, on random alignments.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engines/stray_finder/character_table.h"
#include "engines/stray_finder/mismatch_counts.h"
#include "engines/stray_finder/sample_scores.h"
#include "engines/stray_finder/strayfinder.h"
#include "library/util/output.h"
#include "naive_strayfinder.h"

namespace loomset::engines::stray_finder {
namespace {

// Discards whatever is written to it. run_all_at_once passes one to redirect so that output
// written while the finder runs goes nowhere.
class NullSink : public OutputSink {
public:
    void write(std::string_view) override {}
};

// Names the records s0, s1, ... in the order given, so record i is sequences[i]. The tests rely on
// this to compare results by index.
InputSequence make_input(const std::vector<std::string>& sequences) {
    InputSequence input{"marker", {}};
    for (std::size_t i = 0; i < sequences.size(); ++i)
        input.records.push_back({"s" + std::to_string(i), sequences[i]});
    return input;
}

// Runs the whole engine through its public entry and returns one flag per sequence. The engine
// yields "retained", so each flag is negated to match the outlier flags of the naive method. The
// flags are pushed in the order the finder yields them, and callers compare them by index, so that
// order has to be the input order. Exceptions pass through, which the tests use when the gap cut
// leaves no column.
std::vector<bool> run_all_at_once(const std::vector<std::string>& sequences, double gap_cut,
                                  double coefficient) {
    // Held in a named variable so that it lives until the return, through both the construction
    // and the loop. An unnamed result would be destroyed at the end of this statement.
    auto quiet = redirect(std::make_shared<NullSink>());
    Strayfinder finder(
        {.input = make_input(sequences), .gap_percent_cut = gap_cut, .IQR_coefficient = coefficient});
    std::vector<bool> outlier;
    for (const auto& [name, retained] : finder())
        outlier.push_back(!retained);
    return outlier;
}

// The engine's median distances, in the method's units (Hmax per mismatch).
std::vector<double> engine_medians(const std::vector<std::string>& sequences, double gap_cut, double* hmax) {
    const InputSequence input = make_input(sequences);
    const ColumnStatistics stats = column_statistics(input, alignment_length(input));
    // The gap cut is applied before the entropies are looked at, so a column that was cut cannot
    // raise hmax.
    const std::vector<std::size_t> columns = kept_columns(stats, gap_cut);
    *hmax = 0.0;
    // The maximum over the kept columns, handed back through the pointer so that the caller can
    // check it on its own. It stays 0 if no column has entropy.
    for (std::size_t c : columns)
        *hmax = std::max(*hmax, stats.entropy[c]);
    const ComparisonTable table(input, columns);
    // These pointers lead into the table's storage, so the table must outlive the counting.
    std::vector<const std::uint8_t*> rows;
    for (std::size_t r = 0; r < table.rows(); ++r)
        rows.push_back(table.row(r));
    // Only the medians are read from the scores here; the outlier verdicts are tested through
    // run_all_at_once.
    const SampleScores scores = score_sample(count_mismatches(rows, table.stride()), 1.0);
    std::vector<double> medians;
    // median8 holds whole eighths of a mismatch. With hmax 2.0, a value of 12 is 1.5 mismatches
    // and gives 2.0 * 12 / 8 = 3.0. Dividing by 8 only shifts the binary exponent, so the one step
    // that can round is the multiplication, and the exact comparison in a later test stays
    // possible.
    for (std::int64_t m8 : scores.median8)
        medians.push_back(*hmax * static_cast<double>(m8) / 8.0);
    return medians;
}

TEST(StrayfinderCounts, EveryKernelMatchesPlainCounting) {
    // The standard fixes the raw output of mt19937, and the values are reduced with % instead of a
    // library distribution, so this seed gives the same alignments with every standard library.
    std::mt19937 random(11);
    struct Shape {
        std::size_t rows, length;
    };
    // Row counts off the 2 x 4 grouping and across a block of rows; lengths across a 64-byte step,
    // a counter flush (255 steps) and a column panel.
    const std::vector<Shape> shapes = {{1, 5}, {2, 64}, {3, 65}, {7, 200}, {70, 70}, {9, 20000}, {5, 8300}};
    for (const Shape& shape : shapes) {
        std::vector<std::string> sequences(shape.rows);
        for (std::size_t r = 0; r < shape.rows; ++r) {
            // The test on r comes first because row 0 has no row before it to copy. A copied row
            // must give a count of exactly zero against its neighbour.
            if (r > 0 && random() % 4 == 0) {
                sequences[r] = sequences[r - 1];  // an identical pair
                continue;
            }
            for (std::size_t c = 0; c < shape.length; ++c)
                sequences[r].push_back("acgt-"[random() % 5]);
        }
        const InputSequence input = make_input(sequences);
        // Every column is kept, in order, so the table covers the same columns as the strings. The
        // alphabet has letters of one case only, so comparing raw characters below agrees with a
        // comparison that ignores case.
        std::vector<std::size_t> all(shape.length);
        for (std::size_t c = 0; c < shape.length; ++c)
            all[c] = c;
        const ComparisonTable table(input, all);
        std::vector<const std::uint8_t*> rows;
        for (std::size_t r = 0; r < shape.rows; ++r)
            rows.push_back(table.row(r));
        for (simd::Kernel kernel : simd::supported_kernels()) {
            SCOPED_TRACE(std::string(simd::kernel_name(kernel)) + " " + std::to_string(shape.rows) + "x" +
                         std::to_string(shape.length));
            // The callback appends without a lock, so this also relies on count_mismatches not
            // calling it from two threads at once.
            std::vector<std::size_t> reported;
            const MismatchTriangle counts = count_mismatches(
                rows, table.stride(), kernel, [&](std::size_t done) { reported.push_back(done); });
            // Both orders of each pair and the diagonal are read, although the result is a
            // triangle: counts(i, j) must equal counts(j, i), and counts(i, i) must be 0.
            for (std::size_t i = 0; i < shape.rows; ++i) {
                for (std::size_t j = 0; j < shape.rows; ++j) {
                    std::uint32_t plain = 0;
                    for (std::size_t c = 0; c < shape.length; ++c)
                        plain += sequences[i][c] != sequences[j][c];
                    ASSERT_EQ(counts(i, j), plain) << i << "," << j;
                }
            }
            // Progress has to be reported once per row, as a running total without gaps or
            // repeats: three rows give 1, 2, 3.
            ASSERT_EQ(reported.size(), shape.rows);
            for (std::size_t k = 0; k < reported.size(); ++k)
                EXPECT_EQ(reported[k], k + 1);
        }
    }
}

// Bit planes against bytes and plain counting: alphabets from one code (no plane bit ever set)
// through DNA with gaps and missing data (three planes) to every byte value (eight planes),
// lengths off the 64-column word and the 512-column vector, rows off the 2 x 4 grouping.
TEST(StrayfinderCounts, BitPlanesCountAsBytes) {
    std::mt19937 random(23);
    struct Case {
        std::string alphabet;  // empty: any byte but the padding's zero
        std::size_t rows, length;
    };
    const std::vector<Case> cases = {{"a", 5, 70},         {"ac", 3, 64},
                                     {"acgt-n?", 9, 63},   {"acgt-n?", 70, 513},
                                     {"acgt-n?", 7, 5000}, {"acdefghiklmnpqrstvwy-x", 11, 130},
                                     {"", 6, 1},           {"", 13, 1000}};
    for (const Case& c : cases) {
        std::vector<std::string> sequences(c.rows);
        for (std::size_t r = 0; r < c.rows; ++r) {
            if (r > 0 && random() % 5 == 0) {
                sequences[r] = sequences[r - 1];
                continue;
            }
            for (std::size_t k = 0; k < c.length; ++k)
                sequences[r].push_back(c.alphabet.empty() ? static_cast<char>(1 + random() % 255)
                                                          : c.alphabet[random() % c.alphabet.size()]);
        }
        const InputSequence input = make_input(sequences);
        std::vector<std::size_t> all(c.length);
        for (std::size_t k = 0; k < c.length; ++k)
            all[k] = k;
        const ComparisonTable table(input, all);
        std::vector<const std::uint8_t*> rows;
        for (std::size_t r = 0; r < c.rows; ++r)
            rows.push_back(table.row(r));
        for (simd::Kernel kernel : simd::supported_kernels()) {
            SCOPED_TRACE(std::string(simd::kernel_name(kernel)) + " '" + c.alphabet + "' " +
                         std::to_string(c.rows) + "x" + std::to_string(c.length));
            std::vector<std::size_t> reported;
            // The call is given the stride, not the number of columns, so whatever follows the
            // last column must be equal in all rows, or the totals would exceed the plain count.
            const MismatchTriangle planes = count_mismatches_planes(
                rows, table.stride(), kernel, [&](std::size_t done) { reported.push_back(done); });
            const MismatchTriangle bytes = count_mismatches(rows, table.stride(), kernel);
            for (std::size_t i = 0; i < c.rows; ++i) {
                for (std::size_t j = 0; j < c.rows; ++j) {
                    // Counted on the table's bytes, not on the strings. With an empty alphabet
                    // both cases of a letter can occur, and since case does not matter to the
                    // method, 'a' against 'A' differs in the strings without being a mismatch.
                    std::uint32_t plain = 0;
                    for (std::size_t k = 0; k < c.length; ++k)
                        plain += table.row(i)[k] != table.row(j)[k];
                    ASSERT_EQ(planes(i, j), plain) << i << "," << j;
                    ASSERT_EQ(bytes(i, j), plain) << i << "," << j;
                }
            }
            ASSERT_EQ(reported.size(), c.rows);
            for (std::size_t k = 0; k < reported.size(); ++k)
                EXPECT_EQ(reported[k], k + 1);
        }
    }
}

TEST(StrayfinderCounts, TwiceTheMedianAsFromSortedValues) {
    std::mt19937 random(5);
    struct Case {
        std::size_t count;
        std::uint32_t low, spread;  // values drawn from low .. low + spread
    };
    // Counted (close values, odd and even counts, all equal) and selected (values far apart);
    // each also with one more value 0 set apart, as a sequence's distance to itself is.
    const std::vector<Case> cases = {
        {1, 7, 0},     {2, 0, 1},      {3, 100, 2},    {4, 5, 0},         {64, 600, 40},
        {65, 600, 40}, {500, 0, 2000}, {501, 0, 2000}, {10, 0, 1u << 31}, {11, 1u << 31, 1u << 30}};
    // Shared by all calls on purpose of the signature: what one call leaves in it must not affect
    // the next, even when the range of values changes from case to case.
    std::vector<std::uint32_t> counts;
    for (const Case& c : cases) {
        for (std::size_t zeros : {0u, 1u}) {
            for (int round = 0; round < 20; ++round) {
                std::vector<std::uint32_t> values(c.count);
                // The + 1 makes low + spread reachable, and a spread of 0 gives modulus 1, so all
                // values equal low. The largest sum, 2^31 + 2^30, still fits in 32 bits.
                for (auto& v : values)
                    v = c.low + static_cast<std::uint32_t>(random() % (std::uint64_t{c.spread} + 1));
                // Copied before twice_median is called, so the expected value does not depend on
                // what the call does with its input.
                std::vector<std::uint32_t> sorted = values;
                sorted.insert(sorted.end(), zeros, 0);
                std::sort(sorted.begin(), sorted.end());
                // For even n the two indices are the middle pair: n = 4 gives 1 and 2. For odd n
                // they coincide: n = 5 gives 2 and 2, so the middle value is added twice. The sum
                // is taken in 64 bits because two values of 2^31 already overflow 32.
                const std::size_t n = sorted.size();
                const std::int64_t expected = std::int64_t{sorted[(n - 1) / 2]} + std::int64_t{sorted[n / 2]};
                ASSERT_EQ(twice_median(values, zeros, counts), expected)
                    << c.count << " values from " << c.low << " and " << zeros << " zeros";
            }
        }
    }
    // A single sequence: nothing but its distance to itself.
    EXPECT_EQ(twice_median({}, 1, counts), 0);
}

TEST(StrayfinderCounts, BlocksOfRowsAsTheFullMatrix) {
    std::mt19937 random(3);
    const std::size_t n = 150;
    MismatchTriangle triangle(n);
    // Only pairs with j < i are set. The blocks read below are full rows of n values, so they also
    // need the diagonal and the mirrored half.
    for (std::size_t i = 1; i < n; ++i) {
        for (std::size_t j = 0; j < i; ++j)
            triangle.set(i, j, static_cast<std::uint32_t>(random() % 1000));
    }
    // Reused for blocks that shrink and grow (64 rows, then 22, then 1, then 150), so the size
    // check also shows that nothing is left over from a larger block.
    std::vector<std::uint32_t> block;
    for (const auto& [first, count] : std::vector<std::pair<std::size_t, std::size_t>>{
             {0, 64}, {64, 64}, {128, 22}, {0, 1}, {149, 1}, {0, 150}}) {
        triangle.rows(first, count, block);
        ASSERT_EQ(block.size(), count * n);
        for (std::size_t b = 0; b < count; ++b) {
            for (std::size_t j = 0; j < n; ++j)
                ASSERT_EQ(block[b * n + j], triangle(first + b, j)) << first + b << "," << j;
        }
    }
}

// Columns whose character shares are all powers of two have entropies with few binary digits,
// so the literal floating-point method computes exactly and every tie on the cut-off is real.
std::vector<std::string> dyadic_alignment(std::mt19937& random, std::size_t depth, std::size_t length) {
    // Expects depth to be a power of two of at least 2; half of it is then a power of two as well.
    // Doubling every row keeps the shares: 2 of 4 becomes 4 of 8.
    const bool doubled = random() % 2 == 0;  // every sequence twice: duplicates, still powers of two
    const std::size_t distinct = doubled ? depth / 2 : depth;
    std::vector<std::string> sequences(distinct, std::string(length, ' '));
    const std::string alphabet = "acgtn-?";
    for (std::size_t c = 0; c < length; ++c) {
        // Group sizes for the characters of one column. Each split halves one group and appends
        // the other half, so the sizes stay powers of two and still add up to distinct: {8}
        // becomes {4, 4}, then perhaps {2, 4, 2}. A group of one cannot be halved, and that
        // attempt is simply used up.
        std::vector<std::size_t> parts{distinct};
        for (std::size_t splits = random() % 5; splits > 0; --splits) {
            const std::size_t k = random() % parts.size();
            if (parts[k] < 2 || parts.size() == alphabet.size()) continue;
            parts[k] /= 2;
            parts.push_back(parts[k]);
        }
        std::string column;
        // Shuffled so that the gap and the missing-data marks can get any of the shares, not just
        // the small ones left by late splits.
        std::string letters = alphabet;
        std::shuffle(letters.begin(), letters.end(), random);
        for (std::size_t k = 0; k < parts.size(); ++k)
            column.append(parts[k], letters[k]);
        // Without this, equal characters would lie in consecutive rows in every column, and the
        // rows would fall into blocks of similar sequences.
        std::shuffle(column.begin(), column.end(), random);
        for (std::size_t r = 0; r < distinct; ++r) {
            // Case never matters.
            sequences[r][c] = random() % 3 == 0 ? static_cast<char>(std::toupper(column[r])) : column[r];
        }
    }
    if (doubled) {
        // Taken before the loop, because the loop grows the vector and a condition on size() would
        // never become false.
        const std::size_t n = sequences.size();
        for (std::size_t r = 0; r < n; ++r)
            sequences.push_back(sequences[r]);
    }
    return sequences;
}

TEST(StrayfinderCounts, ExactlyAsTheLiteralMethodWhenItsArithmeticIsExact) {
    std::mt19937 random(2024);
    const std::vector<double> coefficients = {0.0, 0.5, 1.0, 1.5, 3.0};
    const std::vector<double> gap_cuts = {100.0, 50.0, 25.0};
    int ties = 0;
    int outliers = 0;
    for (int round = 0; round < 400; ++round) {
        // 4, 8, 16 or 32, as dyadic_alignment needs a power of two.
        const std::size_t depth = std::size_t{4} << (random() % 4);  // 4 to 32
        const std::size_t length = 1 + random() % 30;
        const std::vector<std::string> sequences = dyadic_alignment(random, depth, length);
        const double coefficient = coefficients[random() % coefficients.size()];
        const double gap_cut = gap_cuts[random() % gap_cuts.size()];
        SCOPED_TRACE("round " + std::to_string(round));
        const testing::NaiveResult naive = testing::naive_strayfinder(sequences, gap_cut, coefficient);
        // With no column left there is nothing to compare, and the engine has to report that by
        // throwing instead of returning verdicts.
        if (naive.kept.empty()) {
            EXPECT_THROW(run_all_at_once(sequences, gap_cut, coefficient), AllColumnsRemovedAsGaps);
            continue;
        }
        double hmax = 0.0;
        // Compared with ==, without tolerance. That is sound only because the shares are powers of
        // two; other alignments need the tolerance used in the last test.
        EXPECT_EQ(engine_medians(sequences, gap_cut, &hmax), naive.medians);
        EXPECT_EQ(hmax, naive.hmax);
        ASSERT_EQ(run_all_at_once(sequences, gap_cut, coefficient), naive.outlier);
        for (std::size_t z = 0; z < naive.medians.size(); ++z) {
            // Counts medians exactly equal to the cut-off, the cases in which a strict and a
            // non-strict comparison would give different verdicts.
            ties += naive.medians[z] == naive.cutoff;
            outliers += naive.outlier[z];
        }
    }
    // The suite must reach both sides of the cut-off and sequences lying exactly on it.
    EXPECT_GT(ties, 0);
    EXPECT_GT(outliers, 0);
}

// Related sequences (an ancestor with changes, some copies, some far off) in mixed case with gaps.
std::vector<std::string> family_alignment(std::mt19937& random, std::size_t depth, std::size_t length) {
    const std::string letters = "ACGTacgtN-?";
    std::string ancestor;
    for (std::size_t c = 0; c < length; ++c)
        ancestor.push_back(letters[random() % letters.size()]);
    std::vector<std::string> sequences;
    for (std::size_t r = 0; r < depth; ++r) {
        // Copies an earlier row at random, so duplicates need not be neighbours and a row can be
        // repeated several times. Row 0 has nothing to copy.
        if (r > 0 && random() % 5 == 0) {
            sequences.push_back(sequences[random() % r]);
            continue;
        }
        // About one row in six is changed at 60 percent of its sites, the others at 10. The
        // replacement may be the same letter or its other case, so the real share of differences
        // is somewhat lower.
        const unsigned percent = random() % 6 == 0 ? 60 : 10;
        std::string s = ancestor;
        for (char& c : s) {
            if (random() % 100 < percent) c = letters[random() % letters.size()];
        }
        sequences.push_back(s);
    }
    return sequences;
}

TEST(StrayfinderCounts, AgreesWithTheLiteralMethodOnRandomAlignments) {
    std::mt19937 random(77);
    int compared = 0;
    int near_ties = 0;
    for (int round = 0; round < 300; ++round) {
        // Every tenth alignment deeper than a block of rows of the scoring.
        const std::size_t depth = round % 10 == 0 ? 60 + random() % 150 : 1 + random() % 40;
        const std::size_t length = 1 + random() % 80;
        const std::vector<std::string> sequences = family_alignment(random, depth, length);
        // 0 to 2 in steps of 0.25, values that a double holds exactly.
        const double coefficient = (random() % 9) * 0.25;
        const double gap_cut = random() % 2 == 0 ? 2.0 : 30.0;
        SCOPED_TRACE("round " + std::to_string(round));
        const testing::NaiveResult naive = testing::naive_strayfinder(sequences, gap_cut, coefficient);
        if (naive.kept.empty()) {
            EXPECT_THROW(run_all_at_once(sequences, gap_cut, coefficient), AllColumnsRemovedAsGaps);
            continue;
        }
        double hmax = 0.0;
        const std::vector<double> medians = engine_medians(sequences, gap_cut, &hmax);
        // Stops the test on a length mismatch, since the loop below indexes both vectors up to
        // depth.
        ASSERT_EQ(medians.size(), naive.medians.size());
        const std::vector<bool> outlier = run_all_at_once(sequences, gap_cut, coefficient);
        for (std::size_t z = 0; z < depth; ++z) {
            // The tolerance is absolute near zero and relative for large medians: a median of 99
            // allows a difference of 1e-7.
            EXPECT_NEAR(medians[z], naive.medians[z], 1e-9 * (1.0 + naive.medians[z]));
            // Where the literal sums land within rounding of the cut-off their verdict is noise;
            // the exact cases above cover those ties.
            if (std::abs(naive.medians[z] - naive.cutoff) <= 1e-9 * (1.0 + std::abs(naive.cutoff))) {
                ++near_ties;
                continue;
            }
            EXPECT_EQ(outlier[z], naive.outlier[z]) << "sequence " << z;
            ++compared;
        }
    }
    // Guards against a run that passes because nearly all sequences were skipped as near ties or
    // lost all their columns.
    EXPECT_GT(compared, 1000);
    // Goes into the test report for information only; no number of near ties fails the test.
    RecordProperty("near_ties", near_ties);
}

}  // namespace
}  // namespace loomset::engines::stray_finder
