#pragma once
// The seeded order of the sequences and the samples of each trial.
//
// The generator is std::mt19937 (its output is fixed by the C++ standard); the bounded draw and
// the shuffle are written here rather than taken from the standard library, whose distributions
// and std::shuffle differ between implementations. So a seed gives the same samples everywhere.

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace loomset::engines::stray_finder {

// A whole number in [0, bound) from `generator`, by rejection of the uneven top of the range.
std::uint32_t draw_below(std::mt19937& generator, std::uint32_t bound);

// Fisher-Yates: from the last position down, swap each with a position drawn at or before it.
void shuffle_in_place(std::vector<std::size_t>& order, std::mt19937& generator);

// A seed drawn at random from 0 to 1000, for runs that were given none.
std::uint32_t draw_random_seed();

// Hands out the samples trial after trial. Each trial shuffles the order left by the previous one
// with a generator seeded afresh by the same seed; its samples then take, in that order, the first
// `subsample_size` sequences of the pool: every sequence while none has been tested more often
// than the trial's number (from 0), else those tested less often than the most tested one.
class TrialSampler {
public:
    TrialSampler(std::size_t depth, std::size_t subsample_size, std::uint32_t seed);

    // Samples per trial: the depth divided by the sample size, rounded up.
    std::size_t samples_per_trial() const { return samples_per_trial_; }

    // Shuffles the order for the next trial.
    void begin_trial();
    // The next sample of the current trial (sequence indices), counted as tested.
    std::vector<std::size_t> next_sample();

    const std::vector<std::size_t>& order() const { return order_; }
    const std::vector<std::size_t>& times_tested() const { return tested_; }

private:
    std::size_t subsample_size_;
    std::uint32_t seed_;
    std::size_t samples_per_trial_;
    std::size_t trial_ = 0;  // trials begun so far
    std::size_t most_ = 0;   // the highest number of tests of any sequence
    std::size_t skip_ = 0;   // leading positions of the order already tested in this trial
    std::vector<std::size_t> order_;
    std::vector<std::size_t> tested_;
};

}  // namespace loomset::engines::stray_finder
