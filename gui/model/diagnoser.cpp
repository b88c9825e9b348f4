/*
 * Gathers statistics and outlier findings from an export's genes while they stream to the writer,
 * then turns them into a summary report and a log of records. The constructor loads the record
 * texts and creates the operators; three hook methods then attach these to the input streams, the
 * aligned stream and the writer's filters. Hooks and result methods share the operators through
 * shared pointers, so the results are whatever the streams have left in them. The hooks therefore
 * have to be in place before the export pulls its genes, and the results are complete only after
 * the writer has read its stream.
 */
#include "gui/model/diagnoser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_set>

#include "engines/stray_finder/op_strayfinder.h"
#include "gui/model/outlier_pool.h"
#include "library/stats/info_operators.h"
#include "library/stats/similar_names.h"
#include "library/util/error.h"
#include "library/util/resources.h"
#include "library/util/temporary_directory.h"

namespace loomset::gui::model {

namespace fs = std::filesystem;

namespace {

// Both texts serve twice in get_record_log: as column names to look up in the per-gene table and
// as headings of the padded table. They must match the per-gene table's column names letter for
// letter.
constexpr const char* kPadded = "Padded to compensate for unequal sequence lengths";
constexpr const char* kRealigned = "Re-aligned by MAFFT";

struct Text {
    std::string title;
    std::string description;
};

// The buffer bounds the result at 63 characters; a longer number is cut, not written past the end.
// fixed(12.34, 1) gives "12.3".
std::string fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// The totals as the report shows them: percentages with one decimal and averages with two,
// as text; counts, minima and maxima as whole numbers.
StatValue total_value(const std::string& label, double value) {
    // The label alone decides the form, and the percent test comes first, so an average that is
    // also a percentage gets one decimal. An "Average" label with 5 gives the text "5.00"; a label
    // of neither kind with 41.0 gives the integer 41. Rewording a label in the statistics can
    // change how its value is shown.
    if (label.find("(%)") != std::string::npos) return fixed(value, 1);
    if (label.rfind("Average", 0) == 0) return fixed(value, 2);
    return static_cast<std::int64_t>(std::llround(value));
}

// A value of another type than text counts as no. The comparison is case-sensitive: the
// statistics' "yes" is not the "Yes" of the wizard's kYes.
bool is_yes(const StatValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text && *text == "yes";
}

// The sample names as written (after the export's renames and name cleaning) that may spell
// one sample two ways, from the statistics' rows (ordered by marker name). Only names that
// resemble another are looked up marker by marker, so a dataset without any costs one pass over
// the rows.
std::vector<SimilarNameGroup> similar_written(const GeneralInfo& table) {
    // Indexed by taxon number, so each name is collected once however many markers it occurs in.
    std::vector<bool> seen(table.taxon_count(), false);
    std::vector<std::string> names;
    for (const auto& [gene, rows] : table.genes()) {
        for (const auto& row : rows) {
            // A sample without nucleotides in this marker is passed over here; it is still
            // collected if a later marker has some for it.
            if (row.counts.nucleotides > 0 && !seen[row.taxon]) {
                seen[row.taxon] = true;
                names.push_back(table.taxon_name(row.taxon));
            }
        }
    }
    const auto candidates = similar_name_candidates(names);
    if (candidates.empty()) return {};
    // Holds views into the strings of `candidates`, which must stay unchanged as long as this set
    // is used.
    const std::unordered_set<std::string_view> wanted_names(candidates.begin(), candidates.end());
    // The names are matched once per taxon and the answer kept by number, so the pass over all
    // rows below tests a flag instead of hashing a name for every row.
    std::vector<bool> wanted(table.taxon_count(), false);
    for (std::uint32_t taxon = 0; taxon < table.taxon_count(); ++taxon)
        wanted[taxon] = wanted_names.contains(table.taxon_name(taxon));
    std::vector<MarkerSamples> markers;
    for (const auto& [gene, rows] : table.genes()) {
        if (rows.empty()) continue;
        // Added before its samples are filtered: a marker that has rows but no wanted sample stays
        // in the list with no names.
        markers.emplace_back(gene, std::vector<std::string>{});
        for (const auto& row : rows)
            if (row.counts.nucleotides > 0 && wanted[row.taxon])
                markers.back().second.push_back(table.taxon_name(row.taxon));
    }
    return similar_sample_names(markers);
}

// One row per spelling: its group's number (with the weaker signal named), the spelling, and
// the markers it occurs in.
StatsTable similar_table(const std::vector<SimilarNameGroup>& groups) {
    // Keys and rows run in parallel and a key repeats for each spelling of its group. If the first
    // group has two spellings, there are two rows with key "1", or "1 (name plus words)" when its
    // signal is ExtraWords.
    StatsTable table;
    table.key_name = "group";
    table.columns = {"spelling", "markers"};
    for (std::size_t g = 0; g < groups.size(); ++g) {
        std::string key = std::to_string(g + 1);
        if (groups[g].signal == SimilarSignal::ExtraWords) key += " (name plus words)";
        for (const auto& spelling : groups[g].spellings) {
            std::string markers;
            for (const auto& marker : spelling.markers)
                markers += (markers.empty() ? "" : ", ") + marker;
            table.keys.push_back(key);
            table.rows.push_back({spelling.name, markers});
        }
    }
    return table;
}

}  // namespace

struct Diagnoser::Texts {
    std::map<std::string, std::map<std::string, Text>> groups;

