// The FASTA, PHYLIP and ALI writers: their filter chain, the concatenated matrix, and the
// per-marker folders and archives.

#include <gtest/gtest.h>
#include <zip.h>

#include <ctime>

#include "library/formats/ali.h"
#include "library/formats/fasta.h"
#include "library/formats/phylip.h"
#include "library/writers/gene_writers.h"
#include "writer_test_helpers.h"

namespace loomset {
namespace {

namespace fs = std::filesystem;
using testing::make_gene;
using testing::read_file;
using testing::TempDir;
using testing::Thrown;
using testing::thrown_by;
using testing::write_genes;
using testing::writer_with;

// The formats whose modules read and write a single gene, tried in the multi-level key test in
// each of the containers listed below.
const std::vector<FileFormat> kGeneFormats = {FileFormat::Fasta, FileFormat::Phylip, FileFormat::Ali};
const std::vector<FileType> kContainers = {FileType::File, FileType::Directory, FileType::ZipArchive};

// Sample s1 is missing from B, so a join of the two genes has to decide what stands in for B's
// three characters: s1 brings 2 characters of its own, s2 brings 2 + 3 = 5.
std::vector<GeneSeries> genes_a_b() {
    return {make_gene("A", {{"s1", "AC"}, {"s2", "A-"}}), make_gene("B", {{"s2", "GGG"}})};
}

// Runs the single-file FASTA writer with the given option values on top of its defaults and
// returns the bytes it wrote. Each call has its own TempDir, so several calls in one test never
// see each other's output.
std::string write_concatenated_fasta(std::vector<GeneSeries> genes,
                                     const std::vector<std::pair<std::string, Value>>& values = {}) {
    // The text is read back before the function returns, while the directory object is still
    // alive.
    TempDir dir;
    auto writer = writer_with(FileType::File, FileFormat::Fasta, values);
    write_genes(*writer, std::move(genes), dir / "out.fas");
    return read_file(dir / "out.fas");
}

TEST(ConcatenatedWriter, MissingSamplesGetAPaddingRunOfTheGenesLength) {
    // B is 3 long, so s1 becomes "AC" + "---". The gap in s2's own "A-" is data and stays as it
    // is.
    EXPECT_EQ(write_concatenated_fasta(genes_a_b()), ">s1\nAC---\n>s2\nA-GGG\n");
    EXPECT_EQ(write_concatenated_fasta(genes_a_b(), {{"padding", "N"}}), ">s1\nACNNN\n>s2\nA-GGG\n");
    // Without padding nothing is added: FASTA writes the ragged rows, PHYLIP and ALI refuse.
    EXPECT_EQ(write_concatenated_fasta(genes_a_b(), {{"padding", ""}}), ">s1\nAC\n>s2\nA-GGG\n");
    // PHYLIP and ALI need rows of one length. With the padding switched off s1 keeps 2 characters
    // against 5 for s2, and the message has to name both samples and both lengths.
    for (auto format : {FileFormat::Phylip, FileFormat::Ali}) {
        TempDir dir;
        auto writer = writer_with(FileType::File, format, {{"padding", ""}});
        auto thrown = thrown_by([&] { write_genes(*writer, genes_a_b(), dir / "out"); });
        EXPECT_EQ(thrown, (Thrown{"FormatError", (dir / "out").string() +
                                                     ": concatenated sequences differ in length ('s1' has 2 "
                                                     "characters, 's2' has 5)"}));
        // The refusal must leave neither an output nor a working file in the folder.
        EXPECT_TRUE(testing::folder_names(dir.path()).empty());
    }
}

// A row whose line would read back as a header, a comment or two lines is refused; nothing
// is left at the destination.
TEST(ConcatenatedWriter, RowsThatCannotStandOnTheirLineAreRefused) {
    // One format with genes whose joined row for s1 cannot be written in it.
    struct Case {
        FileFormat format;
        std::vector<GeneSeries> genes;
    };
    // In the first two cases the row of s1 opens with the character that starts a header or a
    // comment line. In the PHYLIP case the line break sits in the piece from B, so later pieces
    // have to be searched as well as the start of the row.
    const std::vector<Case> cases = {
        {FileFormat::Fasta, {make_gene("A", {{"s1", ">C"}, {"s2", "GG"}}), make_gene("B", {{"s1", "T"}})}},
        {FileFormat::Ali, {make_gene("A", {{"s1", "#C"}, {"s2", "GG"}})}},
        {FileFormat::Phylip,
         {make_gene("A", {{"s1", "AC"}, {"s2", "GG"}}), make_gene("B", {{"s1", "A\nC"}})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(description(c.format)));
        TempDir dir;
        // Padding gives the rows equal lengths (in the PHYLIP case 2 + 3 for both samples), so the
        // error cannot come from the length check. With drop_empty off no sample is filtered out
        // before its row is checked.
        auto writer = writer_with(FileType::File, c.format, {{"padding", "-"}, {"drop_empty", false}});
        auto thrown = thrown_by([&] { write_genes(*writer, c.genes, dir / "out"); });
        EXPECT_EQ(thrown.kind, "FormatError");
        // Naming the sample is enough here; the ConcatenatedRefusal tests compare the full wording
        // for ALI and PHYLIP.
        EXPECT_NE(thrown.message.find("sample 's1'"), std::string::npos) << thrown.message;
        EXPECT_TRUE(testing::folder_names(dir.path()).empty());
    }
    // Inside a row the same characters are ordinary residues.
    EXPECT_EQ(write_concatenated_fasta({make_gene("A", {{"s1", "A"}}), make_gene("B", {{"s1", ">#"}})}),
              ">s1\nA>#\n");
}

TEST(ConcatenatedWriter, MissingCharactersTranslatedUnlessUnchanged) {
    // Holds "N", "n" and an existing "?" in one sequence and a gap in the other, so each
    // translation can be told apart in the output.
    auto gene = make_gene("A", {{"s1", "ANnC?"}, {"s2", "AC-GT"}});
    EXPECT_EQ(write_concatenated_fasta({gene}), ">s1\nA??C?\n>s2\nAC-GT\n");
    // An empty translate_missing means "leave unchanged", not "delete the characters": both the
    // "N" and the "n" survive.
    EXPECT_EQ(write_concatenated_fasta({gene}, {{"translate_missing", ""}}), ">s1\nANnC?\n>s2\nAC-GT\n");
    EXPECT_EQ(write_concatenated_fasta({gene}, {{"translate_gap", "*"}, {"case", TextCase::Lower}}),
              ">s1\na??c?\n>s2\nac*gt\n");
}

TEST(ConcatenatedWriter, DropEmptyRemovesSamplesWithNothingButMissingAndGaps) {
    // s2 holds nothing but "?" and "-" in both genes, while s3 is empty in A only and has real
    // data in B.
    std::vector<GeneSeries> genes = {make_gene("A", {{"s1", "AC"}, {"s2", "?-"}, {"s3", "NN"}}),
                                     make_gene("B", {{"s1", "GG"}, {"s2", "--"}, {"s3", "GT"}})};
    // s3's "NN" is itself an empty entry, so s3 is padded there.
    EXPECT_EQ(write_concatenated_fasta(genes), ">s1\nACGG\n>s3\n--GT\n");
    EXPECT_EQ(write_concatenated_fasta(genes, {{"drop_empty", false}}), ">s1\nACGG\n>s2\n?---\n>s3\n??GT\n");
}

// The rows are joined as GeneDataFrame joins them and written exactly as the format module
// writes one gene holding the concatenated rows.
TEST(ConcatenatedWriter, SameBytesAsTheFormatModuleOnTheConcatenatedGene) {
    // The genes are 5, 3 and 6 long, so a joined row has 14 characters. No sample occurs in all
    // three, which puts padding at the start, in the middle and at the end of rows: t4 opens with
    // 5 + 3 = 8 gaps, t2 has 3 in the middle.
    std::vector<GeneSeries> genes = {
        make_gene("A", {{"t2", "ACGTN"}, {"t1", "AC-TA"}, {"t3", "ACGnA"}}),
        make_gene("B", {{"t1", "GG?"}, {"t3", "G-T"}}),
        make_gene("C", {{"t4", "TTTTTT"}, {"t2", "CCCCCC"}}),
    };
    // Joined rows: sorted by name, since the genes list different samples; N and n became "?".
    auto concatenated = make_gene("out", {{"t1", "AC-TAGG?------"},
                                          {"t2", "ACGT?---CCCCCC"},
                                          {"t3", "ACG?AG-T------"},
                                          {"t4", "--------TTTTTT"}});
    // Pairs a writer's format with the module function that writes one gene in it.
    struct Case {
        FileFormat format;
        void (*module)(const GeneSeries&, const PathLike&);
    };
    // (The ALI writer pads and translates gaps with "*", which the ALI module writes for "-".)
    for (const auto& c : std::vector<Case>{{FileFormat::Fasta, fasta::gene_to_path},
                                           {FileFormat::Phylip, phylip::gene_to_path},
                                           {FileFormat::Ali, ali::gene_to_path}}) {
        TempDir dir;
        auto writer = get_writer(FileType::File, c.format);
        write_genes(*writer, genes, dir / "out");
        // The expected bytes come from the module itself, so this test ties the two code paths
        // together; the literal layouts are pinned by the GeneLayout tests.
        c.module(concatenated, dir / "expected");
        EXPECT_EQ(read_file(dir / "out"), read_file(dir / "expected")) << member_name(c.format);
    }
}

TEST(GeneWriters, MultiLevelKeysAreWrittenJoinedByUnderscore) {
    // Two key levels per sample; on writing, ("Rana", "V12") has to become the single name
    // "Rana_V12".
    auto gene = testing::make_multilevel_gene("COI", {"seqid", "voucher"},
                                              {{{"Rana", "V12"}, "ACGT"}, {{"Bufo", "V3"}, "AC-T"}});
    for (auto type : kContainers) {
        for (auto format : kGeneFormats) {
            SCOPED_TRACE(std::string(member_name(type)) + "/" + std::string(member_name(format)));
            TempDir dir;
            auto writer = get_writer(type, format);
            write_genes(*writer, {gene}, dir / "out");
            // Finds the file to read back. A File writer writes to the target itself, whereas the
            // folder and the archive hold one file per marker, called after the marker plus the
            // format's extension.
            PathLike written = dir / "out";
            if (type == FileType::Directory) written = dir / "out" / ("COI" + std::string(extension(format)));
            if (type == FileType::ZipArchive)
                written = ZipPath(dir / "out") / ("COI" + std::string(extension(format)));
            // Each format is read by its own module, so the merged name has to survive a real
            // parse, not just a text comparison.
            GeneSeries back = format == FileFormat::Fasta    ? fasta::gene_from_path(written)
                              : format == FileFormat::Phylip ? phylip::gene_from_path(written)
                                                             : ali::gene_from_path(written);
            // A single gene keeps its sample order, so Rana stays ahead of Bufo. The sequences are
            // not compared here.
            EXPECT_EQ(testing::seqids(back.column()), (std::vector<std::string>{"Rana_V12", "Bufo_V3"}));
        }
    }
}

TEST(PerMarkerWriter, ZipEntriesAtTheRootStoredAndDated1980) {
    TempDir dir;
    auto writer = get_writer(FileType::ZipArchive, FileFormat::Fasta);
    // The space in "cyt b" is cleaned to "_" in the entry name, and s2's "G" is filled to the
    // gene's own length of 3, giving "G--".
    write_genes(*writer, {make_gene("A", {{"s1", "AC"}}), make_gene("cyt b", {{"s1", "GGT"}, {"s2", "G"}})},
                dir / "out.zip");
    // The names carry no folder prefix, although the archive itself is called out.zip.
    EXPECT_EQ(testing::zip_entries(dir / "out.zip"), (std::vector<std::string>{"A.fas", "cyt_b.fas"}));
    EXPECT_EQ(testing::zip_text(dir / "out.zip", "A.fas"), ">s1\nAC\n");
    EXPECT_EQ(testing::zip_text(dir / "out.zip", "cyt_b.fas"), ">s1\nGGT\n>s2\nG--\n");

    // libzip is used directly because the compression method and the timestamp are part of the
    // entry's metadata, not of its text.
    int error = 0;
    zip_t* zip = zip_open((dir / "out.zip").c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(zip, nullptr);
    // The tm fields left at zero mean midnight in January; tm_year counts from 1900, so 80 is
    // 1980, and tm_mday starts at 1. An tm_isdst of -1 lets mktime work out daylight saving
    // itself.
    std::tm start{};
    start.tm_year = 80;
    start.tm_mday = 1;
    start.tm_isdst = -1;
    // ZIP timestamps hold local time without a zone, so the expected value goes through mktime
    // too; a fixed number of seconds would match in one time zone and fail in another.
    const std::time_t dated_1980 = std::mktime(&start);
    for (zip_uint64_t i = 0; i < 2; ++i) {
        zip_stat_t stat;
        ASSERT_EQ(zip_stat_index(zip, i, 0, &stat), 0);
        EXPECT_EQ(stat.comp_method, ZIP_CM_STORE);
        EXPECT_EQ(stat.mtime, dated_1980);
    }
    zip_close(zip);
}

TEST(PerMarkerWriter, FolderKeepsOtherFilesAndReplacesFilesOfTheSameName) {
    TempDir dir;
    // A.phy shares its name with the file gene A will get, while notes.txt belongs to no marker.
    dir.write("out/A.phy", "old\n");
    dir.write("out/notes.txt", "keep me\n");
    auto writer = get_writer(FileType::Directory, FileFormat::Phylip);
    write_genes(*writer, {make_gene("A", {{"s1", "AC"}}), make_gene("B", {{"s1", "G"}})}, dir / "out");
    EXPECT_EQ(testing::folder_names(dir / "out"), (std::vector<std::string>{"A.phy", "B.phy", "notes.txt"}));
    // The old text is replaced, not appended to. The name is padded to 10 characters and followed
    // by a space before the sequence.
    EXPECT_EQ(read_file(dir / "out" / "A.phy"), "1 2\ns1         AC\n");
    EXPECT_EQ(read_file(dir / "out" / "notes.txt"), "keep me\n");
    // A new folder is created when missing, and an empty stream, where a working file may
    // pass one on, leaves an empty folder or archive.
    auto folder = get_writer(FileType::Directory, FileFormat::Ali);
    folder->require_markers = false;
    write_genes(*folder, {}, dir / "empty");
    EXPECT_TRUE(fs::is_directory(dir / "empty"));
    EXPECT_TRUE(testing::folder_names(dir / "empty").empty());
    auto archive = get_writer(FileType::ZipArchive, FileFormat::Ali);
    archive->require_markers = false;
    write_genes(*archive, {}, dir / "empty.zip");
    EXPECT_TRUE(testing::zip_entries(dir / "empty.zip").empty());
}

TEST(PerMarkerWriter, AliFilesWithTheirHeaderAndTranslatedCharacters) {
    TempDir dir;
    auto writer = get_writer(FileType::Directory, FileFormat::Ali);
    // "N" becomes "?", the gap becomes "*", and the short s2 is filled with "*" as well. One "?"
    // among 2 x 4 characters gives the 12.5 percent in the header, so "*" does not count towards
    // it.
    write_genes(*writer, {make_gene("A", {{"s1", "ACN-"}, {"s2", "AC"}})}, dir / "out");
    EXPECT_EQ(read_file(dir / "out" / "A.ali"),
              "#Number of positions: 4\n#Number of OTUs: 2\n#Percent of ?: 12.5\n#\n>s1\nAC?*\n>s2\nAC**\n");
}

// The align and trim steps' working files: names and texts unchanged, keys still merged.
TEST(PerMarkerWriter, WorkingFileWriterKeepsNamesAndSequences) {
    TempDir dir;
    // Each option that would alter names or sequences, or drop samples, is switched off; merging
    // the key levels has no switch here and still happens.
    auto writer = writer_with(FileType::Directory, FileFormat::Fasta,
                              {{"translate_missing", ""},
                               {"translate_gap", ""},
                               {"padding", ""},
                               {"sanitize", false},
                               {"drop_empty", false}});
    // The empty second level of Bufo still brings its separator, giving "Bufo_". Its "--" would be
    // dropped as empty under the defaults.
    auto tagged = testing::make_multilevel_gene("cyt b", {"seqid", "ali_tag"},
                                                {{{"Rana sp.", "x"}, "ANn"}, {{"Bufo", ""}, "--"}});
    write_genes(*writer, {tagged, make_gene("COI", {{"a b", "??"}})}, dir / "work");
    EXPECT_EQ(read_file(dir / "work" / "cyt b.fas"), ">Rana sp._x\nANn\n>Bufo_\n--\n");
    EXPECT_EQ(read_file(dir / "work" / "COI.fas"), ">a b\n??\n");
}

TEST(GeneWriters, SecondGeneOfTheSameNameFails) {
    for (auto type : kContainers) {
        TempDir dir;
        auto writer = get_writer(type, FileFormat::Fasta);
        // The two genes have different samples, so the name alone makes them duplicates. The clash
        // appears only at the second gene, after the first has been handed over, hence the check
        // below that nothing of it remains.
        auto thrown = thrown_by([&] {
            write_genes(*writer, {make_gene("A", {{"s1", "AC"}}), make_gene("A", {{"s2", "AC"}})},
                        dir / "out");
        });
        EXPECT_EQ(thrown, (Thrown{"InvalidGeneSeries", "Duplicate gene: 'A'"}));
        EXPECT_TRUE(testing::folder_names(dir.path()).empty());
    }
}

}  // namespace
}  // namespace loomset
