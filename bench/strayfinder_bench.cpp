// Times the outlier detection with all sequences compared at once, on one thread, on seeded
// synthetic alignments held in memory. Usage: strayfinder_bench [DEPTHxLENGTH[xMARKERS] ...]
// (default 2000x5000 5000x5000; MARKERS: that many alignments of the size one after the other,
// as an export with outlier detection runs them). Prints one line per size and a summary line.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engines/stray_finder/mismatch_counts.h"
#include "engines/stray_finder/strayfinder.h"
#include "library/util/output.h"

namespace {

namespace sf = loomset::engines::stray_finder;
namespace simd = loomset::engines::simd;

// Drops what is written through the library's output, so that terminal writing does not weigh on
// the measured times. The bench's own results go straight to std::cout.
class NullSink : public loomset::OutputSink {
public:
    void write(std::string_view) override {}
};

// An ancestor sequence, and descendants with 5 % point changes and a few short gaps; every
// 100th descendant is mutated at 40 % so there are outliers to find.
sf::InputSequence make_alignment(std::size_t depth, std::size_t length, std::uint32_t seed) {
    // The same depth, length and seed give the same alignment. Each draw moves the generator on,
    // so an added or reordered draw changes all the data after it and the times no longer compare
    // with earlier ones.
    std::mt19937 generator(seed);
    const char bases[] = "ACGT";
    // `bound` must be at least 1, as it is the divisor.
    auto draw = [&](std::uint32_t bound) { return static_cast<std::size_t>(generator() % bound); };
    std::string ancestor(length, 'A');
    for (char& c : ancestor)
        c = bases[draw(4)];
    sf::InputSequence input{"bench", {}};
    input.records.reserve(depth);
    for (std::size_t r = 0; r < depth; ++r) {
        std::string sequence = ancestor;
        // Records 99, 199 and so on are the strays: 20 of them at depth 2000, none below depth
        // 100.
        const std::uint32_t percent = r % 100 == 99 ? 40 : 5;
        for (char& c : sequence) {
            // The new base may equal the old one, so about a quarter of the hits change nothing: 5
            // % leaves some 3.75 % of the columns different, 40 % some 30 %.
            if (draw(100) < percent) c = bases[draw(4)];
        }
        if (draw(4) == 0) {
            const std::size_t start = draw(static_cast<std::uint32_t>(length));
            // The gap overwrites bases instead of inserting, so all records keep the same length.
            // It is cut at the end: with length 5000, a start of 4990 gives 10 gap columns.
            for (std::size_t c = start; c < std::min(length, start + 30); ++c)
                sequence[c] = '-';
        }
        input.records.push_back({"seq" + std::to_string(r), std::move(sequence)});
    }
    return input;
}

struct Size {
    std::size_t depth;
    std::size_t length;
    // Zero means no goal: the size counts as met and no goal is printed.
    double limit_seconds;
    std::size_t markers = 1;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<Size> sizes = {{2000, 5000, 2.0}, {5000, 5000, 15.0}};
    if (argc > 1) {
        sizes.clear();
        for (int a = 1; a < argc; ++a) {
            std::size_t depth = 0, length = 0, markers = 1;
            // The result is the number of values read: "2000x5000" gives 2 and leaves `markers` at
            // 1, while "2000x" gives 1 and is refused.
            if (std::sscanf(argv[a], "%zux%zux%zu", &depth, &length, &markers) < 2 || depth == 0 ||
                markers == 0) {
                std::cerr << "bad size: " << argv[a] << " (expected DEPTHxLENGTH or DEPTHxLENGTHxMARKERS)\n";
                return 2;
            }
            sizes.push_back({depth, length, 0.0, markers});
        }
    }
    std::cout << "kernel: " << simd::kernel_name(simd::active_kernel()) << "\n";
    bool all_met = true;
    std::string summary;
    for (const Size& size : sizes) {
        std::vector<sf::InputSequence> inputs;
        // Each marker has its own seed (42, 43, ...), so the alignments differ. They are all
        // built, and held together, before any timing.
        for (std::size_t m = 0; m < size.markers; ++m)
            inputs.push_back(make_alignment(size.depth, size.length, static_cast<std::uint32_t>(42 + m)));
        auto guard = loomset::redirect(std::make_shared<NullSink>());
        double seconds = 0.0;
        std::size_t columns = 0, outliers = 0;
        for (sf::InputSequence& input : inputs) {
            // The records are moved out, so an element of `inputs` cannot be used again after its
            // turn.
            sf::StrayfinderParameters parameters{.input = std::move(input)};
            parameters.random_seed = 1;
            sf::Strayfinder finder(std::move(parameters));
            // Started after the finder is constructed, so only the call itself is timed, summed
            // over the markers.
            const auto start = std::chrono::steady_clock::now();
            finder();
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            columns += finder.columns_analyzed();
            outliers += finder.outliers().size();
        }
        const bool met = size.limit_seconds == 0.0 || seconds < size.limit_seconds;
        all_met = all_met && met;
        std::cout << "strayfinder " << size.depth << "x" << size.length;
        if (size.markers > 1) std::cout << " x " << size.markers << " markers";
        std::cout << ": " << seconds << " s";
        if (size.limit_seconds > 0.0) std::cout << " (goal < " << size.limit_seconds << " s)";
        std::cout << ", " << columns << " columns analysed, " << outliers << " outliers\n";
        summary += (summary.empty() ? "" : ", ") + std::to_string(size.depth) + "x" +
                   std::to_string(size.length) + " " + std::to_string(seconds) + " s";
    }
    // The counting kernel alone, for each instruction set this machine has, on the first size.
    const sf::InputSequence input = make_alignment(sizes.front().depth, sizes.front().length, 7);
    // Rounded up to a multiple of 64: 5000 columns take 5056 bytes.
    const std::size_t stride = (sizes.front().length + 63) / 64 * 64;
    // The zero padding is the same in every row, so counting over the full stride compares equal
    // bytes there.
    std::vector<std::uint8_t> table(input.records.size() * stride, 0);
    std::vector<const std::uint8_t*> rows;
    for (std::size_t r = 0; r < input.records.size(); ++r) {
        std::copy(input.records[r].sequence.begin(), input.records[r].sequence.end(),
                  table.begin() + r * stride);
        // These pointers stay valid only while `table` is not resized.
        rows.push_back(table.data() + r * stride);
    }
    // Both ways of counting: one byte per column, and bit planes with a population count.
    using Count = sf::MismatchTriangle (*)(std::span<const std::uint8_t* const>, std::size_t, simd::Kernel,
                                           const std::function<void(std::size_t)>&);
    const std::pair<const char*, Count> methods[] = {{"bytes", &sf::count_mismatches},
                                                     {"bit planes", &sf::count_mismatches_planes}};
    for (simd::Kernel kernel : simd::supported_kernels()) {
        for (const auto& [method, count] : methods) {
            const auto start = std::chrono::steady_clock::now();
            const sf::MismatchTriangle counts = count(rows, stride, kernel, {});
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // Every kernel and method counts the same rows, so the printed check values can be
            // compared with each other.
            std::cout << "pair counts " << sizes.front().depth << "x" << sizes.front().length << " with "
                      << simd::kernel_name(kernel) << ", " << method << ": " << seconds << " s (check "
                      << counts(1, 0) << ")\n";
        }
    }
    std::cout << "summary: " << (all_met ? "PASS" : "FAIL") << " " << summary << "\n";
    // Only the goals of the detection runs decide the exit status; the kernel times above do not.
    return all_met ? 0 : 1;
}
