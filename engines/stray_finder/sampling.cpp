#include "engines/stray_finder/sampling.h"

#include <algorithm>
#include <numeric>

#include "library/util/error.h"

namespace loomset::engines::stray_finder {

std::uint32_t draw_below(std::mt19937& generator, std::uint32_t bound) {
    if (bound == 0) throw InternalError("draw_below needs a positive bound.");
    // The largest multiple of bound that fits 2^32; draws at or above it would favour small values.
    const std::uint64_t span = std::uint64_t{1} << 32;
    const std::uint64_t limit = span - span % bound;
    for (;;) {
        const std::uint64_t value = generator();
        if (value < limit) return static_cast<std::uint32_t>(value % bound);
    }
}

void shuffle_in_place(std::vector<std::size_t>& order, std::mt19937& generator) {
    for (std::size_t i = order.size(); i > 1; --i) {
        const std::size_t j = draw_below(generator, static_cast<std::uint32_t>(i));
        std::swap(order[i - 1], order[j]);
    }
}

std::uint32_t draw_random_seed() {
    std::random_device device;
    std::mt19937 generator(device());
    return draw_below(generator, 1001);
}

TrialSampler::TrialSampler(std::size_t depth, std::size_t subsample_size, std::uint32_t seed)
    : subsample_size_(subsample_size),
      seed_(seed),
      samples_per_trial_(subsample_size == 0 ? 0 : (depth + subsample_size - 1) / subsample_size),
      order_(depth),
      tested_(depth, 0) {
    if (subsample_size == 0) throw InternalError("TrialSampler needs a positive sample size.");
    if (depth > std::uint64_t{1} << 32) throw ValueError("Too many sequences to sample.");
    std::iota(order_.begin(), order_.end(), std::size_t{0});
}

void TrialSampler::begin_trial() {
    std::mt19937 generator(seed_);
    shuffle_in_place(order_, generator);
    ++trial_;
    skip_ = 0;
}

std::vector<std::size_t> TrialSampler::next_sample() {
    if (trial_ == 0) throw InternalError("TrialSampler: next_sample before begin_trial.");
    const std::size_t trial = trial_ - 1;  // the current trial, from 0
    const bool in_trial = most_ > trial;   // some sequence was already tested in this trial
    std::vector<std::size_t> sample;
    sample.reserve(std::min(subsample_size_, order_.size()));
    // Within a trial the sequences already tested are a prefix of the order, so the scan resumes
    // after them rather than passing over them again for every sample.
    std::size_t position = in_trial ? skip_ : 0;
    for (; position < order_.size() && sample.size() < subsample_size_; ++position) {
        const std::size_t index = order_[position];
        if (in_trial && tested_[index] >= most_) continue;
        sample.push_back(index);
    }
    skip_ = position;
    for (std::size_t index : sample)
        most_ = std::max(most_, ++tested_[index]);
    return sample;
}

}  // namespace loomset::engines::stray_finder
