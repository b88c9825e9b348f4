/*
 * Measures genes as they stream past and pools the counts into one row per gene and taxon, from
 * which the summary tables are computed. measure_rows() counts and sorts the rows of one gene, and
 * add() swaps their names for taxon numbers and merges them in. Adding two tables together
 * translates the other's numbers first, because a number has meaning only inside the table that
 * gave it. The summaries start from index_taxa(), then walk the rows with for_rows() and collect
 * into vectors indexed by a taxon's place in name order. Rows stay in taxon name order throughout,
 * which both the merge and the walk rely on.
 */
#include "library/stats/general_info.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "library/util/byte_set.h"
#include "library/util/error.h"

namespace loomset {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A zero denominator gives NaN, so an empty table shows "no value" instead of an infinity or a
// misleading 0.
double ratio(double a, double b) {
    return b == 0 ? kNaN : a / b;
}

double min_of(const std::vector<std::int64_t>& values) {
    if (values.empty()) return kNaN;
    return static_cast<double>(*std::min_element(values.begin(), values.end()));
}

double max_of(const std::vector<std::int64_t>& values) {
    if (values.empty()) return kNaN;
    return static_cast<double>(*std::max_element(values.begin(), values.end()));
}

// Summed in the order given (by taxon or by gene name), as the table lists them.
double mean_of(const std::vector<std::int64_t>& values) {
    if (values.empty()) return kNaN;
    double sum = 0;
    for (std::int64_t value : values)
        sum += static_cast<double>(value);
    return sum / static_cast<double>(values.size());
}

// The taxa in name order, and the place in that order of each taxon number. A table holds a row
// per (gene, taxon), hundreds of thousands of them for a large dataset, and names only hundreds
// of taxa, each once: the few names are sorted once.
struct TaxonIndex {
    std::vector<std::string_view> names;  // sorted
    std::vector<std::uint32_t> rank;      // by taxon number
};

// The names are views into the strings of `info`, so the index is valid only while that table
// lives and gains no taxa. Example: with number 0 = "b" and 1 = "a", order becomes {1, 0}, names
// {"a", "b"} and rank {1, 0}.
TaxonIndex index_taxa(const GeneralInfo& info) {
    const auto count = static_cast<std::uint32_t>(info.taxon_count());
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return info.taxon_name(a) < info.taxon_name(b); });
    TaxonIndex index;
    index.names.reserve(count);
    index.rank.resize(count);
    for (std::uint32_t k = 0; k < count; ++k) {
        index.rank[order[k]] = k;
        index.names.emplace_back(info.taxon_name(order[k]));
    }
    return index;
}

// Calls `gene(name)` before the rows of each gene (in gene name order), and `each(counts, taxon)`
// for each of its rows (in taxon name order), the taxon as its place among the sorted names.
template <typename GeneFn, typename RowFn>
void for_rows(const GeneralInfo& info, const TaxonIndex& taxa, GeneFn gene, RowFn each) {
    // The gene callback runs before its rows, so callers can push a fresh slot there and let the
    // row callback write to back().
    for (const auto& [name, rows] : info.genes()) {
        gene(name);
        for (const auto& row : rows)
            each(row.counts, taxa.rank[row.taxon]);
    }
}

// Both rows describe the same gene and taxon: the counts add up, while the extremes still tell the
// shortest and longest single sequence that went in.
void combine(InfoCounts& mine, const InfoCounts& more) {
    mine.nucleotides += more.nucleotides;
    mine.missing += more.missing;
    mine.gc += more.gc;
    mine.seq_len_min = std::min(mine.seq_len_min, more.seq_len_min);
    mine.seq_len_max = std::max(mine.seq_len_max, more.seq_len_max);
}

}  // namespace

// Different keys can give the same text: the one-level key "a_b" and the two-level key ("a", "b")
// both become "a_b". Within one gene measure_rows() rejects such a pair. An absent middle level
// still leaves its separator, as in "a__b".
std::string taxon_text(const SampleKey& key) {
    std::string text;
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (i > 0) text.push_back('_');
        if (key[i]) text += *key[i];
    }
    return text;
}

GeneralInfo GeneralInfo::measure(const GeneSeries& gene) {
    GeneralInfo info;
    info.add(gene);
    return info;
}

