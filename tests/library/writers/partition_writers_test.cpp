// The PartitionFinder and IQ-TREE container writers and their configuration files.

#include <gtest/gtest.h>

#include <set>

#include "library/formats/phylip.h"
#include "library/writers/partition_writers.h"
#include "writer_test_helpers.h"

namespace loomset {
namespace {

namespace fs = std::filesystem;
using testing::framed;
using testing::make_gene;
using testing::read_file;
using testing::TempDir;
using testing::Thrown;
using testing::thrown_by;
using testing::writer_with;

// A fills columns 1-3 of the joined alignment. B's sequences hold 6 and 3 characters, so padding
// brings B to 6 columns, 4-9. The ranges expected in the tests below follow from these lengths,
// and `frame_b` decides whether B gets codon sets (0 gives none).
std::vector<GeneSeries> genes_a_b(int frame_b) {
    return {make_gene("A", {{"s1", "ACG"}, {"s2", "AC-"}}),
            framed(make_gene("B", {{"s1", "ATGCCC"}, {"s2", "ATG"}}), frame_b)};
}

// `blocks` brings the line end of its last block; the text after it adds two more, which makes two
// blank lines before the schemes heading. Tests compare the whole text, so a change of spacing or
// heading in the written file fails them.
std::string cfg_with_blocks(const std::string& blocks) {
    return "\n## ALIGNMENT FILE ##\nalignment = alignment.phy;\n\n"
           "## BRANCHLENGTHS: linked | unlinked ##\nbranchlengths = linked;\n\n"
           "## MODELS OF EVOLUTION: all | allx | mrbayes | beast | gamma | gammai | <list> ##\nmodels = "
           "mrbayes;\n\n"
           "# MODEL SELECCTION: AIC | AICc | BIC #\nmodel_selection = aicc;\n\n"
           "## DATA BLOCKS: see manual for how to define ##\n[data_blocks]\n\n" +
           blocks +
           "\n\n## SCHEMES, search: all | user | greedy | rcluster | rclusterf | kmeans ##\n[schemes]\n"
           "search = greedy;\n";
}

// END follows `sets` directly, so the caller supplies the blank line that closes a group of
// charsets.
std::string iqtree_with_sets(const std::string& sets) {
    return "#NEXUS\n\nBEGIN SETS;\n\n" + sets + "END;\n";
}

// Holds the file contents as strings, because the temporary folder is removed when write_folder
// returns.
struct Written {
    std::string alignment;
    std::string configuration;
    std::string printed;
};

// Sets `values` over the defaults, writes into a folder and checks that exactly two files came
// out. The names expected here are the default ones, so a call that changes `alignment` or
// `cfg_file` fails that check.
Written write_folder(FileFormat format, std::vector<GeneSeries> genes,
                     const std::vector<std::pair<std::string, Value>>& values = {}) {
    TempDir dir;
    auto writer = writer_with(FileType::Directory, format, values);
    // Installed once the writer is ready and still alive when the result is built, so `printed`
    // holds just what the write itself printed.
    testing::PrintCapture printed;
    (*writer)(GeneStream(std::move(genes)), dir / "out");
    const std::string config = format == FileFormat::IQTree ? "alignment.nex" : "partition_finder.cfg";
    auto names = testing::folder_names(dir / "out");
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{"alignment.phy", config}));
    return {read_file(dir / "out" / "alignment.phy"), read_file(dir / "out" / config), printed.text()};
}

