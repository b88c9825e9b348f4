#pragma once
// Counts per (marker, sample) that a dataset leaves as it streams past, and the summary
// tables derived from them. Only these counts are kept, never the sequences.

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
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

    // One row of a gene: its taxon, as the number taxon_name() spells, and its counts.
    struct TaxonRow {
        std::uint32_t taxon;
        InfoCounts counts;
    };
    // Per gene (by name), its rows in taxon name order; every gene here has at least one row.
    using Genes = std::map<std::string, std::vector<TaxonRow>>;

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

    // Rows ordered by gene, then taxon, spelt out as (gene, taxon) keys when first asked for
    // after a change (not to be asked for from two threads at once); genes() and taxon_name()
    // read the same rows without copies.
    const std::vector<std::pair<Key, InfoCounts>>& rows() const;
    const Genes& genes() const { return genes_; }
    const std::string& taxon_name(std::uint32_t taxon) const { return taxa_[taxon]; }
    // How many taxa taxon_name() spells: every one of them has a row.
    std::size_t taxon_count() const { return taxa_.size(); }
    bool is_empty() const { return genes_.empty(); }

    std::vector<std::pair<std::string, double>> total_data() const;
    StatsTable by_taxon() const;
    StatsTable by_gene(const GeneInfo& gene_info) const;
    static StatsTable by_input_file(const std::vector<FileGeneralInfo>& files);
    std::vector<std::set<std::string>> disjoint_taxon_groups() const;
    std::vector<std::pair<std::string, std::string>> unconnected_taxons() const;

private:
    // The number of a taxon name, given one when it is new.
    std::uint32_t taxon_number(std::string&& name);
    // Adds rows in taxon name order to a gene's: a taxon already there adds its counts.
    void merge_rows(std::vector<TaxonRow>& rows, std::vector<TaxonRow>&& more);

    Genes genes_;
    std::vector<std::string> taxa_;  // by number
    std::unordered_map<std::string, std::uint32_t> taxon_numbers_;
    mutable std::optional<std::vector<std::pair<Key, InfoCounts>>> spelt_rows_;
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
