// The seeded order and the samples of the trials.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

#include "engines/stray_finder/sampling.h"

namespace loomset::engines::stray_finder {
namespace {

std::vector<std::size_t> identity(std::size_t n) {
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    return order;
}

TEST(StrayfinderSampling, ShuffleIsASeededPermutation) {
    // Each call starts from a fresh order and a fresh generator, so the seed alone decides the
    // result.
    auto shuffled = [](std::uint32_t seed) {
        auto order = identity(200);
        std::mt19937 generator(seed);
        shuffle_in_place(order, generator);
        return order;
    };
    const auto a = shuffled(17);
    EXPECT_EQ(shuffled(17), a);
    EXPECT_NE(shuffled(18), a);
    EXPECT_NE(a, identity(200));
    // Sorting back to 0..199 shows that no index was lost or doubled.
    auto sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, identity(200));
}

TEST(StrayfinderSampling, BoundedDrawsCoverTheirRange) {
    std::mt19937 generator(3);
    std::set<std::uint32_t> seen;
    // With seven possible values, 2000 draws give each about 286 chances, and the fixed seed makes
    // the outcome repeatable.
    for (int i = 0; i < 2000; ++i) {
        const std::uint32_t value = draw_below(generator, 7);
        ASSERT_LT(value, 7u);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 7u);
    for (int i = 0; i < 50; ++i)
        EXPECT_LE(draw_random_seed(), 1000u);
}

TEST(StrayfinderSampling, EachTrialTestsEverySequenceOnceInTheShuffledOrder) {
    struct Case {
        std::size_t depth, subsample, trials;
    };
    // The cases cover a short last sample, an even split, one sample of everything, a sample size
    // above the depth, and a single sequence. Depth 10 in fours needs (10 + 3) / 4 = 3 samples;
    // depth 5 with size 9 needs one.
    for (const Case& c :
         std::vector<Case>{{10, 4, 3}, {12, 3, 2}, {7, 7, 2}, {5, 9, 2}, {101, 10, 4}, {1, 1, 2}}) {
        SCOPED_TRACE(std::to_string(c.depth) + "/" + std::to_string(c.subsample));
        TrialSampler sampler(c.depth, c.subsample, 99);
        EXPECT_EQ(sampler.samples_per_trial(), (c.depth + c.subsample - 1) / c.subsample);
        auto expected_order = identity(c.depth);
        // The expected order is carried from trial to trial and not reset, because the sampler
        // does the same.
        for (std::size_t t = 0; t < c.trials; ++t) {
            sampler.begin_trial();
            // The same seed shuffles again the order the previous trial left.
            std::mt19937 generator(99);
            shuffle_in_place(expected_order, generator);
            ASSERT_EQ(sampler.order(), expected_order);

            std::vector<std::size_t> taken;
            for (std::size_t s = 0; s < sampler.samples_per_trial(); ++s) {
                const auto sample = sampler.next_sample();
                // The last sample takes what is left: for 10 in fours the sizes are 4, 4 and 2.
                const std::size_t expected_size = std::min(c.subsample, c.depth - taken.size());
                ASSERT_EQ(sample.size(), expected_size);
                taken.insert(taken.end(), sample.begin(), sample.end());
            }
            // Consecutive runs of the shuffled order, each sequence once.
            EXPECT_EQ(taken, expected_order);
            // Counts add up over the trials, so after trial t each sequence stands at t + 1.
            for (std::size_t tested : sampler.times_tested())
                EXPECT_EQ(tested, t + 1);
        }
    }
}

}  // namespace
}  // namespace loomset::engines::stray_finder