TEST(PartitionWriters, MarkersAndCodonPositions) {
    auto pf = write_folder(FileFormat::PartitionFinder, genes_a_b(1));
    EXPECT_EQ(pf.alignment, "2 9\ns1         ACGATGCCC\ns2         AC-ATG---\n");
    // B starts at column 4, so its three codon positions start at 4, 5 and 6 and step by 3 up to
    // column 9.
    EXPECT_EQ(pf.configuration,
              cfg_with_blocks("A = 1-3;\nB_1st = 4-9\\3;\nB_2nd = 5-9\\3;\nB_3rd = 6-9\\3;\n"));
    // B's sequences differ in length: padded, with the warning and no other line.
    EXPECT_EQ(pf.printed,
              "Warning: sequences of different lengths were padded to equal length in marker: B\n");

    auto iq = write_folder(FileFormat::IQTree, genes_a_b(1));
    EXPECT_EQ(iq.alignment, pf.alignment);
    EXPECT_EQ(iq.configuration,
              iqtree_with_sets("charset A = 1-3;\n\ncharset B_1st = 4-9\\3;\ncharset B_2nd = "
                               "5-9\\3;\ncharset B_3rd = 6-9\\3;\n\n"));
    // The option adds B's whole range, 4-9, to the group of full markers; the codon sets after it
    // stay the same.
    auto full = write_folder(FileFormat::IQTree, genes_a_b(1), {{"include_full_markers_with_codons", true}});
    EXPECT_EQ(
        full.configuration,
        iqtree_with_sets("charset A = 1-3;\ncharset B = 4-9;\n\ncharset B_1st = 4-9\\3;\ncharset B_2nd = "
                         "5-9\\3;\ncharset B_3rd = 6-9\\3;\n\n"));
}

TEST(PartitionWriters, FramesAdjustedBeforeTheCharsetsAreCollected) {
    auto adjusted = write_folder(FileFormat::PartitionFinder, genes_a_b(2));
    EXPECT_EQ(adjusted.alignment, "2 11\ns1         ACG??ATGCCC\ns2         AC-??ATG---\n");
    EXPECT_EQ(adjusted.configuration,
              cfg_with_blocks("A = 1-3;\nB_1st = 4-11\\3;\nB_2nd = 5-11\\3;\nB_3rd = 6-11\\3;\n"));

    // Without the adjustment B keeps its 6 columns and the sets shift instead: column 4 is a third
    // position and the first codon starts at 5. Blocks are listed by starting column, hence 3rd,
    // 1st, 2nd.
    auto kept = write_folder(FileFormat::PartitionFinder, genes_a_b(2), {{"adjust_frames", false}});
    EXPECT_EQ(kept.alignment, "2 9\ns1         ACGATGCCC\ns2         AC-ATG---\n");
    EXPECT_EQ(kept.configuration,
              cfg_with_blocks("A = 1-3;\nB_3rd = 4-9\\3;\nB_1st = 5-9\\3;\nB_2nd = 6-9\\3;\n"));

    // A reverse-strand marker is padded at its start, then turned forward.
    auto reversed =
        write_folder(FileFormat::IQTree, {framed(make_gene("R", {{"s1", "AACGT"}, {"s2", "GT"}}), -1)});
    // "GT" becomes "---GT", whose reverse complement is "AC---". Padding at the end would have
    // given "---AC" and misaligned the sample against "ACGTT".
    EXPECT_EQ(reversed.alignment, "2 5\ns1         ACGTT\ns2         AC---\n");
}

TEST(PartitionWriters, ZipHoldsExactlyTheAlignmentAndTheConfiguration) {
    // The two formats name the second file differently: PartitionFinder takes it from `cfg_file`,
    // while IQ-TREE derives it from the alignment name, cut at its first dot.
    for (auto [format, config] :
         {std::pair{FileFormat::PartitionFinder, "my.cfg"}, std::pair{FileFormat::IQTree, "my.nex"}}) {
        TempDir dir;
        auto writer = writer_with(FileType::ZipArchive, format, {{"alignment", "my.data.phy"}});
        if (format == FileFormat::PartitionFinder) writer->set("cfg_file", "my.cfg");
        testing::write_genes(*writer, genes_a_b(0), dir / "out.zip");
        // zip_entries keeps archive order, so this also pins the alignment as the first entry.
        EXPECT_EQ(testing::zip_entries(dir / "out.zip"), (std::vector<std::string>{"my.data.phy", config}));
        EXPECT_EQ(testing::zip_text(dir / "out.zip", "my.data.phy"),
                  "2 9\ns1         ACGATGCCC\ns2         AC-ATG---\n");
        if (format == FileFormat::PartitionFinder) {
            // The configuration must refer to the alignment by its changed name, or it would point
            // to a file that is not in the archive.
            EXPECT_NE(testing::zip_text(dir / "out.zip", config).find("alignment = my.data.phy;"),
                      std::string::npos);
        }
    }
}