std::vector<MeasuredRow> GeneralInfo::measure_rows(const GeneSeries& gene) {
    const Series& column = gene.column();
    // Missing and gap characters go into one set, so a character listed as both is counted once.
    ByteSet missing(gene.missing);
    for (char c : gene.gap)
        missing.insert(c);
    static const ByteSet gc_bytes("GgCc");

    std::vector<MeasuredRow> measured;
    measured.reserve(column.size());
    for (std::size_t row = 0; row < column.size(); ++row) {
        const std::string_view text = column.text(row);
        const auto gaps = static_cast<std::int64_t>(missing.count_in(text));
        const auto gc = static_cast<std::int64_t>(gc_bytes.count_in(text));
        // Whatever is neither missing nor gap counts as a nucleotide, ambiguity codes included.
        // With "N?" as missing and "-" as gap, "ACG-N?" gives 3 gaps, 2 GC and 3 nucleotides.
        const std::int64_t nucleotides = static_cast<std::int64_t>(text.size()) - gaps;
        // A single sequence is its own minimum and maximum, and both are its nucleotide count
        // without gaps, not the aligned length.
        measured.push_back({taxon_text(column.key(row)), {nucleotides, gaps, nucleotides, nucleotides, gc}});
    }
    // In taxon order, which is also the order of this gene's rows in the table.
    std::sort(measured.begin(), measured.end(),
              [](const MeasuredRow& a, const MeasuredRow& b) { return a.taxon < b.taxon; });
    // Sorting has put equal taxa side by side, so comparing neighbours finds every duplicate. This
    // runs before the empty rows are dropped, so a duplicate is an error even when one of the two
    // has no data.
    for (std::size_t i = 1; i < measured.size(); ++i) {
        if (measured[i].taxon == measured[i - 1].taxon)
            throw ValueError("Duplicate sample '" + measured[i].taxon + "' in marker '" + column.name() +
                             "'");
    }
    // Rows without a nucleotide are no rows.
    std::erase_if(measured, [](const MeasuredRow& m) { return m.counts.nucleotides <= 0; });
    return measured;
}

GeneralInfo& GeneralInfo::add(const GeneSeries& gene) {
    // Measuring comes first because it may throw on a duplicate sample; the table is then still
    // unchanged.
    std::vector<MeasuredRow> measured = measure_rows(gene);
    // A gene without data gets no entry, which keeps the rule that each gene in the table has at
    // least one row.
    if (measured.empty()) return *this;
    // The spelt-out rows are a cache of genes_ and must go before the rows change.
    spelt_rows_.reset();
    std::vector<TaxonRow> rows;
    rows.reserve(measured.size());
    for (MeasuredRow& m : measured)
        rows.push_back({taxon_number(std::move(m.taxon)), m.counts});
    // A gene name met before keeps its entry, and the new rows are merged into it.
    auto [it, inserted] = genes_.try_emplace(gene.column().name());
    merge_rows(it->second, std::move(rows));
    return *this;
}

// Numbers are dense and follow the order in which names are first met, so a number is also the
// index into taxa_. They do not follow name order, hence index_taxa().
std::uint32_t GeneralInfo::taxon_number(std::string&& name) {
    auto found = taxon_numbers_.find(name);
    if (found != taxon_numbers_.end()) return found->second;
    const auto number = static_cast<std::uint32_t>(taxa_.size());
    // The name is copied here and moved only into the map afterwards; the other way round, taxa_
    // would receive a moved-from string.
    taxa_.push_back(name);
    taxon_numbers_.emplace(std::move(name), number);
    return number;
}

// Merges two sorted lists in one pass. Each must be in taxon name order, hold a taxon at most once
// and use this table's numbers. Example: rows for a and c merged with rows for b and c give a, b
// and one c with the counts of both.
void GeneralInfo::merge_rows(std::vector<TaxonRow>& rows, std::vector<TaxonRow>&& more) {
    if (rows.empty()) {
        rows = std::move(more);
        return;
    }
    std::vector<TaxonRow> merged;
    merged.reserve(rows.size() + more.size());
    auto a = rows.begin();
    auto b = more.begin();
    while (a != rows.end() && b != more.end()) {
        // One name has one number, so equality needs no string comparison. The order does: numbers
        // say nothing about which name comes first.
        if (a->taxon == b->taxon) {
            merged.push_back(*a++);
            combine(merged.back().counts, (b++)->counts);
        } else if (taxa_[b->taxon] < taxa_[a->taxon]) {
            merged.push_back(*b++);
        } else {
            merged.push_back(*a++);
        }
    }
    // At least one of the two lists is used up here, so these inserts append the tail of the
    // other, already in order.
    merged.insert(merged.end(), a, rows.end());
    merged.insert(merged.end(), b, more.end());
    rows = std::move(merged);
}

