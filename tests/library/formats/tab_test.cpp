/*
 * Checks tab-separated gene tables in both directions: columns whose header starts with the marker
 * prefix hold sequences, and the others together form the sample key. Tables are written to a
 * temporary directory and then compared byte for byte, read back into a frame, or passed to the
 * format detection. Several genes are joined into one table before writing, so expected rows
 * follow the join's order and not that of a single gene. Failures are checked through the start or
 * a part of the error text, which names the file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/files/autodetect.h"
#include "library/formats/format_error.h"
#include "library/formats/tab.h"
#include "support/test_support.h"

namespace loomset {
namespace {

// Copies the cells in row order, so entry i belongs to key(i) of the same column.
std::vector<std::string> texts(const GeneSeries& gene) {
    std::vector<std::string> out;
    for (std::size_t row = 0; row < gene.column().size(); ++row)
        out.emplace_back(gene.column().text(row));
    return out;
}

// Pairs ids and sequences by position under a single key level, which the writer heads "seqid".
// The plain strings become optionals because the series takes cells that may be absent; here each
// one is present.
GeneSeries fasta_like(const std::string& name, std::vector<std::string> ids,
                      std::vector<std::string> sequences) {
    std::vector<std::optional<std::string>> cells(sequences.begin(), sequences.end());
    return GeneSeries(Series::seqids(name, std::move(ids), std::move(cells)));
}

TEST(TabFormat, ReadsKeyLevelsAndMarkers) {
    testing::TempDir dir;
    // Mixes CRLF line ends, a blank line, blanks inside cells, an empty cell and a row that stops
    // after two of four cells.
    auto path = dir.write("data.tsv",
                          "species\tsequence_COI\tvoucher\tsequence_16S\r\n"
                          "Rana temporaria\tAC GT\tV1\tGG\r\n"
                          "\r\n"
                          "Bufo bufo\t\tV2\tTT\r\n"
                          "Hyla\tAAAA\r\n");
    auto frame = tab::dataframe_from_path(path);
    // Key and marker columns may alternate in the header; each kind keeps its own order, and
    // markers lose the prefix.
    EXPECT_EQ(frame.genes(), (std::vector<std::string>{"COI", "16S"}));
    EXPECT_EQ(frame.levels(), (std::vector<std::string>{"species", "voucher"}));
    auto coi = frame.gene("COI");
    // Blanks are dropped from keys as well as from sequences, so "Rana temporaria" becomes
    // "Ranatemporaria" and "AC GT" becomes "ACGT".
    EXPECT_EQ(coi.column().key(0), (SampleKey{"Ranatemporaria", "V1"}));
    // The blank line makes no row, so Hyla is row 2, and the cells its short row lacks read as
    // empty text.
    EXPECT_EQ(coi.column().key(2), (SampleKey{"Hyla", ""}));
    EXPECT_EQ(texts(coi), (std::vector<std::string>{"ACGT", "", "AAAA"}));
    EXPECT_EQ(texts(frame.gene("16S")), (std::vector<std::string>{"GG", "TT", ""}));
    EXPECT_EQ(coi.missing, "Nn?");
    EXPECT_EQ(coi.gap, "-");

    auto stream = tab::stream_from_path(path);
    std::vector<std::string> names;
    for (auto& gene : stream)
        names.push_back(gene.name());
    EXPECT_EQ(names, (std::vector<std::string>{"COI", "16S"}));
}

TEST(TabFormat, WritesTheJoinedTableAndReadsItBack) {
    testing::TempDir dir;
    auto path = dir / "out.tsv";
    // The two genes share only s1, so the joined rows are sorted and the gaps for s2 and s3 are
    // written as empty cells.
    tab::stream_to_path(GeneStream(std::vector<GeneSeries>{fasta_like("COI", {"s2", "s1"}, {"AC\tG", "A\"C"}),
                                                           fasta_like("16S", {"s1", "s3"}, {"G\nG", "TT"})}),
                        path);
    // A cell with a tab, quote or line break is quoted and its inner quotes are doubled: A"C is
    // written as "A""C".
    EXPECT_EQ(testing::read_file(path),
              "seqid\tsequence_COI\tsequence_16S\n"
              "s1\t\"A\"\"C\"\t\"G\nG\"\n"
              "s2\t\"AC\tG\"\t\n"
              "s3\t\tTT\n");
    auto frame = tab::dataframe_from_path(path);
    EXPECT_EQ(texts(frame.gene("COI")), (std::vector<std::string>{"A\"C", "AC\tG", ""}));
    EXPECT_EQ(texts(frame.gene("16S")), (std::vector<std::string>{"G\nG", "", "TT"}));
}

// An unnamed key level is written as "" in the header, which reads back as the empty name
// and keeps the file recognisable as a tab file (no empty field in the first line).
TEST(TabFormat, UnnamedKeyLevelStaysRecognisable) {
    testing::TempDir dir;
    auto path = dir / "out.tsv";
    GeneSeries gene(Series("COI", SampleIndex{{"", "voucher"}, {{"Rana", "V1"}}},
                           std::vector<std::optional<std::string>>{"AC"}));
    tab::stream_to_path(GeneStream(std::vector<GeneSeries>{gene}), path);
    EXPECT_EQ(testing::read_file(path), "\"\"\tvoucher\tsequence_COI\nRana\tV1\tAC\n");
    EXPECT_EQ(autodetect(path), std::pair(FileType::File, FileFormat::Tab));
    EXPECT_EQ(tab::dataframe_from_path(path).levels(), (std::vector<std::string>{"", "voucher"}));
}

// The first line begins with the first column's name: one that breaks the line or makes it
// look like FASTA or NEXUS is refused, naming the column, instead of giving a file that is
// not recognised as a tab file. Further on in the line such names are plain cells.
TEST(TabFormat, FirstColumnNameThatHidesTheFormatIsRefused) {
    testing::TempDir dir;
    auto path = dir / "out.tsv";
    // Covers a line break, a lone carriage return, the FASTA mark, and the NEXUS mark in mixed
    // case.
    for (const char* name : {"sp\nname", "sp\r", ">sp", "#Nexus sp"}) {
        GeneSeries gene(Series("COI", SampleIndex{{name, "voucher"}, {{"Rana", "V1"}}},
                               std::vector<std::optional<std::string>>{"AC"}));
        try {
            tab::stream_to_path(GeneStream(std::vector<GeneSeries>{gene}), path);
            ADD_FAILURE() << "written: " << name;
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find("first column's name"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("out.tsv"), std::string::npos) << e.what();
        }
        // A refused write must leave no file behind.
        EXPECT_FALSE(std::filesystem::exists(path)) << name;

        // The same name as second level is accepted and must survive the round trip unchanged.
        GeneSeries later(Series("COI", SampleIndex{{"voucher", name}, {{"V1", "Rana"}}},
                                std::vector<std::optional<std::string>>{"AC"}));
        tab::stream_to_path(GeneStream(std::vector<GeneSeries>{later}), path);
        EXPECT_EQ(autodetect(path), std::pair(FileType::File, FileFormat::Tab)) << name;
        EXPECT_EQ(tab::dataframe_from_path(path).levels(), (std::vector<std::string>{"voucher", name}));
        // All rounds use one path, so a file left here would make the next round's check for a
        // missing file fail.
        std::filesystem::remove(path);
    }
}

TEST(TabFormat, PrefixDecidesWhatIsAMarker) {
    testing::TempDir dir;
    auto path = dir / "seq.tsv";
    tab::stream_to_path(GeneStream(std::vector<GeneSeries>{fasta_like("COI", {"s1"}, {"AC"})}), path, "seq_");
    EXPECT_EQ(testing::read_file(path), "seqid\tseq_COI\ns1\tAC\n");
    // Read with the default prefix, "seq_COI" does not start with "sequence_" and so counts as a
    // key level, which leaves the frame without genes.
    auto frame = tab::dataframe_from_path(path);
    EXPECT_TRUE(frame.genes().empty());
    EXPECT_EQ(frame.levels(), (std::vector<std::string>{"seqid", "seq_COI"}));
    EXPECT_EQ(tab::dataframe_from_path(path, "seq_").genes(), std::vector<std::string>{"COI"});
}

TEST(TabFormat, BrokenTablesFailNamingFileAndLine) {
    // Each message continues the path directly. For the unclosed quote, the line given is the one
    // where the quote opens, although the cell runs on to the end of the file.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"id\tsequence_COI\ns1\tAC\textra\n", ", line 2: the row has 3 cells, the header only 2"},
        {"sequence_COI\tsequence_16S\nAC\tGG\n", ", line 1: every column starts with \"sequence_\""},
        {"id\tsequence_COI\ns1\tAC\ns1\tGG\n", ", line 3: sample 's1' has two rows (lines 2 and 3)"},
        {"id\tsequence_COI\ns1\t\"AC\n", ", line 2: quoted cell is never closed"},
        {"", ": the file has no header row"},
    };
    testing::TempDir dir;
    int n = 0;
    for (const auto& [content, message] : cases) {
        auto path = dir.write("t" + std::to_string(n++) + ".tsv", content);
        try {
            tab::dataframe_from_path(path);
            ADD_FAILURE() << "no error for " << content;
        } catch (const FormatError& e) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test and the message may go on after the expected part.
            EXPECT_EQ(std::string(e.what()).rfind(path.string() + message, 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace loomset