TEST(PartitionWriters, AllEmptyMarkersAreLeftOutWithALine) {
    std::vector<GeneSeries> genes = {
        make_gene("A", {{"s1", "ACG"}, {"s2", "AC-"}}),
        make_gene("16S", {{"s1", "N?-"}, {"s2", "nn"}}),
        GeneSeries(Series::seqids("none", {}, {})),
        make_gene("B", {{"s1", "GG"}}),
    };
    // `genes` is passed by value, so both formats get the full list. Two kinds of empty marker are
    // covered: 16S has samples with nothing but missing data and gaps, and "none" has no samples.
    for (auto format : {FileFormat::PartitionFinder, FileFormat::IQTree}) {
        auto written = write_folder(format, genes);
        EXPECT_EQ(written.printed,
                  "Marker '16S' left out: all its sequences are empty\n"
                  "Marker 'none' left out: all its sequences are empty\n");
        // A gives 3 columns and B gives 2. B lacks s2, which is filled with "--"; a missing sample
        // is not a length difference, so no padding warning is expected above.
        EXPECT_EQ(written.alignment, "2 5\ns1         ACGGG\ns2         AC---\n");
        EXPECT_EQ(written.configuration.find("16S"), std::string::npos);
    }
}

// One line per marker would bury a large export's log: markers of one length each, coding or
// not, are written without a word, into a folder or an archive.
TEST(PartitionWriters, ManyMarkersArePlacedQuietly) {
    std::vector<GeneSeries> genes;
    for (int i = 0; i < 40; ++i) {
        // Frames run through 0, 1, 2 and 3, so markers with and without codon sets are mixed. The
        // sequences are 9 characters long throughout, which leaves no reason for a padding
        // warning.
        genes.push_back(framed(make_gene("m" + std::to_string(i), {{"s1", "ATGCCCAAA"}, {"s2", "ATGCC-AAA"}}),
                               i % 4 == 0 ? 0 : i % 4));
    }
    for (auto type : {FileType::Directory, FileType::ZipArchive}) {
        for (auto format : {FileFormat::PartitionFinder, FileFormat::IQTree}) {
            TempDir dir;
            auto writer = writer_with(type, format);
            testing::PrintCapture printed;
            (*writer)(GeneStream(genes), dir / "out");
            EXPECT_EQ(printed.text(), "") << description(type) << " " << description(format);
            auto entries = type == FileType::ZipArchive ? testing::zip_entries(dir / "out")
                                                        : testing::folder_names(dir / "out");
            // The number of files does not grow with the markers: 40 of them still give one
            // alignment and one configuration.
            EXPECT_EQ(entries.size(), 2u);
        }
    }
}

TEST(PartitionWriters, UnequalLengthsStopTheCollectorAndNothingIsWritten) {
    TempDir dir;
    // An empty `padding` turns padding off, so B reaches the concatenation with lengths 6 and 3
    // and cannot be given one column range.
    auto writer = writer_with(FileType::Directory, FileFormat::PartitionFinder, {{"padding", ""}});
    auto thrown = thrown_by([&] { testing::write_genes(*writer, genes_a_b(0), dir / "out"); });
    EXPECT_EQ(thrown,
              (Thrown{"FormatError", (dir / "out").string() +
                                         ": cannot place gene 'B' in the concatenation: its sequences are "
                                         "not all of the same length"}));
    // The whole temporary folder is checked, not just "out", so a partial result left under
    // another name would fail too.
    EXPECT_TRUE(testing::folder_names(dir.path()).empty());
}