// The extremes start at the opposite ends of the integer range, so the first row always replaces
// them.
void InfoTotals::add(const InfoCounts& c) {
    nucleotides += c.nucleotides;
    missing += c.missing;
    gc += c.gc;
    seq_len_min = std::min(seq_len_min, c.seq_len_min);
    seq_len_max = std::max(seq_len_max, c.seq_len_max);
    ++rows;
}

// Without rows the minimum still holds its starting value, the largest 64-bit integer, which must
// not reach a table.
StatValue InfoTotals::min_value() const {
    return rows ? StatValue(seq_len_min) : StatValue(kNaN);
}

StatValue InfoTotals::max_value() const {
    return rows ? StatValue(seq_len_max) : StatValue(kNaN);
}

// The share is taken of all characters, missing ones included: 30 missing beside 70 nucleotides
// give 30. Without any characters it is NaN.
double InfoTotals::missing_percent() const {
    return ratio(static_cast<double>(missing), static_cast<double>(nucleotides + missing)) * 100;
}

// Divides by the nucleotides alone, so gaps and missing characters do not lower the GC share.
double InfoTotals::gc_percent() const {
    return ratio(static_cast<double>(gc), static_cast<double>(nucleotides)) * 100;
}

GeneralInfo& GeneralInfo::operator+=(const GeneralInfo& other) {
    // Adding a table to itself works from a copy, so the loop below never reads the rows it is
    // replacing. The counts double and the extremes stay.
    if (&other == this) {
        const GeneralInfo copy = other;
        return *this += copy;
    }
    // The other's taxon numbers as ours, given when first met.
    if (!other.genes_.empty()) spelt_rows_.reset();
    constexpr auto kNone = std::numeric_limits<std::uint32_t>::max();
    // Maps the other table's taxon numbers to ours. Each name is looked up once, at its first row,
    // however many genes it occurs in.
    std::vector<std::uint32_t> ours(other.taxa_.size(), kNone);
    for (const auto& [gene, other_rows] : other.genes_) {
        std::vector<TaxonRow> rows;
        rows.reserve(other_rows.size());
        for (const auto& row : other_rows) {
            std::uint32_t& number = ours[row.taxon];
            if (number == kNone) number = taxon_number(std::string(other.taxa_[row.taxon]));
            rows.push_back({number, row.counts});
        }
        // The translated rows are still in name order, since both tables sort by name, so they can
        // be merged as they are.
        merge_rows(genes_[gene], std::move(rows));
    }
    return *this;
}

// The returned reference lasts until add() or += next changes the table, as both drop the cached
// rows.
const std::vector<std::pair<GeneralInfo::Key, InfoCounts>>& GeneralInfo::rows() const {
    if (!spelt_rows_) {
        std::vector<std::pair<Key, InfoCounts>> spelt;
        for (const auto& [gene, rows] : genes_)
            for (const auto& row : rows)
                spelt.emplace_back(Key(gene, taxa_[row.taxon]), row.counts);
        spelt_rows_ = std::move(spelt);
    }
    return *spelt_rows_;
}

// Example: gene 1 has taxon A with 10 nucleotides and B with 5, gene 2 has A with 4. That makes 2
// markers and 2 samples, 14 and 5 nucleotides per sample with an average of 9.5, and 2 and 1
// samples per marker with an average of 1.5.
std::vector<std::pair<std::string, double>> GeneralInfo::total_data() const {
    InfoTotals all;
    const TaxonIndex taxa = index_taxa(*this);
    std::vector<std::int64_t> nucleotides_per_taxon(taxa.names.size());
    std::vector<std::int64_t> markers_per_taxon(taxa.names.size());
    std::vector<std::int64_t> samples_per_marker;
    for_rows(
        *this, taxa, [&](const std::string&) { samples_per_marker.push_back(0); },
        [&](const InfoCounts& counts, std::uint32_t taxon) {
            all.add(counts);
            nucleotides_per_taxon[taxon] += counts.nucleotides;
            ++markers_per_taxon[taxon];
            ++samples_per_marker.back();
        });
    auto samples = static_cast<double>(markers_per_taxon.size());
    return {
        {"Number of markers", static_cast<double>(samples_per_marker.size())},
        {"Number of samples", samples},
        {"Total number of nucleotides", static_cast<double>(all.nucleotides)},
        {"Missing nucleotides (%)", all.missing_percent()},
        {"GC content (%)", all.gc_percent()},
        {"Minimum number of nucleotides per sample", min_of(nucleotides_per_taxon)},
        {"Maximum number of nucleotides per sample", max_of(nucleotides_per_taxon)},
        {"Average number of nucleotides per sample", ratio(static_cast<double>(all.nucleotides), samples)},
        {"Minimum number of markers per sample", min_of(markers_per_taxon)},
        {"Maximum number of markers per sample", max_of(markers_per_taxon)},
        {"Average number of markers per sample", mean_of(markers_per_taxon)},
        {"Minimum number of samples per marker", min_of(samples_per_marker)},
        {"Maximum number of samples per marker", max_of(samples_per_marker)},
        {"Average number of samples per marker", mean_of(samples_per_marker)},
    };
}

