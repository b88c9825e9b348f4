#include "gui/model/align_run.h"

#include <algorithm>
#include <fstream>
#include <string_view>

#include "library/util/ordered_pool.h"
#include "library/util/output.h"

namespace loomset::gui::model {

namespace {

const std::string kRule(20, '-');

void prepare(const AlignPlan& plan, MarkerCache& cache, const std::filesystem::path& folder,
             const AlignHooks& hooks) {
    print("Preparing files for selected charsets...");
    print("");
    if (hooks.update) hooks.update(0, 0, "Preparing files...");
    prepare_markers(plan, cache, folder, hooks.check,
                    [&hooks](std::size_t count, std::size_t total, const std::string& name) {
                        const std::string text = "Preparing file " + std::to_string(count) + "/" +
                                                 std::to_string(total) + ": " + name;
                        print(text);
                        if (hooks.update) hooks.update(0, 0, text);
                    });
    if (hooks.check) hooks.check();
    print("");
    print("Done preparing files");
    print("");
    print(kRule);
    print("");
}

void align(const AlignPlan& plan, MarkerCache& cache, const std::string& strategy,
           const std::filesystem::path& folder, const AlignHooks& hooks, int jobs) {
    const std::size_t n = plan.markers.size();
    print("Starting alignment for " + std::to_string(n) + " markers (" +
          std::to_string(cache.charsets_cached().size()) + " already cached)...");
    print("");
    print("Selected strategy: " + strategy);
    print("");
    // Keys and paths on this thread: the cache is not for the pool's threads.
    std::vector<std::filesystem::path> inputs, outputs;
    for (const auto& marker : plan.markers) {
        inputs.push_back(folder / (cache.key(marker) + ".fas"));
        outputs.push_back(cache.path(marker));
    }
    const int threads = n > 1 ? align_jobs(jobs, inputs) : 1;
    const bool serial = threads <= 1;
    const auto announce = [&](std::size_t i) {
        const std::string text =
            "Aligning sequence " + std::to_string(i + 1) + "/" + std::to_string(n) + ": " + plan.markers[i];
        if (serial && hooks.update) hooks.update(static_cast<int>(i), static_cast<int>(n), text);
        print(text);
        print("");
    };
    const auto live = std::make_shared<LiveOutput>();
    ordered_pool<std::string>(
        n, threads,
        [&](std::size_t i) {
            if (serial) {
                announce(i);
                hooks.align_one(inputs[i], outputs[i], strategy, live);
                return std::string();
            }
            const auto log = std::make_shared<BufferedOutput>();
            hooks.align_one(inputs[i], outputs[i], strategy, log);
            return log->take();
        },
        [&](std::size_t i, std::string&& log) {
            if (!serial) {
                announce(i);
                write_output(log);
            }
            if (hooks.check) hooks.check();
            if (hooks.marker_done) hooks.marker_done();
            cache.add(plan.markers[i]);
            print("");
            print("Aligned " + plan.markers[i]);
            print("");
            print(kRule);
            print("");
            // Progress counts finished markers: with several at once, the next one may be done too.
            if (!serial && hooks.update)
                hooks.update(
                    static_cast<int>(i + 1), static_cast<int>(n),
                    "Aligned " + std::to_string(i + 1) + "/" + std::to_string(n) + ": " + plan.markers[i]);
        },
        serial ? std::function<void()>() : hooks.check, serial ? std::function<void()>() : hooks.stop);
    if (hooks.update) hooks.update(1, 1, "Done");
    print("Completed sequence alignment!");
}

}  // namespace

// MAFFT's peak resident memory, measured with /usr/bin/time -v on related DNA markers (N
// sequences of length L): auto 20x500 12 MB, 100x1000 36 MB, 100x3000 87 MB, 50x6000 228 MB;
// G-INS-i 100x3000 151 MB, 200x2000 105 MB. Its dynamic programming grows with L squared, its
// sequence and pair tables with the file, so the bound is 16 MB + 8 bytes per L^2 + 400 bytes
// per byte of input, above every measurement (8 jobs of a 50x6000 marker: about 3.4 GB).
std::size_t mafft_memory(std::uintmax_t bytes, std::size_t longest) {
    return (std::size_t{16} << 20) + 8 * longest * longest + static_cast<std::size_t>(bytes) * 400;
}

namespace {

// The longest record of a FASTA file, in residues.
std::size_t longest_record(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::size_t longest = 0, current = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '>') {
            current = 0;
            continue;
        }
        current += line.size();
        longest = std::max(longest, current);
    }
    return longest;
}

}  // namespace

std::size_t memory_budget() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::size_t kilobytes = 0;
    std::string unit;
    while (meminfo >> key >> kilobytes >> unit)
        if (key == "MemAvailable:") return kilobytes * 1024 / 2;
    return 0;
}

int align_jobs(int jobs, const std::vector<std::filesystem::path>& inputs,
               std::optional<std::size_t> budget) {
    if (jobs <= 1) return 1;
    std::size_t largest = 0;
    for (const auto& input : inputs) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(input, ec);
        if (!ec) largest = std::max(largest, mafft_memory(size, longest_record(input)));
    }
    const std::size_t room = budget ? *budget : memory_budget();
    // An unreadable /proc/meminfo bounds nothing: the user's setting stands.
    if (room == 0 && !budget) return jobs;
    const std::size_t fit = room / std::max<std::size_t>(largest, 1);
    return static_cast<int>(std::clamp<std::size_t>(fit, 1, static_cast<std::size_t>(jobs)));
}

std::size_t run_align(const AlignPlan& plan, MarkerCache& cache, const std::string& strategy,
                      const std::filesystem::path& prep_folder, const AlignHooks& hooks, int jobs) {
    try {
        prepare(plan, cache, prep_folder, hooks);
        align(plan, cache, strategy, prep_folder, hooks, jobs);
    } catch (...) {
        // A marker whose copy was cut short must not count, nor be found, as aligned.
        cache.remove_partial();
        throw;
    }
    return plan.markers.size();
}

}  // namespace loomset::gui::model
