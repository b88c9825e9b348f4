#pragma once
// The wizard's project: everything it has loaded and decided, in one place that every page
// reads and writes. The pages are views over it; no page hands state to another.
//
// What each page's work is made from is one declared table (stage_table()): a stage is outdated
// when a stage it depends on changed after it. A page touches its stage when what it hands on
// changes, and redoes its work when its stage is outdated.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engines/treebridge/fasttree_params.h"
#include "gui/model/codon_choices.h"
#include "gui/model/concatenation.h"
#include "gui/model/diagnoser.h"
#include "gui/model/done_report.h"
#include "gui/model/export_result.h"
#include "gui/model/export_schemes.h"
#include "gui/model/marker_cache.h"
#include "gui/model/translation.h"
#include "gui/model/trim_options.h"
#include "library/model/group.h"
#include "library/stats/exclusion.h"

namespace loomset {
class FileWriter;
}

namespace loomset::gui::model {

enum class Stage {
    Files,         // the inputs (Files page)
    Markers,       // marker renames and deletions (Markers page)
    AlignOptions,  // the MAFFT strategy or skipping alignment
    AlignMarks,    // the list of markers to align, as built from the marker decisions
    Aligned,       // the align cache and the set of markers marked for it
    TrimOptions,   // the trimming method and its options, or skipping trimming
    TrimMarks,     // the list of markers to trim
    Trimmed,       // the trim cache and the set of markers marked for it
    Codons,        // the list of codon choices, as built from the marker decisions
    ExportOptions  // what the export page offers (trees only over aligned markers)
};
inline constexpr std::size_t kStageCount = 10;

// "files", "markers", ... as the table prints them.
std::string_view stage_name(Stage stage);

struct StageRow {
    Stage stage;
    std::vector<Stage> depends_on;
};

// What each stage is made from. The align cache keeps the markers' names as read, so a rename
// does not align anything again; a trimmed marker is made from its aligned form.
const std::array<StageRow, kStageCount>& stage_table();

// One revision counter for the whole project; each stage remembers when it last changed.
class Revisions {
public:
    // `stage`'s result changed now.
    void touch(Stage stage);
    // A stage it depends on changed after it last changed; also when it never changed and one
    // of those did.
    bool outdated(Stage stage) const;
    // When it last changed (-1: never).
    int revision(Stage stage) const { return revisions_[static_cast<std::size_t>(stage)]; }
    void clear();

private:
    std::array<int, kStageCount> revisions_ = filled(-1);
    int counter_ = -1;
    static constexpr std::array<int, kStageCount> filled(int value) {
        std::array<int, kStageCount> out{};
        out.fill(value);
        return out;
    }
};

// The align options page's choice as of its last exit.
struct AlignChoice {
    bool skip = false;                    // "Skip alignment" (false before the first exit)
    std::optional<std::string> strategy;  // "auto", "fftns1", "ginsi"; none while skipped
};

// The trim options page's choice as of its last exit.
struct TrimChoice {
    bool skip = true;                   // "Skip trimming"
    std::optional<std::string> method;  // "gblocks", "parewise"
    std::optional<OptionDict> options;
};

// What the export page writes with: the scheme, the compression, the timestamp in the name and
// the writer, whose parameters the page edits (replaced by a fresh one with its defaults when
// the scheme or the compression changes).
struct ExportChoices {
    FileScheme scheme = FileScheme::InterNexus;
    FileCompression compression = FileCompression::Uncompressed;
    bool timestamp = true;
    std::shared_ptr<FileWriter> writer;
};

// The work that rides along with an export.
struct ExtrasOptions {
    DiagnoserParams validation;
    ExclusionParams exclusion;
    bool tree_concat = false;
    bool tree_markers = false;
    // The FastTree options as the dialog edits them, and their values as the driver takes them.
    std::shared_ptr<Group> tree_params;
    engines::treebridge::FastTreeParams trees;
};

// The cores this process may use (its CPU affinity), at least 1: the default of "Parallel jobs".
int available_cores();

class Project {
public:
    Project();
    ~Project();
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    // The inputs in load order, their markers with their decisions, the sample renames.
    Concatenation data;
    // Name as read -> pending name of every renamed or deleted marker, as of the Markers page's
    // last exit.
    Translation translation;

    // How many markers are aligned, trimmed, tested or given trees at once (1: one after the
    // other). The results do not depend on it.
    int jobs = available_cores();

    AlignChoice align;
    // One FASTA file per aligned marker, under the marker's name as read.
    MarkerCache align_cache{"concat_mafft_cache_"};
    // The marked-and-kept markers as of the align page's last exit.
    std::set<std::string> align_marked;

    TrimChoice trim;
    MarkerCache trim_cache{"concat_trim_cache_"};
    std::set<std::string> trim_marked;

    // Every kept marker's codon choice by its name as read, and the subset markers' settings as
    // of the Codons page's last Next (what the export applies).
    CodonChoices codon_choices;
    CodonMetas codons;

    ExportChoices export_choices;
    ExtrasOptions extras;

    // The last export: what it wrote, and what its validation found.
    ExportResult last_export;
    Validation validation;

    Revisions revisions;

    // Taken from the align cache: marked, kept, alignment not skipped, aligned completely.
    bool aligned(const Charset& charset) const;
    // Taken from the trim cache by the export: marked, kept, trimming not skipped, trimmed.
    bool trimmed(const Charset& charset) const;

    // New: the inputs, their decisions, the caches and the last export go; the options stay, as
    // a user who starts over with other files expects.
    void clear();
};

}  // namespace loomset::gui::model
