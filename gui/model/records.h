#pragma once
// Diagnostic records: a flag, a title, a description and optional data that saves itself to a
// file. The diagnoser builds them after an export; the Done page lists them and opens each
// one in a dialog (the widgets that show each kind of data live with the views, since this
// model has no widgets: see gui/records/).

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "library/stats/stats_table.h"

namespace loomset::gui::model {

// Void: a plain report, not a finding; Info: a test ran and found nothing; Warn: a possible
// problem; Fail: a failure.
enum class RecordFlag { Void, Info, Warn, Fail };

// "Void", "Info", "Warn", "Fail".
std::string_view flag_name(RecordFlag flag);
// "➤" for Void, "✔" for Info, "✘" for Warn and Fail.
std::string_view flag_glyph(RecordFlag flag);

// The payload of a record and how it saves itself. Each kind has its file name; a name
// pattern puts it in a longer name: its last "{}" (the target's name may hold one) takes the file name.
class RecordData {
public:
    virtual ~RecordData() = default;

    // The kind's own file name ("summary_total.tsv", ...).
    virtual std::string_view file_name() const = 0;
    // The name proposed when the data is saved: the file name, or the pattern around it.
    const std::string& export_name() const { return export_name_; }
    // Writes the payload to `path` (the file formats of the diagnoser's reports): written beside
    // it first and moved into place when complete. OSError naming `path` when it cannot be
    // written.
    virtual void export_to(const std::filesystem::path& path) const = 0;

protected:
    // Called by each kind's constructor once its file name is known.
    void name_from(const std::optional<std::string>& pattern);

private:
    std::string export_name_;
};

// Label to value, in order: the whole dataset's summary. "summary_total.tsv": one line per
// entry, label, tab, value; no header line.
class RecordTotal : public RecordData {
public:
    using Payload = std::vector<std::pair<std::string, StatValue>>;
    explicit RecordTotal(Payload data, const std::optional<std::string>& pattern = std::nullopt);
    std::string_view file_name() const override { return "summary_total.tsv"; }
    void export_to(const std::filesystem::path& path) const override;
    Payload data;
    // The list's name, the column header of its view.
    std::string name = "Total";
};

// A table with row keys and named columns, written as a header line (the key column's name,
// then the column names) and one line per row.
class RecordTable : public RecordData {
public:
    void export_to(const std::filesystem::path& path) const override;
    // The key column's header in the file.
    virtual std::string key_column() const = 0;
    StatsTable data;

protected:
    explicit RecordTable(StatsTable data) : data(std::move(data)) {}
};

// "summary_per_sample.tsv", first column "taxon name".
class RecordByTaxon : public RecordTable {
public:
    explicit RecordByTaxon(StatsTable data, const std::optional<std::string>& pattern = std::nullopt);
    std::string_view file_name() const override { return "summary_per_sample.tsv"; }
    std::string key_column() const override { return "taxon name"; }
};

// "summary_per_marker.tsv", first column "gene name".
class RecordByGene : public RecordTable {
public:
    explicit RecordByGene(StatsTable data, const std::optional<std::string>& pattern = std::nullopt);
    std::string_view file_name() const override { return "summary_per_marker.tsv"; }
    std::string key_column() const override { return "gene name"; }
};

// "summary_per_input_file.tsv", first column "Input file name".
class RecordByInput : public RecordTable {
public:
    explicit RecordByInput(StatsTable data, const std::optional<std::string>& pattern = std::nullopt);
    std::string_view file_name() const override { return "summary_per_input_file.tsv"; }
    std::string key_column() const override { return "Input file name"; }
};

// "padded.tsv": "gene name", "Padded to compensate for unequal sequence lengths", "Re-aligned
// by MAFFT".
class RecordPadded : public RecordTable {
public:
    explicit RecordPadded(StatsTable data, const std::optional<std::string>& pattern = std::nullopt);
    std::string_view file_name() const override { return "padded.tsv"; }
    std::string key_column() const override { return "gene name"; }
};

// Sample names that may spell one sample two ways. "similar_samples.tsv": "group", "spelling",
// "markers"; one row per spelling, the rows of a group one after the other.
class RecordSimilar : public RecordTable {
public:
    explicit RecordSimilar(StatsTable data, const std::optional<std::string>& pattern = std::nullopt);
    std::string_view file_name() const override { return "similar_samples.tsv"; }
    std::string key_column() const override { return "group"; }
};

// Groups of samples that share no marker with the other groups. "disjoint_groups.txt": per
// group, numbered from 1, "Group N", 13 "-", one line per sample, an empty line.
class RecordDisjoint : public RecordData {
public:
    using Payload = std::vector<std::vector<std::string>>;
    explicit RecordDisjoint(Payload data, const std::optional<std::string>& pattern = std::nullopt);
    std::string_view file_name() const override { return "disjoint_groups.txt"; }
    void export_to(const std::filesystem::path& path) const override;
    Payload data;
};

// Pairs of samples without a common marker. "no_overlap_pairs.txt": one line per pair, the
// two samples separated by a tab.
class RecordForeign : public RecordData {
public:
    using Payload = std::vector<std::pair<std::string, std::string>>;
    explicit RecordForeign(Payload data, const std::optional<std::string>& pattern = std::nullopt);
    std::string_view file_name() const override { return "no_overlap_pairs.txt"; }
    void export_to(const std::filesystem::path& path) const override;
    Payload data;
};

// Marker name to its rejected samples, or to the message of its failed test. "outliers.txt":
// per marker whose entry is not empty, in order: the name, 13 "-", the message or one line per
// sample, an empty line.
class RecordOutliers : public RecordData {
public:
    using Entry = std::variant<std::vector<std::string>, std::string>;
    using Payload = std::map<std::string, Entry>;
    explicit RecordOutliers(Payload data, const std::optional<std::string>& pattern = std::nullopt);
    std::string_view file_name() const override { return "outliers.txt"; }
    void export_to(const std::filesystem::path& path) const override;
    // An empty list of samples or an empty message: nothing to show or write for the marker.
    static bool is_empty(const Entry& entry);
    Payload data;
};

struct Record {
    RecordFlag type = RecordFlag::Void;
    std::string title;                       // plain text
    std::string description;                 // rich text, may be empty
    std::shared_ptr<const RecordData> data;  // none: the record has no data
};

// The findings of one export, in the order they were made.
class RecordLog {
public:
    // Nothing is ignored.
    void append(std::optional<Record> record);
    const std::vector<Record>& records() const { return records_; }
    auto begin() const { return records_.begin(); }
    auto end() const { return records_.end(); }
    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    // Fail, then Warn, then Info records, each group in the order appended; Void left out.
    std::vector<Record> sorted() const;

private:
    std::vector<Record> records_;
};

// The four summary records of an export, under the keys "total", "by_taxon", "by_gene",
// "by_input".
struct SummaryReport {
    Record total;
    Record by_taxon;
    Record by_gene;
    Record by_input;
    // The record of a key, none for another key.
    const Record* at(std::string_view key) const;
};

}  // namespace loomset::gui::model
