#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engines/parewise/smart_gap.h"

namespace loomset::engines::parewise {
namespace {

// The threshold taken from gap counts (histogram) equals the one taken from the rounded
// gappyness values (sorted map), including where several counts round to one value.
TEST(ParewiseSmartGap, ThresholdFromGapCountsAgreesWithGappyness) {
    struct Shape {
        std::size_t rows, sites;
        double gappy_share;  // share of sites drawn from the whole range of gap counts
    };
    const Shape shapes[] = {{0, 10, 0.0},     {1, 7, 0.5},        {3, 50, 0.5},       {4, 6, 1.0},
                            {255, 5000, 0.1}, {2000, 50000, 0.2}, {20000, 3000, 0.3}, {40000, 200, 1.0}};
    std::mt19937 rng(11);
    for (const auto& shape : shapes) {
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::uniform_int_distribution<std::uint32_t> any(0, static_cast<std::uint32_t>(shape.rows));
        std::uniform_int_distribution<std::uint32_t> few(
            0, static_cast<std::uint32_t>(std::min<std::size_t>(shape.rows, 3)));
        std::vector<std::uint32_t> gaps(shape.sites);
        std::vector<double> gappyness(shape.sites);
        for (std::size_t i = 0; i < shape.sites; ++i) {
            gaps[i] = unit(rng) < shape.gappy_share ? any(rng) : few(rng);
            gappyness[i] = rounded_gappyness(gaps[i], shape.rows);
        }
        EXPECT_EQ(threshold_from_gap_counts(gaps, shape.rows), threshold_from_gappyness(gappyness))
            << shape.rows << " rows, " << shape.sites << " sites";
    }
    EXPECT_EQ(threshold_from_gap_counts({}, 5), 1.0);
}

}  // namespace
}  // namespace loomset::engines::parewise
