#pragma once
// The Export step's run: the writer's pass into a hidden sibling of the destination, with the
// work that rides along (sample exclusion, validation, trees), and the move into place.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/model/export_result.h"
#include "gui/model/export_stream.h"
#include "library/model/gene_stream.h"
#include "library/stats/exclusion.h"

namespace loomset {
class FileWriter;
}

#include "library/util/output.h"

namespace loomset::gui::model {

// While it lives, the writer's filter list is wrapped so that what enters the filters (by
// exported name) and what leaves them is counted; the list is restored on destruction. A marker
// that leaves is recognised by its name as it entered or as the writer cleans names.
class WriteTally {
public:
    explicit WriteTally(FileWriter& writer);
    ~WriteTally();
    WriteTally(const WriteTally&) = delete;
    WriteTally& operator=(const WriteTally&) = delete;

    // Markers that left the filters.
    int written() const;
    // Markers that entered and never left, by exported name, in stream order. Complete once
    // the writer has read the whole stream.
    std::vector<std::string> dropped() const;

private:
    struct State;
    FileWriter& writer_;
    std::vector<std::function<GeneStream(GeneStream)>> saved_;
    std::shared_ptr<State> state_;
};

// Callbacks of a run; any may be empty.
struct ExportHooks {
    // Before every marker: raises to cancel.
    std::function<void()> check;
    // (value, maximum, text) for the progress line.
    std::function<void(int, int, const std::string&)> update;
    // The header's task: (step, steps, text).
    std::function<void(int, int, const std::string&)> task;
    // Empties the log (before each tree and before the save step).
    std::function<void()> clear_log;
};

// The work that rides along with an export.
struct ExportExtras {
    // Validation: taps into the export pass and the writer; none: nothing is validated.
    Diagnoser* diagnoser = nullptr;
    // Samples with too much missing data, left out of the export and of the trees.
    ExclusionParams exclusion;
    // Trees: one for the concatenation, one per marker.
    bool tree_concat = false;
    bool tree_markers = false;
    // The name (without extension) of the alignment and of the concatenated tree when trees turn
    // a single-file export into a folder.
    std::string basename;
    // Computes one tree: FastTree on the FASTA file `source`, the Newick tree written to `output`,
    // its messages to `log`. Per-marker trees call it on up to `jobs` pool threads at once, each
    // call with a log of its own; the concatenated tree runs alone.
    std::function<void(const std::filesystem::path& source, const std::filesystem::path& output,
                       const std::shared_ptr<OutputSink>& log)>
        fasttree;
    int jobs = 1;
    // With several jobs, on a cancel or a failure: stops every running child at once (any thread).
    std::function<void()> stop;

    bool exclusion_on() const { return exclusion.by_site || exclusion.by_marker; }
    bool trees() const { return tree_concat || tree_markers; }
};

// The whole run, printing its log to the output sink, in numbered steps: sample exclusion, the
// export pass, tree preparation and tree calculation (each extra only when asked for), then the
// save. Everything is written into a hidden sibling of `target` (the trees too), which replaces
// the target only in the save step. On failure or cancel the sibling is removed and the target
// stays as it was. With trees, a single-file export becomes a folder holding the alignment as
// "{basename}{ext}" and the trees.
ExportResult run_export(const ExportPlan& plan, FileWriter& writer, const std::filesystem::path& target,
                        const ExportHooks& hooks = {}, const ExportExtras& extras = {});

}  // namespace loomset::gui::model
