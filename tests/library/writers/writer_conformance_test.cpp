// Every writer of the registry over one small dataset (three markers, each lacking some
// samples, one of them coding), written for real and read back with the format modules.

#include <gtest/gtest.h>

#include "library/formats/ali.h"
#include "library/formats/fasta.h"
#include "library/formats/nexus.h"
#include "library/formats/phylip.h"
#include "library/formats/tab.h"
#include "writer_test_helpers.h"

namespace loomset {
namespace {

namespace fs = std::filesystem;
using testing::framed;
using testing::make_gene;
using Entries = std::vector<std::pair<std::string, std::string>>;

std::vector<GeneSeries> dataset() {
    return {
        framed(make_gene("COI", {{"s1", "ATGAAACCC"}, {"s2", "ATGAAACC-"}, {"s3", "ATGNNACCC"}}), 1),
        make_gene("16S", {{"s1", "GGTTA"}, {"s3", "GGT-A"}}),
        make_gene("cyt b", {{"s2", "CCAT"}, {"s3", "CCAT"}, {"s4", "CC?T"}}),
    };
}

// What every writer must keep of each marker (sanitised name, translated characters).
const std::vector<std::pair<std::string, Entries>> kMarkers = {
    {"COI", {{"s1", "ATGAAACCC"}, {"s2", "ATGAAACC-"}, {"s3", "ATG??ACCC"}}},
    {"16S", {{"s1", "GGTTA"}, {"s3", "GGT-A"}}},
    {"cyt_b", {{"s2", "CCAT"}, {"s3", "CCAT"}, {"s4", "CC?T"}}},
};

// The markers joined: samples sorted by name, missing ones filled with "-".
const Entries kConcatenated = {
    {"s1", "ATGAAACCCGGTTA----"},
    {"s2", "ATGAAACC------CCAT"},
    {"s3", "ATG??ACCCGGT-ACCAT"},
    {"s4", "--------------CC?T"},
};

// As the reading framework sees a gene: spaces removed (PHYLIP name padding), gaps as "-".
Entries read_back(const GeneSeries& gene) {
    Entries entries = testing::entries_of(gene);
    for (auto& [name, sequence] : entries) {
        std::erase(sequence, ' ');
        std::replace(sequence.begin(), sequence.end(), '*', '-');
    }
    return entries;
}

GeneSeries read_gene(FileFormat format, const PathLike& path) {
    switch (format) {
        case FileFormat::Fasta:
            return fasta::gene_from_path(path);
        case FileFormat::Phylip:
            return phylip::gene_from_path(path);
        default:
            return ali::gene_from_path(path);
    }
}

// The file of a marker or of the alignment inside the output.
PathLike inside(FileType type, const fs::path& out, const std::string& name) {
    if (type == FileType::ZipArchive) return ZipPath(out) / name;
    return out / name;
}

// Names of what the output holds (entries of an archive, files of a folder).
std::vector<std::string> contents(FileType type, const fs::path& out) {
    if (type == FileType::ZipArchive) {
        auto names = testing::zip_entries(out);
        std::sort(names.begin(), names.end());
        return names;
    }
    return testing::folder_names(out);
}

void check_output(FileType type, FileFormat format, const fs::path& out) {
    switch (format) {
        case FileFormat::Fasta:
        case FileFormat::Phylip:
        case FileFormat::Ali: {
            const std::string ext(extension(format));
            if (type == FileType::File) {
                EXPECT_EQ(read_back(read_gene(format, out)), kConcatenated);
                return;
            }
            EXPECT_EQ(contents(type, out),
                      (std::vector<std::string>{"16S" + ext, "COI" + ext, "cyt_b" + ext}));
            for (const auto& [name, entries] : kMarkers)
                EXPECT_EQ(read_back(read_gene(format, inside(type, out, name + ext))), entries) << name;
            return;
        }
        case FileFormat::Nexus: {
            // The coding marker has only codon sets, which reading skips: one gene of all
            // columns, named after the file.
            auto frame = nexus::dataframe_from_path(out);
            ASSERT_EQ(frame.genes(), std::vector<std::string>{"out"});
            EXPECT_EQ(read_back(frame.gene("out")), kConcatenated);
            auto text = testing::read_file(out);
            EXPECT_NE(text.find("charset 16S = 10-14;\ncharset cyt_b = 15-18;\n\ncharset COI_1st = 1-9\\3;\n"
                                "charset COI_2nd = 2-9\\3;\ncharset COI_3rd = 3-9\\3;\n\nEND;\n"),
                      std::string::npos)
                << text;
            return;
        }
        case FileFormat::Tab: {
            auto frame = tab::dataframe_from_path(out);
            EXPECT_EQ(frame.genes(), (std::vector<std::string>{"COI", "16S", "cyt_b"}));
            for (const auto& [name, entries] : kMarkers) {
                Entries present;
                for (const auto& entry : read_back(frame.gene(name)))
                    if (!entry.second.empty()) present.push_back(entry);
                EXPECT_EQ(present, entries) << name;
            }
            return;
        }
        case FileFormat::PartitionFinder:
        case FileFormat::IQTree: {
            const bool pf = format == FileFormat::PartitionFinder;
            const std::string config = pf ? "partition_finder.cfg" : "alignment.nex";
            auto expected = std::vector<std::string>{"alignment.phy", config};
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(contents(type, out), expected);
            EXPECT_EQ(read_back(phylip::gene_from_path(inside(type, out, "alignment.phy"))), kConcatenated);
            auto text = type == FileType::ZipArchive ? testing::zip_text(out, config)
                                                     : testing::read_file(out / config);
            const std::string sets =
                pf ? "COI_1st = 1-9\\3;\nCOI_2nd = 2-9\\3;\nCOI_3rd = 3-9\\3;\n16S = 10-14;\n"
                     "cyt_b = 15-18;\n"
                   : "charset 16S = 10-14;\ncharset cyt_b = 15-18;\n\ncharset COI_1st = "
                     "1-9\\3;\ncharset COI_2nd = 2-9\\3;\ncharset COI_3rd = 3-9\\3;\n\nEND;\n";
            EXPECT_NE(text.find(sets), std::string::npos) << text;
            return;
        }
        default:
            ADD_FAILURE() << "no check for " << member_name(format);
    }
}

TEST(WriterConformance, EveryRegisteredWriterWritesWhatReadsBack) {
    for (const auto& [type, formats] : writer_registry()) {
        for (const auto& [format, factory] : formats) {
            SCOPED_TRACE(std::string(member_name(type)) + "/" + std::string(member_name(format)));
            testing::TempDir dir;
            const fs::path out = dir / ("out" + std::string(get_extension(type, format)));
            testing::PrintCapture quiet;
            write_to_path(GeneStream(dataset()), out, type, format);
            check_output(type, format, out);
            // Nothing but the output is left beside it.
            EXPECT_EQ(testing::folder_names(dir.path()), std::vector<std::string>{out.filename().string()});
        }
    }
}

// Filters placed around the writer's own filter (as the diagnostics place theirs) see each
// gene exactly once, whatever the writer does with the stream afterwards.
TEST(WriterConformance, FiltersAroundTheOwnFilterRunOncePerGene) {
    for (const auto& [type, formats] : writer_registry()) {
        for (const auto& [format, factory] : formats) {
            SCOPED_TRACE(std::string(member_name(type)) + "/" + std::string(member_name(format)));
            auto writer = factory();
            std::vector<std::string> before;
            std::vector<std::string> after;
            auto counting = [](std::vector<std::string>& seen) {
                return [&seen](GeneStream stream) {
                    return stream.pipe(
                        OpApplyToGene([&seen](const GeneSeries& gene) -> std::optional<GeneSeries> {
                            seen.push_back(gene.name());
                            return gene;
                        }));
                };
            };
            writer->filters = {counting(before), writer->own_filter(), counting(after)};
            testing::TempDir dir;
            testing::PrintCapture quiet;
            (*writer)(GeneStream(dataset()), dir / "out");
            EXPECT_EQ(before, (std::vector<std::string>{"COI", "16S", "cyt b"}));
            EXPECT_EQ(after, (std::vector<std::string>{"COI", "16S", "cyt_b"}));
        }
    }
}

// Real alignments through the concatenated PHYLIP writer: the same bytes as the PHYLIP
// module writes for the rows joined by hand from the same cleaned genes.
TEST(WriterConformance, RealAlignmentsConcatenated) {
    const auto corpus = testing::corpus_dir();
    if (corpus.empty()) GTEST_SKIP() << "corpus not on this machine";
    std::vector<GeneSeries> genes;
    for (const char* file :
         {"phangorn/woodmouse.fasta", "phangorn/H3N2_NA_20.fasta", "dendropy/bad_names.fasta"}) {
        auto gene = fasta::gene_from_path(corpus / file);
        genes.push_back(*OpTranslateSequences(CharTranslation{{' ', std::nullopt}}).call(gene));
    }
    testing::TempDir dir;
    write_to_path(GeneStream(genes), dir / "out.phy", FileType::File, FileFormat::Phylip);

    // The writer's chain step by step, then the join and the rows by hand.
    GeneStream cleaned = GeneStream(genes)
                             .pipe(OpTranslateMissing("?"))
                             .pipe(OpTranslateGap("-"))
                             .pipe(OpSanitizeGeneNames())
                             .pipe(OpSanitizeSpeciesNames())
                             .pipe(OpDropEmpty())
                             .pipe(OpIndexMerge())
                             .pipe(OpMakeUniform("-"));
    auto frame = GeneDataFrame::from_stream(std::move(cleaned), "-");
    auto rows = frame.rows();
    std::vector<std::string> ids;
    std::vector<std::optional<std::string>> sequences;
    for (std::size_t row = 0; row < rows.keys.size(); ++row) {
        ids.push_back(key_text(rows.keys[row]));
        std::string sequence;
        for (const auto& name : frame.columns())
            sequence += *frame.column(name)[row];
        sequences.emplace_back(std::move(sequence));
    }
    ASSERT_GT(ids.size(), 20U);
    phylip::gene_to_path(GeneSeries(Series::seqids("out", ids, sequences)), dir / "expected.phy");
    EXPECT_EQ(testing::read_file(dir / "out.phy"), testing::read_file(dir / "expected.phy"));
}

}  // namespace
}  // namespace loomset
