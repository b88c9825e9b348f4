#pragma once
// The diagnoser watches one export run and turns what it saw into records: four summary tables
// (the dataset, each input file, each sample, each marker) and a log of findings (padded
// markers, sample names that may spell one sample two ways, disjoint sample groups, sample
// pairs without a common marker, outlier sequences).
// It makes no pass of its own over the data: it taps the streams the export consumes anyway
// and the writer's filter list. The taps run on the export's worker; the results are read on
// the window's thread once the run is over.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/model/records.h"
#include "library/model/gene_stream.h"
#include "library/writers/file_writer.h"

namespace loomset {
class OpGeneralInfo;
class OpGeneralInfoPerFile;
class OpGeneralInfoPerGene;
class TemporaryDirectory;
namespace gui::model {
class OutlierPool;
}  // namespace gui::model
namespace engines {
class OpStrayfinder;
}  // namespace engines
}  // namespace loomset

namespace loomset::gui::model {

// The user's choices for the validation of an export.
struct DiagnoserParams {
    bool report = true;     // the four summary tables, the padding and similar-names records
    bool disjoint = true;   // disjoint sample groups
    bool foreign = true;    // pairs of samples without a common marker
    bool outliers = false;  // outlier sequences
    double iqr = 20.0;      // coefficient of the outlier test

    bool operator==(const DiagnoserParams&) const = default;
};

// Opens one input of the export when its turn comes (opening parses a single file at once,
// so the inputs are opened one after the other, never all together).
using StreamOpener = std::function<GeneStream()>;

class Diagnoser {
public:
    // The record texts are read from `texts` (the window's docs/diagnoser.json by default);
    // a missing or invalid file is an installation fault (InternalError naming it).
    explicit Diagnoser(DiagnoserParams params,
                       const std::optional<std::filesystem::path>& texts = std::nullopt);
    // The outlier test runs on `jobs` threads beside the writer (the project's parallel jobs).
    Diagnoser(DiagnoserParams params, int jobs,
              const std::optional<std::filesystem::path>& texts = std::nullopt);
    ~Diagnoser();
    Diagnoser(const Diagnoser&) = delete;
    Diagnoser& operator=(const Diagnoser&) = delete;

    const DiagnoserParams& params() const { return params_; }

    // Facts of the run, set by the export step before it starts.
    std::string filename;   // the export target's full path
    std::string timestamp;  // the run's time stamp text
    std::string scheme;     // the export scheme's text (the output format)
    // Set by pipe_input_streams: the number of input files loaded.
    int input_files_count = 0;

    // Taps, in the order of the data flow; each returns what the export uses instead.
    // The export pass's inputs (once per run): counted, and each measured on its own when the
    // report is on.
    std::vector<StreamOpener> pipe_input_streams(std::vector<StreamOpener> streams);
    // The markers realigned by MAFFT: tagged as such for the per-marker table.
    GeneStream pipe_aligned_stream(GeneStream stream);
    // Replaces the writer's filters with: the padding tags, the writer's own filters, the
    // statistics, the outlier test (each only when its option is on). The outlier tap hands each
    // marker to its threads and passes it on at once; at the stream's end it waits for them.
    void modify_writer_filters(FileWriter& writer);

    // After the run: the summary report (none when the report is off) and the findings.
    std::optional<SummaryReport> get_summary_report() const;
    RecordLog get_record_log() const;
    // The report folder, a temporary folder removed with the diagnoser.
    std::filesystem::path export_dir() const;

private:
    struct Texts;
    // The prefix pattern of every record file name: the target's name without its last
    // extension and "_" in front of the kind's name; none without a target.
    std::optional<std::string> name_pattern() const;
    Record text_record(RecordFlag flag, const std::string& group, const std::string& key,
                       std::shared_ptr<const RecordData> data) const;
    StatsTable gene_table() const;

    DiagnoserParams params_;
    int jobs_ = 1;
    std::unique_ptr<Texts> texts_;
    std::shared_ptr<OpGeneralInfo> general_;
    std::shared_ptr<OpGeneralInfoPerGene> per_gene_;
    std::shared_ptr<OpGeneralInfoPerFile> per_file_;
    std::shared_ptr<engines::OpStrayfinder> strayfinder_;
    std::shared_ptr<OutlierPool> outlier_pool_;
    std::unique_ptr<TemporaryDirectory> folder_;
    bool writer_pads_ = false;
    bool writer_adjusts_frames_ = false;
};

}  // namespace loomset::gui::model