// Missing data is measured here against the whole dataset, so a gene the taxon lacks counts as
// missing in full. Example: the longest rows of two genes are 10 and 20 characters, and a taxon
// has 6 nucleotides in the first gene only. It misses 50% of the markers and (1 - 6/30) * 100 =
// 80% of the nucleotides.
StatsTable GeneralInfo::by_taxon() const {
    const TaxonIndex index = index_taxa(*this);
    std::vector<InfoTotals> taxa(index.names.size());
    std::vector<std::int64_t> longest;  // per gene: nucleotides plus missing of its longest row
    for_rows(
        *this, index, [&](const std::string&) { longest.push_back(0); },
        [&](const InfoCounts& counts, std::uint32_t taxon) {
            taxa[taxon].add(counts);
            longest.back() = std::max(longest.back(), counts.nucleotides + counts.missing);
        });
    double genes = static_cast<double>(longest.size());
    double total_length = 0;
    for (std::int64_t length : longest)
        total_length += static_cast<double>(length);

    StatsTable table;
    table.key_name = "taxon name";
    table.columns = {"Markers with data",       "Total number of nucleotides",
                     "Sequence length minimum", "Sequence length maximum",
                     "GC content (%)",          "Missing markers (%)",
                     "Missing nucleotides (%)"};
    // A taxon in the table has a row with at least one nucleotide, so neither `genes` nor
    // `total_length` is zero once this loop has anything to do.
    for (std::size_t k = 0; k < taxa.size(); ++k) {
        const InfoTotals& t = taxa[k];
        table.keys.emplace_back(index.names[k]);
        table.rows.push_back({t.rows, t.nucleotides, t.min_value(), t.max_value(),
                              ratio(static_cast<double>(t.gc) * 100, static_cast<double>(t.nucleotides)),
                              (1 - static_cast<double>(t.rows) / genes) * 100,
                              (1 - static_cast<double>(t.nucleotides) / total_length) * 100});
    }
    return table;
}

