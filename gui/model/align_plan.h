#pragma once
// What one run of the align step does before MAFFT: which markers it aligns, which input files
// it reads for them, and the preparation that writes each of those markers to a FASTA file of
// its own for the engine.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "gui/model/concatenation.h"
#include "gui/model/marker_cache.h"

namespace loomset::gui::model {

// Names (as read) of the markers marked for alignment and kept; the step compares this set
// with the one of its previous exit.
std::set<std::string> marked_for_alignment(const Concatenation& data);

struct AlignPlan {
    struct Source {
        std::filesystem::path path;
        std::string name;               // the file's name, as the log shows it
        std::set<std::string> markers;  // the planned markers read from it
    };
    // Marked, kept, with at least one sample and not cached yet, in the model's order.
    std::vector<std::string> markers;
    // The input files holding them, in load order.
    std::vector<Source> files;
};

// Should two files hold a marker of the same name, the first file's is aligned, as
// Concatenation::charsets() keeps the first.
AlignPlan align_plan(const Concatenation& data, const MarkerCache& cache);

// Called before each file is read: its count from 1, the number of files and its name.
using PrepareProgress = std::function<void(std::size_t count, std::size_t total, const std::string& name)>;

// Writes the planned markers, sequences unchanged (no padding, no translation, no name
// cleaning, empty ones kept), into `folder` as one FASTA file each, named by the marker's key in
// `cache`: "{key}.fas", so a marker name is never a file name. `check` runs for every gene read
// and may throw to stop the preparation.
void prepare_markers(const AlignPlan& plan, MarkerCache& cache, const std::filesystem::path& folder,
                     const std::function<void()>& check, const PrepareProgress& progress = {});

}  // namespace loomset::gui::model
