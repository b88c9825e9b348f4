// The NEXUS and tab writers: their chains and the files they produce.

#include <gtest/gtest.h>

#include "library/formats/nexus.h"
#include "library/formats/tab.h"
#include "library/writers/nexus_writer.h"
#include "library/writers/tab_writer.h"
#include "writer_test_helpers.h"

namespace loomset {
namespace {

using testing::framed;
using testing::make_gene;
using testing::read_file;
using testing::TempDir;
using testing::write_genes;
using testing::writer_with;

// Writes the genes with the default NEXUS writer, changed only by the given options, and returns
// the text rather than the path, since the folder object ends with this call.
std::string write_nexus_file(std::vector<GeneSeries> genes,
                             const std::vector<std::pair<std::string, Value>>& values = {}) {
    TempDir dir;
    auto writer = writer_with(FileType::File, FileFormat::Nexus, values);
    write_genes(*writer, std::move(genes), dir / "out.nex");
    return read_file(dir / "out.nex");
}

// The text from the ";" that closes the matrix to the first charset. Put in front of the expected
// charsets, it ties a match to the start of the SETS block, so an unexpected charset ahead of them
// fails the test.
const char* const kSetsStart = ";\nEND;\n\n\nBEGIN SETS;\n\n";

TEST(NexusWriter, EveryMarkerCoversEverySampleFilledWithThePadding) {
    auto text = write_nexus_file(
        {make_gene("A", {{"s1", "ANG"}, {"s2 x", "AC-"}}), make_gene("B", {{"s2 x", "GT"}})});
    // s1 is absent from B and gets "--", one gap for each of B's 2 columns, which makes Nchar 3 +
    // 2 = 5 and puts B at 4-5. Names are padded to the longest, s2_x, plus one space.
    EXPECT_EQ(text, std::string("#NEXUS\n\nBEGIN DATA;\n\nDimensions Nchar=5 Ntax=2;\n"
                                "Format Datatype=DNA Missing=? Gap=- Interleave;\nMatrix\n\n"
                                "s1   A?G\ns2_x AC-\n\n"
                                "s1   --\ns2_x GT\n\n") +
                        kSetsStart + "charset A = 1-3;\ncharset B = 4-5;\n\nEND;\n");
    auto plain = write_nexus_file({make_gene("A", {{"s1", "AC"}, {"s22", "GT"}})},
                                  {{"justification", Justification::NoJust}, {"separator", "\t"}});
    // Without justification s1 and s22 are each followed by just the separator, so their sequences
    // need not line up.
    EXPECT_NE(plain.find("Matrix\n\ns1\tAC\ns22\tGT\n\n;"), std::string::npos) << plain;
    // Unpadded, the join adds nothing: a sample missing from a marker leaves it ragged, which
    // NEXUS cannot hold.
    TempDir dir;
    auto writer = writer_with(FileType::File, FileFormat::Nexus, {{"padding", ""}});
    EXPECT_EQ(testing::thrown_by([&] {
                  write_genes(*writer,
                              {make_gene("A", {{"s1", "AC"}}), make_gene("B", {{"s1", "G"}, {"s2", "T"}})},
                              dir / "out.nex");
              }),
              (testing::Thrown{"FormatError", (dir / "out.nex").string() +
                                                  ": sequences of gene 'A' differ in length ('s1' has 2 "
                                                  "characters, 's2' has 0)"}));
    // The refused write must leave neither a partial out.nex nor a working file.
    EXPECT_TRUE(testing::folder_names(dir.path()).empty());
}

TEST(NexusWriter, AllEmptyMarkersAreLeftOut) {
    auto text =
        write_nexus_file({make_gene("A", {{"s1", "AC"}}), make_gene("E", {{"s1", "N?"}, {"s2", "--"}}),
                          make_gene("B", {{"s2", "GT"}})});
    // E holds only missing data and gaps. Its 2 columns count neither in Nchar, which would
    // otherwise be 6, nor in the charsets, so B follows A directly at 3-4.
    EXPECT_NE(text.find("Dimensions Nchar=4 Ntax=2;"), std::string::npos);
    EXPECT_NE(text.find(std::string(kSetsStart) + "charset A = 1-2;\ncharset B = 3-4;\n\nEND;\n"),
              std::string::npos)
        << text;
}

TEST(NexusWriter, FramesAdjustedOnRequest) {
    // Frame -2: filled on the right by the join, reverse-complemented, then two "?" in front.
    std::vector<GeneSeries> genes = {framed(make_gene("R", {{"s1", "AACGT"}, {"s2", "CGT"}}), -2),
                                     framed(make_gene("F", {{"s1", "ACGTAC"}, {"s2", "ACGTAC"}}), 1)};
    auto adjusted = write_nexus_file(genes);
    EXPECT_NE(adjusted.find("s1 ??ACGTT\ns2 ?\?--ACG\n"), std::string::npos) << adjusted;
    // With the two added "?" R is 7 columns wide, so F starts at 8 and ends at 13. "\3" takes
    // every third column: R_3rd covers columns 3 and 6.
    EXPECT_NE(adjusted.find(
                  std::string(kSetsStart) +
                  "charset R_1st = 1-7\\3;\ncharset R_2nd = 2-7\\3;\ncharset R_3rd = 3-7\\3;\n\n"
                  "charset F_1st = 8-13\\3;\ncharset F_2nd = 9-13\\3;\ncharset F_3rd = 10-13\\3;\n\nEND;\n"),
              std::string::npos)
        << adjusted;
    auto kept =
        write_nexus_file(genes, {{"adjust_frames", false}, {"include_full_markers_with_codons", true}});
    // Left unadjusted, R keeps its strand and its 5 columns, with s2 filled on the right only, and
    // F therefore starts at 6 instead of 8.
    EXPECT_NE(kept.find("s1 AACGT\ns2 CGT--\n"), std::string::npos) << kept;
    // The match ends at the blank line after the full-marker charsets, so it does not check what
    // comes next.
    EXPECT_NE(kept.find(std::string(kSetsStart) + "charset R = 1-5;\ncharset F = 6-11;\n\n"),
              std::string::npos)
        << kept;
}

// Whatever the letter case asked for, ambiguity codes reach the file in upper case (IQ-TREE
// refuses them in lower case); plain nucleotides follow the setting. With missing data kept
// as read ("Nn?"), FORMAT declares "?" alone and N stays an ambiguity code.
TEST(NexusWriter, LetterCaseAndMissingCharacters) {
    struct Case {
        std::vector<std::pair<std::string, Value>> values;
        std::string format;
        std::string rows;
    };
    // The same rows, acgtrn and ACGTY-, go through each case. By default n turns into "?" and r
    // into R, while acgt keeps its case. The last two cases expect identical rows and differ only
    // in the symbol FORMAT declares as missing.
    const std::vector<Case> cases = {
        {{}, "Missing=? Gap=-", "s1 acgtR?\ns2 ACGTY-\n"},
        {{{"case", TextCase::Lower}}, "Missing=? Gap=-", "s1 acgtR?\ns2 acgtY-\n"},
        {{{"case", TextCase::Upper}}, "Missing=? Gap=-", "s1 ACGTR?\ns2 ACGTY-\n"},
        {{{"translate_missing", ""}}, "Missing=? Gap=-", "s1 acgtRN\ns2 ACGTY-\n"},
        {{{"translate_missing", "n"}}, "Missing=N Gap=-", "s1 acgtRN\ns2 ACGTY-\n"},
    };
    for (const auto& c : cases) {
        auto text = write_nexus_file({make_gene("A", {{"s1", "acgtrn"}, {"s2", "ACGTY-"}})}, c.values);
        SCOPED_TRACE(c.rows);
        EXPECT_NE(text.find("Format Datatype=DNA " + c.format + " Interleave;\n"), std::string::npos) << text;
        // Matching from "Matrix" to the closing ";" shows that these two rows are the whole
        // matrix.
        EXPECT_NE(text.find("Matrix\n\n" + c.rows + "\n;"), std::string::npos) << text;
    }
}

TEST(NexusWriter, WrittenFileReadsBackAsTheSameGenes) {
    TempDir dir;
    auto writer = get_writer(FileType::File, FileFormat::Nexus);
    write_genes(*writer, {make_gene("COI", {{"b", "ACGT"}, {"a", "AC"}}), make_gene("16S", {{"a", "GG"}})},
                dir / "out.nex");
    std::vector<GeneSeries> genes;
    for (auto& gene : nexus::stream_from_path(dir / "out.nex"))
        genes.push_back(gene);
    ASSERT_EQ(genes.size(), 2U);
    EXPECT_EQ(genes[0].name(), "COI");
    // The samples come back as a, b although b was given first. The filling is part of the file
    // and is not undone on reading: a's AC returns as AC--, and b, absent from 16S, returns there
    // as "--".
    EXPECT_EQ(testing::entries_of(genes[0]),
              (std::vector<std::pair<std::string, std::string>>{{"a", "AC--"}, {"b", "ACGT"}}));
    EXPECT_EQ(testing::entries_of(genes[1]),
              (std::vector<std::pair<std::string, std::string>>{{"a", "GG"}, {"b", "--"}}));
}

TEST(TabWriter, SpreadsheetOptionAndNoPadding) {
    TempDir dir;
    auto writer = writer_with(FileType::File, FileFormat::Tab, {{"spreadsheet", true}});
    write_genes(*writer,
                {make_gene("A", {{"s1", "--ACGT"}, {"s2", "A-CGTN"}}), make_gene("B", {{"s2", "-G"}})},
                dir / "out.tsv");
    // Only a "-" at the start of a cell is replaced, since a spreadsheet can take such a cell for
    // a formula: --ACGT becomes N-ACGT and -G becomes NG, but A-CGTN keeps its gap. s1 has no B
    // sequence, and its cell stays empty rather than being filled.
    EXPECT_EQ(read_file(dir / "out.tsv"), "seqid\tsequence_A\tsequence_B\ns1\tN-ACGT\t\ns2\tA-CGT?\tNG\n");

    // Multi-level keys stay descriptive columns; the prefix names the sequence columns.
    auto plain = writer_with(FileType::File, FileFormat::Tab, {{"sequence_prefix", "seq_"}});
    write_genes(
        *plain,
        {testing::make_multilevel_gene("cyt b", {"species", "voucher"}, {{{"Rana sp.", "V1"}, "--AC"}})},
        dir / "plain.tsv");
    // Without the spreadsheet option the leading "--" stays. Names are still sanitised: "Rana sp."
    // loses its full stop and "cyt b" gains "_", in the cell and the column title alike.
    EXPECT_EQ(read_file(dir / "plain.tsv"), "species\tvoucher\tseq_cyt_b\nRana_sp\tV1\t--AC\n");
    // Reading takes the same prefix as writing and strips it from the title, so seq_cyt_b gives
    // the gene cyt_b. The original space is not restored.
    auto back = tab::dataframe_from_path(dir / "plain.tsv", "seq_");
    EXPECT_EQ(back.genes(), std::vector<std::string>{"cyt_b"});
}

}  // namespace
}  // namespace loomset