StatsTable GeneralInfo::by_gene(const GeneInfo& gene_info) const {
    const TaxonIndex taxa = index_taxa(*this);
    // The pointers refer to the keys of the gene map, which stay in place while this const method
    // runs.
    std::vector<std::pair<const std::string*, InfoTotals>> genes;
    for_rows(
        *this, taxa, [&](const std::string& gene) { genes.emplace_back(&gene, InfoTotals{}); },
        [&](const InfoCounts& counts, std::uint32_t) { genes.back().second.add(counts); });
    auto yes_no = [](bool flag) { return StatValue(std::string(flag ? "yes" : "no")); };
    StatsTable table;
    table.key_name = "gene name";
    table.columns = {"Number of samples with data",
                     "Total number of nucleotides",
                     "Missing nucleotides (%)",
                     "GC content (%)",
                     "Missing samples (%)",
                     "Re-aligned by MAFFT",
                     "Padded to compensate for unequal sequence lengths",
                     "Padded to start with 1st codon position"};
    // Missing samples are counted against all taxa of the table: a gene with data for 3 of 4 taxa
    // shows 25.
    for (const auto& [gene, t] : genes) {
        table.keys.push_back(*gene);
        std::vector<StatValue> row{
            t.rows,
            t.nucleotides,
            ratio(static_cast<double>(t.missing) * 100, static_cast<double>(t.nucleotides + t.missing)),
            ratio(static_cast<double>(t.gc) * 100, static_cast<double>(t.nucleotides)),
            (1 - static_cast<double>(t.rows) / static_cast<double>(taxa.names.size())) * 100,
        };
        // A gene without recorded flags gets three empty cells rather than "no", which also keeps
        // the row as wide as the column list.
        auto flags = gene_info.find(*gene);
        if (flags == gene_info.end()) {
            row.insert(row.end(), 3, StatValue(std::string()));
        } else {
            row.push_back(yes_no(flags->second.mafft_realigned));
            row.push_back(yes_no(flags->second.padded_length));
            row.push_back(yes_no(flags->second.padded_codon_position));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

// Works from totals gathered beforehand, so it needs no table of rows. A file without any rows
// shows NaN for its lengths and percentages.
StatsTable GeneralInfo::by_input_file(const std::vector<FileGeneralInfo>& files) {
    StatsTable table;
    table.key_name = "Input file name";
    table.columns = {"Input file format",       "Number of markers",       "Number of samples",
                     "Sequence length minimum", "Sequence length maximum", "Missing nucleotides (%)",
                     "GC content (%)"};
    for (const auto& file : files) {
        const FileSummary& f = file.summary;
        const InfoTotals& t = f.totals;
        table.keys.push_back(file.filename);
        table.rows.push_back({std::string(description(file.file_format)), f.genes, f.taxa, t.min_value(),
                              t.max_value(), t.missing_percent(), t.gc_percent()});
    }
    return table;
}

// Taxa belong together when a chain of shared genes links them. Genes {A, B}, {B, C} and {D} give
// the groups {A, B, C} and {D}, although A and C share no gene.
std::vector<std::set<std::string>> GeneralInfo::disjoint_taxon_groups() const {
    // Union-find over the taxa; every gene joins all of its taxa.
    const TaxonIndex index = index_taxa(*this);
    std::vector<std::size_t> parent(index.names.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](std::size_t x) {
        // Each step also points x at its grandparent, which shortens the path for later lookups.
        while (parent[x] != x)
            x = parent[x] = parent[parent[x]];
        return x;
    };
    constexpr auto kNone = std::numeric_limits<std::size_t>::max();
    // The first taxon of a gene is the anchor the gene's other taxa are joined to; it is reset per
    // gene so that separate genes are not joined by accident.
    std::size_t first_of_gene = kNone;
    for_rows(
        *this, index, [&](const std::string&) { first_of_gene = kNone; },
        [&](const InfoCounts&, std::uint32_t taxon) {
            if (first_of_gene == kNone)
                first_of_gene = taxon;
            else
                parent[find(taxon)] = find(first_of_gene);
        });
    std::map<std::size_t, std::set<std::string>> groups;
    for (std::size_t k = 0; k < index.names.size(); ++k)
        groups[find(k)].emplace(index.names[k]);
    std::vector<std::set<std::string>> out;
    for (auto& [root, members] : groups)
        out.push_back(std::move(members));
    // The map is ordered by root, which need not be the smallest member, so the groups are sorted
    // by their first name. No group is empty, so begin() can be read.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return *a.begin() < *b.begin(); });
    return out;
}

// Lists the pairs of taxa without a gene in common. This is stricter than being in different
// groups: with genes {A, B} and {B, C}, the pair (A, C) is listed although B connects them.
std::vector<std::pair<std::string, std::string>> GeneralInfo::unconnected_taxons() const {
    const TaxonIndex index = index_taxa(*this);
    std::size_t gene_count = 0;
    for_rows(
        *this, index, [&](const std::string&) { ++gene_count; }, [](const InfoCounts&, std::uint32_t) {});
    // Rounds up to whole 64-bit words: 64 genes need one word, 65 need two.
    const std::size_t words = (gene_count + 63) / 64;
    // Per taxon, in name order: the genes it has data in, one bit each.
    std::vector<std::vector<std::uint64_t>> genes_of(index.names.size(),
                                                     std::vector<std::uint64_t>(words, 0));
    std::size_t genes_seen = 0;
    std::size_t g = 0;
    for_rows(
        *this, index, [&](const std::string&) { g = genes_seen++; },
        [&](const InfoCounts&, std::uint32_t taxon) {
            // Gene 70, counted from 0, is bit 6 of word 1.
            genes_of[taxon][g / 64] |= std::uint64_t{1} << (g % 64);
        });
    std::vector<std::pair<std::string, std::string>> pairs;
    // b starts after a, so a pair appears once, with the smaller name first. Every pair is
    // compared, 64 genes at a time, and the search ends at the first shared gene.
    for (std::size_t a = 0; a < genes_of.size(); ++a) {
        for (std::size_t b = a + 1; b < genes_of.size(); ++b) {
            bool shared = false;
            for (std::size_t w = 0; w < words && !shared; ++w)
                shared = (genes_of[a][w] & genes_of[b][w]) != 0;
            if (!shared) pairs.emplace_back(index.names[a], index.names[b]);
        }
    }
    return pairs;
}

}  // namespace loomset
