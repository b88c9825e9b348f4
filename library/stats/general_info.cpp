#include "library/stats/general_info.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "library/util/error.h"

namespace loomset {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double ratio(double a, double b) {
    return b == 0 ? kNaN : a / b;
}

template <typename Map>
double min_of(const Map& values) {
    if (values.empty()) return kNaN;
    double best = std::numeric_limits<double>::infinity();
    for (const auto& [key, value] : values)
        best = std::min(best, static_cast<double>(value));
    return best;
}

template <typename Map>
double max_of(const Map& values) {
    if (values.empty()) return kNaN;
    double best = -std::numeric_limits<double>::infinity();
    for (const auto& [key, value] : values)
        best = std::max(best, static_cast<double>(value));
    return best;
}

template <typename Map>
double mean_of(const Map& values) {
    if (values.empty()) return kNaN;
    double sum = 0;
    for (const auto& [key, value] : values)
        sum += static_cast<double>(value);
    return sum / static_cast<double>(values.size());
}

struct Totals {
    std::int64_t nucleotides = 0;
    std::int64_t missing = 0;
    std::int64_t gc = 0;
    std::int64_t seq_len_min = std::numeric_limits<std::int64_t>::max();
    std::int64_t seq_len_max = std::numeric_limits<std::int64_t>::min();
    std::int64_t rows = 0;

    void add(const InfoCounts& c) {
        nucleotides += c.nucleotides;
        missing += c.missing;
        gc += c.gc;
        seq_len_min = std::min(seq_len_min, c.seq_len_min);
        seq_len_max = std::max(seq_len_max, c.seq_len_max);
        ++rows;
    }
    StatValue min_value() const { return rows ? StatValue(seq_len_min) : StatValue(kNaN); }
    StatValue max_value() const { return rows ? StatValue(seq_len_max) : StatValue(kNaN); }
    double missing_percent() const {
        return ratio(static_cast<double>(missing), static_cast<double>(nucleotides + missing)) * 100;
    }
    double gc_percent() const {
        return ratio(static_cast<double>(gc), static_cast<double>(nucleotides)) * 100;
    }
};

}  // namespace

std::string taxon_text(const SampleKey& key) {
    std::string text;
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (i > 0) text.push_back('_');
        if (key[i]) text += *key[i];
    }
    return text;
}

GeneralInfo GeneralInfo::measure(const GeneSeries& gene) {
    const Series& column = gene.column();
    std::array<bool, 256> missing{};
    for (char c : gene.missing)
        missing[static_cast<unsigned char>(c)] = true;
    for (char c : gene.gap)
        missing[static_cast<unsigned char>(c)] = true;

    GeneralInfo info;
    std::unordered_set<std::string> seen;
    for (std::size_t row = 0; row < column.size(); ++row) {
        std::string taxon = taxon_text(column.key(row));
        if (!seen.insert(taxon).second)
            throw ValueError("Duplicate sample '" + taxon + "' in marker '" + column.name() + "'");
        std::string_view text = column.text(row);
        std::int64_t gaps = 0;
        std::int64_t gc = 0;
        for (char ch : text) {
            auto c = static_cast<unsigned char>(ch);
            gaps += missing[c];
            gc += (c == 'G') | (c == 'g') | (c == 'C') | (c == 'c');
        }
        std::int64_t nucleotides = static_cast<std::int64_t>(text.size()) - gaps;
        if (nucleotides <= 0) continue;
        info.rows_[{column.name(), std::move(taxon)}] = {nucleotides, gaps, nucleotides, nucleotides, gc};
    }
    return info;
}

GeneralInfo& GeneralInfo::operator+=(const GeneralInfo& other) {
    for (const auto& [key, counts] : other.rows_) {
        auto [it, inserted] = rows_.try_emplace(key, counts);
        if (inserted) continue;
        auto& mine = it->second;
        mine.nucleotides += counts.nucleotides;
        mine.missing += counts.missing;
        mine.gc += counts.gc;
        mine.seq_len_min = std::min(mine.seq_len_min, counts.seq_len_min);
        mine.seq_len_max = std::max(mine.seq_len_max, counts.seq_len_max);
    }
    return *this;
}

