#pragma once
// The trim sets step's work without its pages: which markers to trim, the stream they are
// read from (aligned markers from the align cache, the others as loaded), the trimming with
// the chosen method, its log, and the trimmed markers written into the trim cache.

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "gui/model/concatenation.h"
#include "gui/model/marker_cache.h"
#include "gui/model/trim_options.h"
#include "library/model/gene_stream.h"
#include "library/util/error.h"

namespace loomset::gui::model {

// A marker that trimming would leave without a single column: refused rather than written as
// an alignment of empty sequences.
LOOMSET_ERROR_KIND(EmptyTrimError, Error);

struct TrimRequest {
    std::vector<std::filesystem::path> files;  // input files holding a marker to trim, in model order
    std::set<std::string> markers;             // to trim (names as read)
    std::set<std::string> aligned;             // of those, the ones read from the align cache
    const MarkerCache* align_cache = nullptr;
    std::size_t already_cached = 0;  // markers in the trim cache before the run
    std::string method;              // kMethodGblocks or kMethodParewise
    OptionDict options;              // the trim options page's map
    int jobs = 1;                    // markers trimmed at once ("Parallel jobs")
};

// On the window's thread: every marker marked for trimming, kept, with at least one sample and
// not yet in `trim_cache`; `aligned` tells which of them to take in their aligned form.
TrimRequest trim_request(const Concatenation& data, const MarkerCache& trim_cache,
                         const std::function<bool(const Charset&)>& aligned, const MarkerCache* align_cache,
                         std::string method, OptionDict options);

// The markers to trim, each once: from the align cache (file names mapped back to markers)
// first, then from the input files, the first gene of each name winning.
GeneStream trim_input(const TrimRequest& request);

// Writes every gene of `stream` into `cache`, one file per marker named by its key, and marks
// it cached once its file is complete. `check` runs before each marker (a cancel raises
// there). A marker left without any character is refused (EmptyTrimError, named in the log).
// On any error the files of uncached markers are removed and the error passes on; markers
// finished before stay cached. Returns the number written.
std::size_t write_trimmed(GeneStream stream, MarkerCache& cache, const std::function<void()>& check);

// The whole work, printing its log to the output sink: returns the number of markers trimmed.
// The input is read once, in order; up to `request.jobs` markers are trimmed and written at
// once, each cached and its log printed in marker order, so any number of jobs gives the
// files and the log of one. A refused marker stops new starts; the markers before it stay.
// `update` takes (value, maximum, text) for the progress line.
using TrimProgress = std::function<void(int value, int maximum, const std::string& text)>;
std::size_t run_trim(const TrimRequest& request, MarkerCache& cache, const std::function<void()>& check,
                     const TrimProgress& update);

}  // namespace loomset::gui::model
