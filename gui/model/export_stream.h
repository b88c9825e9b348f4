#pragma once
// What an export reads and the stream it writes: the plan taken on the window's thread, and the
// assembled stream of the markers in their most processed form.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "gui/model/codon_choices.h"
#include "gui/model/concatenation.h"
#include "gui/model/translation.h"
#include "library/model/gene_stream.h"
#include "library/operators/operator_values.h"
#include "library/stats/exclusion.h"

namespace loomset::gui::model {

class Diagnoser;
class MarkerCache;

// Everything the run reads, taken on the window's thread before it starts.
struct ExportPlan {
    std::vector<std::filesystem::path> inputs;  // in model order
    const MarkerCache* align_cache = nullptr;
    std::set<std::string> aligned;  // kept markers taken from the align cache (names as read)
    const MarkerCache* trim_cache = nullptr;
    std::set<std::string> trimmed;  // kept markers taken from the trim cache (names as read)
    GeneMetas metas;                // codon settings by name as read
    Translation translation;        // renames and deletions by name as read
    SampleRenames sample_renames;   // sample renames by name as read, across every marker
    int total = 0;                  // kept markers
    // Shown names (sorted) of the codon-subset markers taken trimmed: their positions may be
    // out of frame, and the run's log says so.
    std::vector<std::string> trimmed_subsets;
};

// `trim_cache` null: trimming is skipped, the trim cache is not read at all.
ExportPlan export_plan(const Concatenation& data, const MarkerCache* align_cache, bool alignment_skipped,
                       const MarkerCache* trim_cache, const CodonMetas& codons);

// The codon choices as gene attributes.
GeneMetas gene_metas(const CodonMetas& codons);

// What a pass of the run adds to the assembled stream.
struct StreamTaps {
    // Sees every exported gene last.
    GeneFunction checker;
    // The export pass's diagnoser: its taps on the inputs (each input counted once, in this pass
    // only) and on the aligned markers.
    Diagnoser* diagnoser = nullptr;
    // Samples dropped from every marker.
    SampleKeySet excluded;
};

// Trimmed, then aligned, then loaded markers, each name's first form winning; codon settings,
// marker renames and deletions, then sample renames applied, then `taps`. Nothing is read before the consumer
// asks.
GeneStream export_stream(const ExportPlan& plan, StreamTaps taps);
GeneStream export_stream(const ExportPlan& plan, GeneFunction checker = {});

}  // namespace loomset::gui::model
