// Every writer whose output the readers accept, driven through write_to_path and read back
// through read_from_path: the markers and the sequences of the samples that have them
// survive the trip.

#include <gtest/gtest.h>

#include <map>

#include "library/readers/readers.h"
#include "library/writers/writer_registry.h"
#include "support/test_support.h"

namespace loomset {
namespace {

namespace fs = std::filesystem;

using Marker = std::pair<std::string, std::map<std::string, std::string>>;

// Three markers, each missing some samples; plain residues so no writer translates them.
const std::vector<Marker> kMarkers = {
    {"COI", {{"Rana_temporaria", "ACGTACGTAC"}, {"Bufo_bufo", "ACGTTCGTAC"}, {"Hyla_arborea", "ACCTACGTAA"}}},
    {"16S", {{"Rana_temporaria", "GGGCCC"}, {"Bombina_variegata", "GGACCC"}}},
    {"rag1", {{"Bufo_bufo", "TTAA"}, {"Hyla_arborea", "TTAT"}, {"Bombina_variegata", "TAAA"}}},
};

// Built anew for each case, so no write depends on what an earlier one took from the stream. A
// marker's series lists only its own samples: Bombina_variegata is no row of COI at all, rather
// than a row with a null sequence.
GeneStream dataset() {
    std::vector<GeneSeries> genes;
    for (const auto& [name, entries] : kMarkers) {
        std::vector<std::string> ids;
        std::vector<std::optional<std::string>> sequences;
        for (const auto& [id, sequence] : entries) {
            ids.push_back(id);
            sequences.emplace_back(sequence);
        }
        genes.emplace_back(Series::seqids(name, std::move(ids), std::move(sequences)));
    }
    return GeneStream(std::move(genes));
}

// Gathers the result as gene name to sample to text, so the order of genes and rows does not count
// in the comparison. Rows sharing both gene and sample would overwrite each other, leaving the
// last.
std::map<std::string, std::map<std::string, std::string>> read_back(const fs::path& path) {
    std::map<std::string, std::map<std::string, std::string>> genes;
    for (auto& gene : read_from_path(path)) {
        auto& entries = genes[gene.name()];
        const Series& column = gene.column();
        for (std::size_t row = 0; row < column.size(); ++row)
            entries[key_text(column.key(row))] = std::string(column.text(row));
    }
    return genes;
}

struct Case {
    FileType type;
    FileFormat format;
    bool per_marker;  // one gene per marker comes back; else one concatenated gene
};

TEST(ReadWriteRoundTrip, EveryReadableWriterOutput) {
    const std::vector<Case> cases = {
        {FileType::File, FileFormat::Fasta, false},      {FileType::File, FileFormat::Phylip, false},
        {FileType::File, FileFormat::Ali, false},        {FileType::File, FileFormat::Nexus, true},
        {FileType::File, FileFormat::Tab, true},         {FileType::Directory, FileFormat::Fasta, true},
        {FileType::Directory, FileFormat::Phylip, true}, {FileType::Directory, FileFormat::Ali, true},
        {FileType::ZipArchive, FileFormat::Fasta, true}, {FileType::ZipArchive, FileFormat::Phylip, true},
        {FileType::ZipArchive, FileFormat::Ali, true},
    };
    testing::TempDir dir;
    for (const auto& c : cases) {
        std::string what = std::string(description(c.type)) + " " + std::string(description(c.format));
        // Type and format are both part of the name, which keeps the targets of the eleven cases
        // apart in the one temporary folder.
        auto target =
            dir / ("out_" + std::string(member_name(c.type)) + "_" + std::string(member_name(c.format)) +
                   std::string(get_extension(c.type, c.format)));
        write_to_path(dataset(), target, c.type, c.format);
        auto genes = read_back(target);
        if (c.per_marker) {
            ASSERT_EQ(genes.size(), kMarkers.size()) << what;
            for (const auto& [name, entries] : kMarkers) {
                ASSERT_TRUE(genes.contains(name)) << what << ": " << name;
                // A sample lost on the way shows up as an empty string, since operator[] adds it.
                // Rows for samples that the marker does not have are not looked at.
                for (const auto& [sample, sequence] : entries)
                    EXPECT_EQ(genes[name][sample], sequence) << what << ": " << name << " " << sample;
            }
        } else {
            // Has to end the test on failure, because begin() is dereferenced next and needs a
            // gene to point to.
            ASSERT_EQ(genes.size(), 1u) << what;
            const auto& rows = genes.begin()->second;
            EXPECT_EQ(rows.size(), 4u) << what << ": every sample once";
            std::size_t offset = 0;
            for (const auto& [name, entries] : kMarkers) {
                // The sequences of one marker are equally long, so the first gives its width. With
                // 10, 6 and 4 letters the markers start at 0, 10 and 16 in the joined text.
                std::size_t length = entries.begin()->second.size();
                for (const auto& [sample, sequence] : entries) {
                    ASSERT_TRUE(rows.contains(sample)) << what << ": " << sample;
                    EXPECT_EQ(rows.at(sample).substr(offset, length), sequence) << what << ": " << name;
                }
                offset += length;
            }
            // By now offset is 20, the sum of the widths. Rana_temporaria has no rag1, yet its row
            // must be 20 long too, so an absent marker has to be filled up; the filling itself is
            // not checked.
            for (const auto& [sample, text] : rows)
                EXPECT_EQ(text.size(), offset) << what << ": " << sample;
        }
    }
}

}  // namespace
}  // namespace loomset
