#pragma once
// The align sets step's work without its pages: the planned markers written for MAFFT, each
// aligned by the caller's child call, and its result kept in the align cache. A page, a
// program without a window or a workflow job runs it the same way, with its own child call.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/model/align_plan.h"
#include "gui/model/marker_cache.h"
#include "library/util/output.h"

namespace loomset::gui::model {

struct AlignHooks {
    // Before and after every marker: raises to cancel.
    std::function<void()> check;
    // (value, maximum, text) for the progress line.
    std::function<void(int, int, const std::string&)> update;
    // Aligns the FASTA file `input` into `output` with `strategy` ("auto", "fftns1", "ginsi"),
    // the child's messages to `log`; raises on failure. With several jobs it is called on
    // several pool threads at once, each call with a log of its own.
    std::function<void(const std::filesystem::path& input, const std::filesystem::path& output,
                       const std::string& strategy, const std::shared_ptr<OutputSink>& log)>
        align_one;
    // After a marker's alignment, before it is counted: the window empties the child's log.
    std::function<void()> marker_done;
    // With several jobs, on a cancel or a failure: stops every running child at once (any
    // thread).
    std::function<void()> stop;
};

// The whole run, printing its log to the output sink: the planned markers written into
// `prep_folder`, then aligned into `cache`, up to `jobs` at once (fewer when their memory would
// not fit, see align_jobs), each counted as aligned once its file is complete. Markers are
// counted, cached and their logs printed whole in plan order, so any `jobs` gives the bytes of
// one. On any error (a cancel too) no new marker starts, the files of uncounted markers are
// removed and the error passes on; the markers delivered before stay cached. Returns the number
// aligned.
std::size_t run_align(const AlignPlan& plan, MarkerCache& cache, const std::string& strategy,
                      const std::filesystem::path& prep_folder, const AlignHooks& hooks, int jobs = 1);

// MAFFT's peak memory for a marker file of `bytes` bytes whose longest sequence has `longest`
// residues, in bytes: an upper bound fitted on Debian's MAFFT (see align_run.cpp).
std::size_t mafft_memory(std::uintmax_t bytes, std::size_t longest);
// The jobs that fit: at most `jobs`, no more children than the largest of `inputs` fits into
// `budget` bytes (half of MemAvailable when absent), at least 1.
int align_jobs(int jobs, const std::vector<std::filesystem::path>& inputs,
               std::optional<std::size_t> budget = std::nullopt);
// Half of /proc/meminfo's MemAvailable in bytes (0 when unreadable).
std::size_t memory_budget();

}  // namespace loomset::gui::model