TEST(PartitionWriters, FileNameParametersStayInsideTheContainer) {
    // Each case gives the format, the parameter, its value and the message expected after the
    // output path. Both name clashes come from a single changed parameter: "alignment.phy" meets
    // the default alignment name, and "data.nex" is also the name derived from itself for the
    // configuration.
    const std::vector<std::tuple<FileFormat, std::string, std::string, std::string>> cases = {
        {FileFormat::PartitionFinder, "alignment", "../x.phy",
         "the Alignment File name '../x.phy' cannot be used as a file name (it holds a path separator)"},
        {FileFormat::PartitionFinder, "cfg_file", "..",
         "the Configuration File name '..' cannot be used as a file name (it names a folder)"},
        {FileFormat::PartitionFinder, "cfg_file", "alignment.phy",
         "the alignment and the configuration file would both be named 'alignment.phy'; choose another "
         "alignment file name"},
        {FileFormat::IQTree, "alignment", "data.nex",
         "the alignment and the configuration file would both be named 'data.nex'; choose another alignment "
         "file name"},
        {FileFormat::IQTree, "alignment", "",
         "the Alignment File name '' cannot be used as a file name (it is empty)"},
    };
    for (const auto& [format, key, value, message] : cases) {
        TempDir dir;
        auto writer = writer_with(FileType::ZipArchive, format, {{key, value}});
        EXPECT_EQ(thrown_by([&] { testing::write_genes(*writer, genes_a_b(0), dir / "out.zip"); }),
                  (Thrown{"FormatError", (dir / "out.zip").string() + ": " + message}));
        EXPECT_TRUE(testing::folder_names(dir.path()).empty());
    }
}

TEST(PartitionConfiguration, IQTreeNameAndDirectCalls) {
    EXPECT_EQ(iqtree::nexus_name("alignment.phy"), "alignment.nex");
    // The name is cut at the first dot, not the last, so "my.data.phy" does not become
    // "my.data.nex".
    EXPECT_EQ(iqtree::nexus_name("my.data.phy"), "my.nex");
    EXPECT_EQ(iqtree::nexus_name("alignment"), "alignment.nex");

    TempDir dir;
    // No charsets: the blank line after full markers only when they are asked for.
    iqtree::write_nexus(dir / "none.nex", {});
    EXPECT_EQ(read_file(dir / "none.nex"), iqtree_with_sets(""));
    iqtree::write_nexus(dir / "none_full.nex", {}, true);
    EXPECT_EQ(read_file(dir / "none_full.nex"), iqtree_with_sets("\n"));
    // Names that are not plain NEXUS words are quoted, as the NEXUS writer does.
    iqtree::write_nexus(dir / "quoted.nex", {Charset{"cyt-b", 1, 4, 0}});
    // The frame of 0 gives one plain range with no codon sets.
    EXPECT_EQ(read_file(dir / "quoted.nex"), iqtree_with_sets("charset 'cyt-b' = 1-4;\n\n"));
    partition_finder::write_cfg(dir / "p.cfg", {Charset{"COI", 1, 6, 3}}, "data.phy");
    auto cfg = read_file(dir / "p.cfg");
    EXPECT_NE(cfg.find("alignment = data.phy;\n"), std::string::npos);
    // Frame 3 puts the first whole codon at column 3, so column 1 is a second position and column
    // 2 a third. The range is written as given, 1-6: a direct call adds no columns to adjust the
    // frame.
    EXPECT_NE(cfg.find("[data_blocks]\n\nCOI_2nd = 1-6\\3;\nCOI_3rd = 2-6\\3;\nCOI_1st = 3-6\\3;\n\n\n"),
              std::string::npos)
        << cfg;
}

}  // namespace
}  // namespace loomset
