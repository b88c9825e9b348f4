#pragma once
// Counts per (marker, sample) that a dataset leaves as it streams past, and the summary
// tables derived from them. Only these counts are kept, never the sequences.

#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "library/files/file_types.h"
#include "library/model/gene_series.h"
#include "library/stats/stats_table.h"

namespace loomset {

enum class InfoColumns { Taxon, Gene, NucleotideCount, MissingCount, SeqLenMin, SeqLenMax, GCCount };

struct InfoCounts {
    std::int64_t nucleotides = 0;
    std::int64_t missing = 0;
    std::int64_t seq_len_min = 0;
    std::int64_t seq_len_max = 0;
    std::int64_t gc = 0;
};

enum class GeneInfoColumns { MafftRealigned, PaddedLength, PaddedCodonPosition };

// Per-marker flags, keyed by gene name.
struct GeneInfoFlags {
    bool mafft_realigned = false;
    bool padded_length = false;
    bool padded_codon_position = false;
};
using GeneInfo = std::map<std::string, GeneInfoFlags>;

class GeneralInfo;

struct FileGeneralInfo;

// One row of a gene as measured: the taxon and its counts.
struct MeasuredRow {
    std::string taxon;
    InfoCounts counts;
};

class GeneralInfo {
public:
    using Key = std::pair<std::string, std::string>;  // (gene, taxon)

    static GeneralInfo empty() { return GeneralInfo(); }
    // The rows of one gene with data: its sample keys collapsed to one text, (gene, taxon)
    // rows with at least one nucleotide. Two entries with one taxon are a ValueError.
    static GeneralInfo measure(const GeneSeries& gene);
    // Adds the rows of one gene: the same as += measure(gene), without the detour.
    GeneralInfo& add(const GeneSeries& gene);
    // The rows measure(gene) holds, in taxon order.
    static std::vector<MeasuredRow> measure_rows(const GeneSeries& gene);

    // Pools the rows; a (gene, taxon) present in both adds its counts, keeps the smaller
    // minimum and the larger maximum.
    GeneralInfo& operator+=(const GeneralInfo& other);
    friend GeneralInfo operator+(GeneralInfo a, const GeneralInfo& b) { return a += b; }

    // Rows ordered by gene, then taxon.
    const std::map<Key, InfoCounts>& rows() const { return rows_; }
    bool is_empty() const { return rows_.empty(); }

    std::vector<std::pair<std::string, double>> total_data() const;
    StatsTable by_taxon() const;
    StatsTable by_gene(const GeneInfo& gene_info) const;
    static StatsTable by_input_file(const std::vector<FileGeneralInfo>& files);
    std::vector<std::set<std::string>> disjoint_taxon_groups() const;
    std::vector<std::pair<std::string, std::string>> unconnected_taxons() const;

private:
    using Rows = std::map<Key, InfoCounts>;
    // Adds one row, or its counts to the row already there. `last` is the row added just
    // before (or end()): a run of rows in key order is placed beside it, without a search from
    // the root each time.
    Rows::iterator add_row(Rows::iterator last, Key&& key, const InfoCounts& counts);

    Rows rows_;
};

// Sums and extremes over rows: the totals of a table, a taxon, a gene or an input file.
struct InfoTotals {
    std::int64_t nucleotides = 0;
    std::int64_t missing = 0;
    std::int64_t gc = 0;
    std::int64_t seq_len_min = std::numeric_limits<std::int64_t>::max();
    std::int64_t seq_len_max = std::numeric_limits<std::int64_t>::min();
    std::int64_t rows = 0;

    void add(const InfoCounts& counts);
    StatValue min_value() const;  // NaN without rows
    StatValue max_value() const;
    double missing_percent() const;
    double gc_percent() const;
};

// What the per-file table needs of the rows measured in one input file: their totals and how
// many genes and taxa they name, not the rows themselves.
struct FileSummary {
    InfoTotals totals;
    std::int64_t genes = 0;
    std::int64_t taxa = 0;
};

struct FileGeneralInfo {
    std::string filename;
    FileFormat file_format;
    FileSummary summary;
};

// The sample key as one text: level values joined with "_", absent values as empty text.
std::string taxon_text(const SampleKey& key);

}  // namespace loomset