    // Uses find, not operator[], so a missing entry raises an error instead of yielding an empty
    // title. The reference points into the map and stays valid as long as the entry does.
    const Text& at(const std::string& group, const std::string& key) const {
        auto g = groups.find(group);
        if (g != groups.end())
            if (auto k = g->second.find(key); k != g->second.end()) return k->second;
        throw InternalError("the diagnoser's texts have no entry " + group + "/" + key);
    }
};

Diagnoser::Diagnoser(DiagnoserParams params, const std::optional<fs::path>& texts)
    : Diagnoser(params, 1, texts) {}

// A job count of zero or below becomes 1, so the outlier pool is never created with fewer.
Diagnoser::Diagnoser(DiagnoserParams params, int jobs, const std::optional<fs::path>& texts)
    : params_(params), jobs_(std::max(1, jobs)), texts_(std::make_unique<Texts>()) {
    const fs::path path = texts ? *texts : fs::path(get_resource("gui/docs/diagnoser.json"));
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InternalError("the diagnoser's texts cannot be read: " + path.string());
    // One handler covers broken syntax, an entry without title or description, and a value that is
    // not text; each becomes an InternalError that names the file.
    try {
        const auto json = nlohmann::json::parse(in);
        for (const auto& [group, entries] : json.items())
            for (const auto& [key, entry] : entries.items())
                texts_->groups[group][key] =
                    Text{entry.at("title").get<std::string>(), entry.at("description").get<std::string>()};
    } catch (const nlohmann::json::exception& error) {
        throw InternalError("the diagnoser's texts in " + path.string() + " are invalid: " + error.what());
    }
    // Every text a record may need, checked now rather than after a long export.
    for (const auto& [group, key] : std::vector<std::pair<std::string, std::string>>{{"report", "total"},
                                                                                     {"report", "by_taxon"},
                                                                                     {"report", "by_gene"},
                                                                                     {"report", "by_input"},
                                                                                     {"disjoint", "Info"},
                                                                                     {"disjoint", "Warn"},
                                                                                     {"foreign", "Info"},
                                                                                     {"foreign", "Warn"},
                                                                                     {"outliers", "Info"},
                                                                                     {"outliers", "Warn"},
                                                                                     {"outliers", "Untested"},
                                                                                     {"padded", "Warn"},
                                                                                     {"similar", "Warn"}})
        (void)texts_->at(group, key);

    // Created whatever the parameters say; the parameters decide later which of them are attached
    // to a stream. Shared ownership lets the filters keep an operator alive while this object
    // reads its results.
    general_ = std::make_shared<OpGeneralInfo>();
    per_gene_ = std::make_shared<OpGeneralInfoPerGene>();
    per_file_ = std::make_shared<OpGeneralInfoPerFile>();
    strayfinder_ = std::make_shared<engines::OpStrayfinder>(params_.iqr);
    folder_ = std::make_unique<TemporaryDirectory>("concat_diagnose_");
}

// Defaulted here and not in the class, because destroying the unique_ptr to Texts needs the
// complete type, which is defined above.
Diagnoser::~Diagnoser() = default;

std::vector<StreamOpener> Diagnoser::pipe_input_streams(std::vector<StreamOpener> streams) {
    // Counted even when no report is wanted, and shown in the totals as the number of input files.
    input_files_count = static_cast<int>(streams.size());
    if (!params_.report) return streams;
    // Wraps each opener without calling it: a file is opened only when the caller invokes the new
    // opener. All openers feed the same per_file_ operator, so its table spans every input.
    for (auto& open : streams)
        open = [open = std::move(open), op = per_file_] {
            return open().pipe(std::shared_ptr<Operator>(op));
        };
    return streams;
}

GeneStream Diagnoser::pipe_aligned_stream(GeneStream stream) {
    if (!params_.report) return stream;
    return stream.pipe(OpGeneralInfoTagMafftRealigned());
}

void Diagnoser::modify_writer_filters(FileWriter& writer) {
    // The writer's parameters are read at this moment, so they must have their final values before
    // this call. has_param goes first because not every writer need have the parameter; an empty
    // padding text means no padding.
    writer_pads_ = writer.has_param("padding") && !writer.get("padding").as_text().empty();
    writer_adjusts_frames_ = writer.has_param("adjust_frames") && writer.get("adjust_frames").as_bool();
    std::vector<FileWriter::Filter> filters;
    if (params_.report) {
        // Decided on the genes as they reach the writer, before it pads or shifts them.
        if (writer_pads_)
            filters.push_back([](GeneStream stream) { return stream.pipe(OpGeneralInfoTagPaddedLength()); });
        if (writer_adjusts_frames_)
            filters.push_back(
                [](GeneStream stream) { return stream.pipe(OpGeneralInfoTagPaddedCodonPosition()); });
    }
    // The position matters: the tagging filters above must see genes before this one changes them,
    // and the filters below must see its result.
    filters.push_back(writer.own_filter());
    // The statistics and the outlier test see the genes exactly as they are written.
    if (params_.report || params_.disjoint || params_.foreign) {
        // The lambda captures the operators, not `this`, so it does not depend on the diagnoser's
        // lifetime. The general table also serves the disjoint and foreign checks, which is why
        // any of the three parameters attaches it.
        filters.push_back([general = general_, per_gene = per_gene_](GeneStream stream) {
            return stream.pipe(std::shared_ptr<Operator>(general)).pipe(std::shared_ptr<Operator>(per_gene));
        });
    }
    if (params_.outliers) {
        // A fresh pool per pass: one left from an earlier pass ends with it.
        outlier_pool_ = std::make_shared<OutlierPool>(params_.iqr, jobs_);
        // Capturing the pool by value ties this filter to the pool of its own pass, even if a
        // later call replaces outlier_pool_.
        filters.push_back([pool = outlier_pool_, op = strayfinder_](GeneStream stream) {
            return GeneStream(
                [pool, op, stream]() mutable {
                    // Works by pull: each request from the writer fetches one gene, submits it for
                    // testing, offers the pool a chance to deliver results, and hands the gene on.
                    auto gene = stream.next();
                    if (!gene) {
                        // Reached only when the stream runs out. If the writer stops earlier,
                        // get_record_log makes this call instead.
                        pool->finish(op->outliers);
                        return gene;
                    }
                    // Submitted before the gene is returned, since the reader may do as it likes
                    // with it afterwards. A gene without a series is passed on untested.
                    if (gene->series) pool->submit(*gene);
                    pool->deliver(op->outliers);
                    return gene;
                },
                stream.info());
        });
    }
    // Replaces the writer's whole filter list, so anything put there earlier is dropped; with no
    // checks chosen, only its own filter remains.
    writer.filters = std::move(filters);
}

std::optional<std::string> Diagnoser::name_pattern() const {
    if (filename.empty()) return std::nullopt;
    // Drops the folder and the last extension only: "out/set.tar.gz" gives "set.tar_{}".
    return fs::path(filename).stem().string() + "_{}";
}

// Every group and key pair passed here from this code is in the constructor's list, so the lookup
// does not fail late. A new kind of record needs its pair added there too.
Record Diagnoser::text_record(RecordFlag flag, const std::string& group, const std::string& key,
                              std::shared_ptr<const RecordData> data) const {
    const Text& text = texts_->at(group, key);
    return Record{flag, text.title, text.description, std::move(data)};
}

// Joins the per-gene operator's data with the general table, built anew on every call;
// get_record_log therefore keeps one result for its loop.
StatsTable Diagnoser::gene_table() const {
    return per_gene_->get_info(general_->table);
}

std::optional<SummaryReport> Diagnoser::get_summary_report() const {
    if (!params_.report) return std::nullopt;
    const auto pattern = name_pattern();
    // The order here is the order of the payload: four facts about the export, then the
    // statistics. The output name, timestamp and format are taken as they stand now, so they must
    // be set before the report is requested.
    RecordTotal::Payload totals{{"Output filename", filename},
                                {"Output timestamp", timestamp},
                                {"Output format", scheme},
                                {"Number of input files used", std::int64_t{input_files_count}}};
    for (const auto& [label, value] : general_->table.total_data())
        totals.emplace_back(label, total_value(label, value));
    SummaryReport report;
    report.total = text_record(RecordFlag::Void, "report", "total",
                               std::make_shared<RecordTotal>(std::move(totals), pattern));
    report.by_taxon = text_record(RecordFlag::Void, "report", "by_taxon",
                                  std::make_shared<RecordByTaxon>(general_->table.by_taxon(), pattern));
    report.by_gene = text_record(RecordFlag::Void, "report", "by_gene",
                                 std::make_shared<RecordByGene>(gene_table(), pattern));
    report.by_input = text_record(RecordFlag::Void, "report", "by_input",
                                  std::make_shared<RecordByInput>(per_file_->get_info(), pattern));
    return report;
}

RecordLog Diagnoser::get_record_log() const {
    const auto pattern = name_pattern();
    RecordLog log;
    if (params_.report) {
        const StatsTable genes = gene_table();
        StatsTable padded;
        padded.key_name = genes.key_name;
        padded.columns = {kPadded, kRealigned};
        for (const auto& key : genes.keys) {
            // Only padded markers get a row. Re-alignment is shown beside it but does not bring a
            // marker in by itself.
            if (!is_yes(genes.at(key, kPadded))) continue;
            padded.keys.push_back(key);
            padded.rows.push_back({genes.at(key, kPadded), genes.at(key, kRealigned)});
        }
        if (!padded.keys.empty())
            log.append(text_record(RecordFlag::Warn, "padded", "Warn",
                                   std::make_shared<RecordPadded>(std::move(padded), pattern)));
    }
    if (params_.report) {
        // Names as written: the export's renames and name cleaning have been applied.
        const auto groups = similar_written(general_->table);
        if (!groups.empty())
            log.append(text_record(RecordFlag::Warn, "similar", "Warn",
                                   std::make_shared<RecordSimilar>(similar_table(groups), pattern)));
    }
    if (params_.disjoint) {
        RecordDisjoint::Payload groups;
        for (const auto& group : general_->table.disjoint_taxon_groups())
            groups.emplace_back(group.begin(), group.end());
        // No group at all, as well as a single one, gives the Info record; the groups are attached
        // as data only from two upwards.
        if (groups.size() < 2)
            log.append(text_record(RecordFlag::Info, "disjoint", "Info", nullptr));
        else
            log.append(text_record(RecordFlag::Warn, "disjoint", "Warn",
                                   std::make_shared<RecordDisjoint>(std::move(groups), pattern)));
    }
    if (params_.foreign) {
        auto pairs = general_->table.unconnected_taxons();
        if (pairs.empty())
            log.append(text_record(RecordFlag::Info, "foreign", "Info", nullptr));
        else
            log.append(text_record(RecordFlag::Warn, "foreign", "Warn",
                                   std::make_shared<RecordForeign>(std::move(pairs), pattern)));
    }
    if (params_.outliers) {
        // Already done when the writer read its stream to the end.
        if (outlier_pool_) outlier_pool_->finish(strayfinder_->outliers);
        // Counts samples, not markers. With two samples listed for one marker, an empty list for a
        // second and a failed test for a third, this ends at 2 and `untested` holds the third; the
        // Warn record then carries all three entries.
        std::size_t rejected = 0;
        RecordOutliers::Payload untested;
        for (const auto& [marker, entry] : strayfinder_->outliers) {
            if (const auto* samples = std::get_if<std::vector<std::string>>(&entry))
                rejected += samples->size();
            else
                untested.emplace(marker, entry);
        }
        if (rejected > 0)
            log.append(text_record(RecordFlag::Warn, "outliers", "Warn",
                                   std::make_shared<RecordOutliers>(strayfinder_->outliers, pattern)));
        // A marker whose test failed was not tested: "no outliers" would claim too much. The
        // record names those markers; its data holds each one's message.
        if (!untested.empty()) {
            std::string names;
            for (const auto& [marker, entry] : untested)
                names += (names.empty() ? "" : ", ") + marker;
            Record record = text_record(RecordFlag::Warn, "outliers", "Untested",
                                        std::make_shared<RecordOutliers>(std::move(untested), pattern));
            // Extends this record's own copy of the title, not the loaded text. Markers "a" and
            // "b" add ": a, b".
            record.title += ": " + names;
            log.append(std::move(record));
        }
        if (rejected == 0 && untested.empty())
            log.append(text_record(RecordFlag::Info, "outliers", "Info", nullptr));
    }
    return log;
}

// The folder is created in the constructor and held by folder_ for as long as this object lives.
fs::path Diagnoser::export_dir() const {
    return folder_->path();
}

}  // namespace loomset::gui::model
