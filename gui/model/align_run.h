#pragma once
// The align sets step's work without its pages: the planned markers written for MAFFT, each
// aligned by the caller's child call, and its result kept in the align cache. A page, a
// program without a window or a workflow job runs it the same way, with its own child call.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "gui/model/align_plan.h"
#include "gui/model/marker_cache.h"

namespace loomset::gui::model {

struct AlignHooks {
    // Before and after every marker: raises to cancel.
    std::function<void()> check;
    // (value, maximum, text) for the progress line.
    std::function<void(int, int, const std::string&)> update;
    // Aligns the FASTA file `input` into `output` with `strategy` ("auto", "fftns1", "ginsi");
    // raises on failure.
    std::function<void(const std::filesystem::path& input, const std::filesystem::path& output,
                       const std::string& strategy)>
        align_one;
    // After a marker's alignment, before it is counted: the window empties the child's log.
    std::function<void()> marker_done;
};

// The whole run, printing its log to the output sink: the planned markers written into
// `prep_folder`, then aligned one after the other into `cache`, each counted as aligned once its
// file is complete. On any error (a cancel too) the files of uncounted markers are removed and
// the error passes on; the markers aligned before stay cached. Returns the number aligned.
std::size_t run_align(const AlignPlan& plan, MarkerCache& cache, const std::string& strategy,
                      const std::filesystem::path& prep_folder, const AlignHooks& hooks);

}  // namespace loomset::gui::model
