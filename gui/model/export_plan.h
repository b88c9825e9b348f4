#pragma once
// The Export step without its pages: the output schemes the page offers, the names it proposes
// (base name, timestamp, dialog filter and the extension that filter imposes), the check of the
// chosen destination, and the run itself: the assembled stream of the markers in their most
// processed form, the writer's pass into a hidden sibling of the destination, and the move into
// place.

#include <array>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "gui/model/codon_choices.h"
#include "gui/model/concatenation.h"
#include "gui/model/diagnoser.h"
#include "gui/model/export_result.h"
#include "gui/model/marker_cache.h"
#include "gui/model/translation.h"
#include "library/files/file_types.h"
#include "library/model/gene_stream.h"
#include "library/operators/operator_values.h"
#include "library/stats/exclusion.h"

namespace loomset {
class FileWriter;
}

namespace loomset::gui::model {

// The ten outputs of the format list, each a format in a container.
enum class FileScheme {
    InterNexus,
    ConcatFasta,
    ConcatPhylip,
    ConcatAli,
    MultiFasta,
    MultiPhylip,
    MultiAli,
    PartitionFinder,
    IQTree,
    ConcatTab,
};

struct FileSchemeInfo {
    FileScheme member;
    std::string_view text;
    FileType type;
    FileFormat format;
};

// In the order of the list.
inline constexpr std::array<FileSchemeInfo, 10> kFileSchemes{{
    {FileScheme::InterNexus, "Interleaved Nexus", FileType::File, FileFormat::Nexus},
    {FileScheme::ConcatFasta, "Concatenated Fasta", FileType::File, FileFormat::Fasta},
    {FileScheme::ConcatPhylip, "Concatenated Phylip", FileType::File, FileFormat::Phylip},
    {FileScheme::ConcatAli, "Concatenated Ali", FileType::File, FileFormat::Ali},
    {FileScheme::MultiFasta, "Multifile Fasta", FileType::Directory, FileFormat::Fasta},
    {FileScheme::MultiPhylip, "Multifile Phylip", FileType::Directory, FileFormat::Phylip},
    {FileScheme::MultiAli, "Multifile Ali", FileType::Directory, FileFormat::Ali},
    {FileScheme::PartitionFinder, "PartitionFinder", FileType::Directory, FileFormat::PartitionFinder},
    {FileScheme::IQTree, "IQTree", FileType::Directory, FileFormat::IQTree},
    {FileScheme::ConcatTab, "Tabfile", FileType::File, FileFormat::Tab},
}};

const FileSchemeInfo& scheme_info(FileScheme scheme);

enum class FileCompression { Uncompressed, ZipArchive };

struct FileCompressionInfo {
    FileCompression member;
    std::string_view text;
    FileType type;
};

inline constexpr std::array<FileCompressionInfo, 2> kFileCompressions{{
    {FileCompression::Uncompressed, "None", FileType::File},
    {FileCompression::ZipArchive, "Zip Archive", FileType::ZipArchive},
}};

const FileCompressionInfo& compression_info(FileCompression compression);

// Only the schemes of one file per marker may be packed into an archive.
bool compression_allowed(FileScheme scheme);
// The container the writer creates: the scheme's, unless a compression replaces it (only where
// allowed: a single file is never packed).
FileType container_type(FileScheme scheme, FileCompression compression);

// "{scheme text} (*{extension})", or "{scheme text} (*)" when the output has no extension.
std::string dialog_filter(std::string_view scheme_text, FileType type, FileFormat format);
// The extension a filter imposes: the text between "(*" and the next ")"; empty for "(*)".
std::string filter_extension(std::string_view filter);
// The chosen path with its last extension replaced by the filter's (appended when the name has
// none); unchanged under a filter without an extension.
std::filesystem::path with_filter_extension(const std::filesystem::path& path, std::string_view filter);

// The only input's name without its last extension; "sequences" for none or several.
std::string infer_base_name(const Concatenation& data);
// Local time as "%Y%m%dT%H%M%S".
std::string format_timestamp(const std::tm& local);
std::string get_timestamp();
// "_" and the timestamp (a fresh one when none is given) when appending is on, else "".
std::string get_time_string(bool append, const std::optional<std::string>& timestamp = std::nullopt);

// The loaded input that writing `target` would overwrite or sit inside of: one that is the
// target itself, or lies inside the target (a folder). Nothing when the target is safe.
std::optional<std::filesystem::path> destination_clash(const std::filesystem::path& target,
                                                       const Concatenation& data);
// The loaded folder that `target` lies inside of, at any depth. The export reads its inputs
// again, and a folder with everything in it: its own output (or the output staged beside it)
// would become part of the data it is made from, and a second export would read the first.
std::optional<std::filesystem::path> enclosing_input_folder(const std::filesystem::path& target,
                                                            const Concatenation& data);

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
    // Computes one tree: FastTree on the FASTA file `source`, the Newick tree written to `output`.
    std::function<void(const std::filesystem::path& source, const std::filesystem::path& output)> fasttree;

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
