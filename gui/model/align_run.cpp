#include "gui/model/align_run.h"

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
           const std::filesystem::path& folder, const AlignHooks& hooks) {
    const std::size_t n = plan.markers.size();
    print("Starting alignment for " + std::to_string(n) + " markers (" +
          std::to_string(cache.charsets_cached().size()) + " already cached)...");
    print("");
    print("Selected strategy: " + strategy);
    print("");
    std::size_t count = 0;
    for (const auto& marker : plan.markers) {
        const auto input = folder / (cache.key(marker) + ".fas");
        const std::string text =
            "Aligning sequence " + std::to_string(count + 1) + "/" + std::to_string(n) + ": " + marker;
        if (hooks.update) hooks.update(static_cast<int>(count), static_cast<int>(n), text);
        print(text);
        print("");
        hooks.align_one(input, cache.path(marker), strategy);
        if (hooks.check) hooks.check();
        if (hooks.marker_done) hooks.marker_done();
        cache.add(marker);
        print("");
        print("Aligned " + marker);
        print("");
        print(kRule);
        print("");
        ++count;
    }
    if (hooks.update) hooks.update(1, 1, "Done");
    print("Completed sequence alignment!");
}

}  // namespace

std::size_t run_align(const AlignPlan& plan, MarkerCache& cache, const std::string& strategy,
                      const std::filesystem::path& prep_folder, const AlignHooks& hooks) {
    try {
        prepare(plan, cache, prep_folder, hooks);
        align(plan, cache, strategy, prep_folder, hooks);
    } catch (...) {
        // A marker whose copy was cut short must not count, nor be found, as aligned.
        cache.remove_partial();
        throw;
    }
    return plan.markers.size();
}

}  // namespace loomset::gui::model