std::vector<std::pair<std::string, double>> GeneralInfo::total_data() const {
    Totals all;
    std::map<std::string, std::int64_t> nucleotides_per_taxon;
    std::map<std::string, std::int64_t> markers_per_taxon;
    std::map<std::string, std::int64_t> samples_per_marker;
    for (const auto& [key, counts] : rows_) {
        all.add(counts);
        nucleotides_per_taxon[key.second] += counts.nucleotides;
        ++markers_per_taxon[key.second];
        ++samples_per_marker[key.first];
    }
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

StatsTable GeneralInfo::by_taxon() const {
    std::map<std::string, Totals> taxa;
    std::map<std::string, std::int64_t> longest;  // per gene: nucleotides plus missing of its longest row
    for (const auto& [key, counts] : rows_) {
        taxa[key.second].add(counts);
        auto& length = longest[key.first];
        length = std::max(length, counts.nucleotides + counts.missing);
    }
    double genes = static_cast<double>(longest.size());
    double total_length = 0;
    for (const auto& [gene, length] : longest)
        total_length += static_cast<double>(length);

    StatsTable table;
    table.key_name = "taxon name";
    table.columns = {"Markers with data",       "Total number of nucleotides",
                     "Sequence length minimum", "Sequence length maximum",
                     "GC content (%)",          "Missing markers (%)",
                     "Missing nucleotides (%)"};
    for (const auto& [taxon, t] : taxa) {
        table.keys.push_back(taxon);
        table.rows.push_back({t.rows, t.nucleotides, t.min_value(), t.max_value(),
                              ratio(static_cast<double>(t.gc) * 100, static_cast<double>(t.nucleotides)),
                              (1 - static_cast<double>(t.rows) / genes) * 100,
                              (1 - static_cast<double>(t.nucleotides) / total_length) * 100});
    }
    return table;
}

StatsTable GeneralInfo::by_gene(const GeneInfo& gene_info) const {
    std::map<std::string, Totals> genes;
    std::set<std::string> taxa;
    for (const auto& [key, counts] : rows_) {
        genes[key.first].add(counts);
        taxa.insert(key.second);
    }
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
    for (const auto& [gene, t] : genes) {
        table.keys.push_back(gene);
        std::vector<StatValue> row{
            t.rows,
            t.nucleotides,
            ratio(static_cast<double>(t.missing) * 100, static_cast<double>(t.nucleotides + t.missing)),
            ratio(static_cast<double>(t.gc) * 100, static_cast<double>(t.nucleotides)),
            (1 - static_cast<double>(t.rows) / static_cast<double>(taxa.size())) * 100,
        };
        auto flags = gene_info.find(gene);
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

StatsTable GeneralInfo::by_input_file(const std::vector<FileGeneralInfo>& files) {
    StatsTable table;
    table.key_name = "Input file name";
    table.columns = {"Input file format",       "Number of markers",       "Number of samples",
                     "Sequence length minimum", "Sequence length maximum", "Missing nucleotides (%)",
                     "GC content (%)"};
    for (const auto& file : files) {
        Totals t;
        std::set<std::string> genes;
        std::set<std::string> taxa;
        for (const auto& [key, counts] : file.table.rows()) {
            t.add(counts);
            genes.insert(key.first);
            taxa.insert(key.second);
        }
        table.keys.push_back(file.filename);
        table.rows.push_back({std::string(description(file.file_format)),
                              static_cast<std::int64_t>(genes.size()), static_cast<std::int64_t>(taxa.size()),
                              t.min_value(), t.max_value(), t.missing_percent(), t.gc_percent()});
    }
    return table;
}

std::vector<std::set<std::string>> GeneralInfo::disjoint_taxon_groups() const {
    // Union-find over the taxa; every gene joins all of its taxa.
    std::map<std::string, std::size_t> index;
    for (const auto& [key, counts] : rows_)
        index.try_emplace(key.second, index.size());
    std::vector<std::size_t> parent(index.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](std::size_t x) {
        while (parent[x] != x)
            x = parent[x] = parent[parent[x]];
        return x;
    };
    std::map<std::string, std::size_t> first_of_gene;
    for (const auto& [key, counts] : rows_) {
        std::size_t taxon = index.at(key.second);
        auto [it, inserted] = first_of_gene.try_emplace(key.first, taxon);
        if (!inserted) parent[find(taxon)] = find(it->second);
    }
    std::map<std::size_t, std::set<std::string>> groups;
    for (const auto& [taxon, i] : index)
        groups[find(i)].insert(taxon);
    std::vector<std::set<std::string>> out;
    for (auto& [root, members] : groups)
        out.push_back(std::move(members));
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return *a.begin() < *b.begin(); });
    return out;
}

std::vector<std::pair<std::string, std::string>> GeneralInfo::unconnected_taxons() const {
    std::map<std::string, std::size_t> gene_index;
    for (const auto& [key, counts] : rows_)
        gene_index.try_emplace(key.first, gene_index.size());
    std::size_t words = (gene_index.size() + 63) / 64;
    std::map<std::string, std::vector<std::uint64_t>> genes_of;  // taxa in ascending order
    for (const auto& [key, counts] : rows_) {
        auto& bits = genes_of.try_emplace(key.second, words, 0).first->second;
        std::size_t g = gene_index.at(key.first);
        bits[g / 64] |= std::uint64_t{1} << (g % 64);
    }
    std::vector<std::pair<const std::string*, const std::vector<std::uint64_t>*>> taxa;
    for (const auto& [taxon, bits] : genes_of)
        taxa.emplace_back(&taxon, &bits);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t a = 0; a < taxa.size(); ++a) {
        for (std::size_t b = a + 1; b < taxa.size(); ++b) {
            bool shared = false;
            for (std::size_t w = 0; w < words && !shared; ++w)
                shared = ((*taxa[a].second)[w] & (*taxa[b].second)[w]) != 0;
            if (!shared) pairs.emplace_back(*taxa[a].first, *taxa[b].first);
        }
    }
    return pairs;
}

}  // namespace loomset
