/*
 * Checks the counts kept for each pair of marker and taxon, and the summaries derived from them. A
 * gene is measured into rows, rows with the same key add up across genes and files, and the
 * totals, tables, groups and pairs are computed from the rows collected so far. The counting
 * operators therefore keep state between calls. The tagging operators instead return a tagged
 * gene, which has to reach the per-marker operator for its tags to appear in that table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <random>
#include <set>

#include "library/stats/info_operators.h"

namespace loomset {
namespace {

// A nullopt sequence marks a sample without one. Only PaddingTags passes a frame other than 0.
GeneSeries gene(const std::string& name,
                std::vector<std::pair<std::string, std::optional<std::string>>> entries, int frame = 0) {
    std::vector<std::string> ids;
    std::vector<std::optional<std::string>> sequences;
    for (auto& [id, sequence] : entries) {
        ids.push_back(id);
        sequences.push_back(sequence);
    }
    return GeneSeries(Series::seqids(name, std::move(ids), std::move(sequences)), 0, frame);
}

// Brings whole and fractional statistics to one type for comparison. A text value makes std::get
// throw, which fails the test.
double number(const StatValue& value) {
    if (auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
    return std::get<double>(value);
}

double total(const GeneralInfo& info, const std::string& label) {
    for (const auto& [name, value] : info.total_data())
        if (name == label) return value;
    // ASSERT macros need a void function, so a missing label is recorded as a failure and the test
    // goes on with 0.
    ADD_FAILURE() << "no " << label;
    return 0;
}

TEST(GeneralInfo, MeasuresNucleotidesMissingAndGc) {
    auto info = GeneralInfo::measure(gene("M", {{"a", "ACGT-N"}, {"b", "----"}, {"c", std::nullopt}}));
    // Neither b, which is all gaps, nor c, which has no sequence, gets a row.
    ASSERT_EQ(info.rows().size(), 1u);
    const auto& [key, counts] = *info.rows().begin();
    EXPECT_EQ(key, (GeneralInfo::Key{"M", "a"}));
    EXPECT_EQ(counts.nucleotides, 4);
    EXPECT_EQ(counts.missing, 2);
    EXPECT_EQ(counts.gc, 2);
    // The length counts nucleotides only: "ACGT-N" has six characters, but the gap and the N are
    // left out.
    EXPECT_EQ(counts.seq_len_min, 4);
    EXPECT_EQ(counts.seq_len_max, 4);
}

TEST(GeneralInfo, SameMarkerAndSampleFromTwoFilesAddUp) {
    auto a = GeneralInfo::measure(gene("M", {{"s", "AC--"}}));
    auto b = GeneralInfo::measure(gene("M", {{"s", "GGGGGG"}}));
    auto sum = a + b;
    ASSERT_EQ(sum.rows().size(), 1u);
    const auto& counts = sum.rows().begin()->second;
    EXPECT_EQ(counts.nucleotides, 8);
    EXPECT_EQ(counts.missing, 2);
    EXPECT_EQ(counts.gc, 7);
    // Counts are summed, but the lengths keep the extremes of the two parts: 2 from "AC--" and 6
    // from "GGGGGG", not 8.
    EXPECT_EQ(counts.seq_len_min, 2);
    EXPECT_EQ(counts.seq_len_max, 6);
}

TEST(GeneralInfo, KeysCollapsingToOneTaxonAreAnError) {
    // Levels are joined with "_", so (a, b_c) and (a_b, c) both become a_b_c and their rows could
    // not be told apart.
    GeneSeries two_levels(Series("M", SampleIndex{{"seqid", "tag"}, {{"a", "b_c"}, {"a_b", "c"}}},
                                 std::vector<std::optional<std::string>>{"AC", "GT"}));
    EXPECT_THROW(GeneralInfo::measure(two_levels), ValueError);
    // An absent level becomes empty text and keeps its separator, hence the double "_".
    EXPECT_EQ(taxon_text({"a", std::nullopt, "c"}), "a__c");
}

TEST(GeneralInfo, PerSampleTable) {
    OpGeneralInfo op;
    op.call(gene("M1", {{"s", std::string(50, 'A') + std::string(50, '-')}, {"t", std::string(100, 'G')}}));
    op.call(gene("M2", {{"t", std::string(50, 'C')}}));
    auto table = op.table.by_taxon();
    EXPECT_EQ(table.key_name, "taxon name");
    EXPECT_EQ(table.keys, (std::vector<std::string>{"s", "t"}));
    EXPECT_EQ(number(table.at("s", "Markers with data")), 1);
    // The 50 nucleotides of s are held against the 150 of t, so the absent marker M2 weighs in as
    // well: about 66.7 percent, where the gaps of s alone would give 50.
    EXPECT_NEAR(number(table.at("s", "Missing nucleotides (%)")), (1 - 50.0 / 150.0) * 100, 1e-12);
    EXPECT_EQ(number(table.at("s", "Missing markers (%)")), 50.0);
    EXPECT_EQ(number(table.at("t", "Missing markers (%)")), 0.0);
    EXPECT_EQ(number(table.at("t", "GC content (%)")), 100.0);
    EXPECT_EQ(number(table.at("t", "Sequence length minimum")), 50);
    EXPECT_EQ(number(table.at("t", "Sequence length maximum")), 100);
}

TEST(GeneralInfo, TotalsAndPerMarkerTable) {
    OpGeneralInfo op;
    op.call(gene("M1", {{"a", "ACGT"}, {"b", "AC--"}}));
    op.call(gene("M2", {{"a", "AAAAAA"}}));
    const auto& info = op.table;
    EXPECT_EQ(info.total_data().size(), 14u);
    EXPECT_EQ(total(info, "Number of markers"), 2);
    EXPECT_EQ(total(info, "Number of samples"), 2);
    EXPECT_EQ(total(info, "Total number of nucleotides"), 12);
    // Here only missing characters inside rows count, 2 beside 12 nucleotides. The absence of b
    // from M2 adds nothing, unlike in the table per taxon.
    EXPECT_NEAR(total(info, "Missing nucleotides (%)"), 2.0 / 14.0 * 100, 1e-12);
    // The three are C and G of a and the C of b.
    EXPECT_NEAR(total(info, "GC content (%)"), 3.0 / 12.0 * 100, 1e-12);
    EXPECT_EQ(total(info, "Minimum number of nucleotides per sample"), 2);
    // Sample a has 4 in M1 and 6 in M2.
    EXPECT_EQ(total(info, "Maximum number of nucleotides per sample"), 10);
    // There are three rows for two samples and two markers, so both averages are 3 / 2.
    EXPECT_EQ(total(info, "Average number of markers per sample"), 1.5);
    EXPECT_EQ(total(info, "Average number of samples per marker"), 1.5);
    // Without nucleotides the share is undefined and comes out as NaN, not as 0.
    EXPECT_TRUE(std::isnan(total(GeneralInfo::empty(), "GC content (%)")));

    OpGeneralInfoPerGene per_gene;
    // Only M1 passes through this operator, and with just one tag. A tag it lacks therefore reads
    // "no", while M2, which was never passed, gets empty text.
    per_gene.call(*OpGeneralInfoTagMafftRealigned().call(gene("M1", {{"a", "A"}})));
    auto table = per_gene.get_info(info);
    EXPECT_EQ(table.keys, (std::vector<std::string>{"M1", "M2"}));
    EXPECT_EQ(std::get<std::string>(table.at("M1", "Re-aligned by MAFFT")), "yes");
    EXPECT_EQ(std::get<std::string>(table.at("M1", "Padded to start with 1st codon position")), "no");
    EXPECT_EQ(std::get<std::string>(table.at("M2", "Re-aligned by MAFFT")), "");
    // M2 holds a but not b, one of the two samples.
    EXPECT_EQ(number(table.at("M2", "Missing samples (%)")), 50.0);
}

TEST(GeneralInfo, DisjointGroupsAndPairsWithoutOverlap) {
    OpGeneralInfo op;
    op.call(gene("M1", {{"a", "AC"}, {"b", "AC"}}));
    op.call(gene("M2", {{"c", "AC"}}));
    auto groups = op.table.disjoint_taxon_groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(groups[1], (std::set<std::string>{"c"}));
    EXPECT_EQ(op.table.unconnected_taxons(),
              (std::vector<std::pair<std::string, std::string>>{{"a", "c"}, {"b", "c"}}));

    op.call(gene("M3", {{"b", "AC"}, {"c", "AC"}}));  // a chain through b joins everything
    EXPECT_EQ(op.table.disjoint_taxon_groups().size(), 1u);
    // Groups follow chains of shared markers, but pairs need a marker in common: a and c are now
    // in one group and still share none.
    EXPECT_EQ(op.table.unconnected_taxons(), (std::vector<std::pair<std::string, std::string>>{{"a", "c"}}));
}

TEST(GeneralInfo, RowsAndTablesWhateverOrderTheGenesArriveIn) {
    // Genes out of name order, a gene met twice (from two files: its rows add up), taxa that
    // sort differently from their order in the genes, and more than 64 genes for the pairs.
    std::mt19937 random(4);
    // The expected values are built in plain maps beside the operator, without using any of its
    // results.
    std::map<GeneralInfo::Key, std::int64_t> expected;  // nucleotides per row
    std::map<std::string, std::set<std::string>> genes_of;
    OpGeneralInfo op;
    for (int round = 0; round < 150; ++round) {
        // 150 rounds over 90 names make repeated genes certain.
        const std::string name = "M" + std::to_string(random() % 90);
        std::vector<std::pair<std::string, std::optional<std::string>>> entries;
        // Taxa arrive from t30 down to t0, while the tables sort them as text, where t10 comes
        // before t2.
        for (int t = 30; t >= 0; --t) {
            if (random() % 3 != 0) continue;
            std::string sequence(1 + random() % 5, 'A');
            if (random() % 4 == 0) sequence = std::string(sequence.size(), '-');  // no data: no row
            entries.emplace_back("t" + std::to_string(t), sequence);
            if (sequence[0] == 'A') {
                // Adds up, because a later round may bring the same marker and taxon again.
                expected[{name, "t" + std::to_string(t)}] += static_cast<std::int64_t>(sequence.size());
                genes_of["t" + std::to_string(t)].insert(name);
            }
        }
        op.call(gene(name, entries));
    }
    // Collecting into a map makes the comparison independent of the order in which rows() lists
    // its entries.
    std::map<GeneralInfo::Key, std::int64_t> rows;
    for (const auto& [key, counts] : op.table.rows())
        rows[key] = counts.nucleotides;
    EXPECT_EQ(rows, expected);

    const auto by_taxon = op.table.by_taxon();
    std::vector<std::string> taxa;
    for (const auto& [taxon, genes] : genes_of)
        taxa.push_back(taxon);
    EXPECT_EQ(by_taxon.keys, taxa);
    for (const auto& [taxon, genes] : genes_of)
        EXPECT_EQ(number(by_taxon.at(taxon, "Markers with data")), static_cast<double>(genes.size()))
            << taxon;
    std::vector<std::pair<std::string, std::string>> unconnected;
    for (auto a = genes_of.begin(); a != genes_of.end(); ++a) {
        // Tries each pair once, starting after a, so the pairs come out in text order. The vectors
        // are compared element by element and the operator has to give that same order.
        for (auto b = std::next(a); b != genes_of.end(); ++b) {
            std::vector<std::string> shared;
            std::set_intersection(a->second.begin(), a->second.end(), b->second.begin(), b->second.end(),
                                  std::back_inserter(shared));
            if (shared.empty()) unconnected.emplace_back(a->first, b->first);
        }
    }
    EXPECT_EQ(op.table.unconnected_taxons(), unconnected);
    // Taken from the expected rows, so a gene whose entries were all gaps is not counted as a
    // marker.
    std::set<std::string> genes;
    for (const auto& [key, n] : expected)
        genes.insert(key.first);
    EXPECT_EQ(total(op.table, "Number of markers"), static_cast<double>(genes.size()));
    EXPECT_EQ(total(op.table, "Number of samples"), static_cast<double>(taxa.size()));
}

TEST(GeneralInfo, PaddingTags) {
    // The unequal lengths 10 and 12 set the length tag, and frame 2 sets the codon tag.
    auto padded = *OpGeneralInfoTagPaddedLength().call(
        gene("M", {{"a", std::string(10, 'A')}, {"b", std::string(12, 'A')}}, 2));
    auto framed = *OpGeneralInfoTagPaddedCodonPosition().call(padded);
    EXPECT_TRUE(framed.tags.at(kTagPaddedLength).as_bool());
    EXPECT_TRUE(framed.tags.at(kTagPaddedCodonPosition).as_bool());
    // Equal lengths leave the length tag false, and c, having no sequence, does not make them
    // unequal. Frame -1 leaves the codon tag false.
    auto plain = gene("M", {{"a", "AAA"}, {"b", "AAA"}, {"c", std::nullopt}}, -1);
    auto tagged = *OpGeneralInfoTagPaddedCodonPosition().call(*OpGeneralInfoTagPaddedLength().call(plain));
    EXPECT_FALSE(tagged.tags.at(kTagPaddedLength).as_bool());
    EXPECT_FALSE(tagged.tags.at(kTagPaddedCodonPosition).as_bool());
    EXPECT_FALSE(plain.tags.contains(kTagPaddedLength)) << "the given gene is never changed";
}

TEST(GeneralInfo, PerInputFile) {
    // One shared operator is piped into both streams, so its table covers both files.
    auto first = std::make_shared<OpGeneralInfoPerFile>();
    // M3 holds no data: neither a marker nor a sample of the file.
    GeneStream a(std::vector<GeneSeries>{gene("M1", {{"s", "AC"}}), gene("M2", {{"s", "GGG-"}, {"u", "--"}}),
                                         gene("M3", {{"v", "----"}})},
                 StreamSource{FileType::File, FileFormat::Nexus, std::filesystem::path("/data/all.nex")});
    GeneStream b(std::vector<GeneSeries>{gene("M1", {{"t", "A"}})},
                 StreamSource{FileType::File, FileFormat::Fasta, std::filesystem::path("/data/M1.fas")});
    // The loop has no work of its own; drawing the genes is what takes them through the operator.
    for (auto& g : b.pipe(first))
        (void)g;
    for (auto& g : a.pipe(first))
        (void)g;
    auto table = first->get_info();
    // Rows are named by the file name without its folder.
    EXPECT_EQ(table.keys, (std::vector<std::string>{"M1.fas", "all.nex"}));
    EXPECT_EQ(std::get<std::string>(table.at("all.nex", "Input file format")), "Interleaved NEXUS");
    EXPECT_EQ(number(table.at("all.nex", "Number of markers")), 2);
    EXPECT_EQ(number(table.at("all.nex", "Number of samples")), 1);  // s, in both markers
    EXPECT_EQ(number(table.at("all.nex", "Sequence length minimum")), 2);
    EXPECT_EQ(number(table.at("all.nex", "Sequence length maximum")), 3);
    // Only the gap in "GGG-" counts, beside 2 + 3 nucleotides. The gaps of u and v belong to no
    // row.
    EXPECT_EQ(number(table.at("all.nex", "Missing nucleotides (%)")), 1.0 / 6.0 * 100);
    EXPECT_EQ(number(table.at("M1.fas", "Number of samples")), 1);
}

}  // namespace
}  // namespace loomset
