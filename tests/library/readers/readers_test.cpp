/*
 * Reads files, folders and zip archives through read_from_path and load_from_path, and checks gene
 * names, cleaned sequences, order and errors. Streams are drawn gene by gene, so several tests
 * tell apart what happens on opening from what happens on a later draw. One test asks the registry
 * for readers and loaders directly, and the last reads the example data.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "library/files/autodetect.h"
#include "library/files/zip_path.h"
#include "library/formats/format_error.h"
#include "library/operators/invalid_gene_series.h"
#include "library/readers/readers.h"
#include "support/test_support.h"

namespace loomset {
namespace {

namespace fs = std::filesystem;

// Takes the stream by value and uses it up. A stream that is already partly drawn gives only the
// genes that are left.
std::vector<std::string> drain_names(GeneStream stream) {
    std::vector<std::string> names;
    for (auto& gene : stream)
        names.push_back(gene.name());
    return names;
}

TEST(Readers, SingleFileRemovesSpacesOnlyAndKeepsItsSource) {
    testing::TempDir dir;
    auto path = dir.write("COI.fas", ">s1\nACGT ACGT\n>s2\nAC\tGT\n");
    auto first = read_from_path(path);
    auto second = read_from_path(path);
    // Each call makes a stream with an id of its own, even for the same path; the gene drawn below
    // carries the id of the stream it came from.
    EXPECT_NE(first.id(), second.id());
    ASSERT_TRUE(first.source());
    EXPECT_EQ(first.source()->type, FileType::File);
    EXPECT_EQ(first.source()->format, FileFormat::Fasta);
    EXPECT_EQ(std::get<fs::path>(first.source()->path), path);
    auto gene = first.next();
    ASSERT_TRUE(gene);
    EXPECT_EQ(gene->name(), "COI");
    // Only the space character is deleted: "ACGT ACGT" becomes "ACGTACGT", while the tab in the
    // second sample stays.
    EXPECT_EQ(gene->column().text(0), "ACGTACGT");
    EXPECT_EQ(gene->column().text(1), "AC\tGT");
    EXPECT_EQ(gene->stream->id, first.id());
    EXPECT_FALSE(first.next());
}

TEST(Readers, FolderGenesAreParsedWhenDrawnAndDuplicatesFailThen) {
    testing::TempDir dir;
    // The two files differ only in extension, so both give a gene named COI.
    dir.write("markers/COI.fas", ">s1\nAC\n");
    dir.write("markers/COI.fasta", ">s2\nGG\n");
    auto stream = read_from_path(dir / "markers");
    EXPECT_EQ(stream.source()->type, FileType::Directory);
    // Either file may be listed first, and the first gene is accepted in both cases. The clash can
    // only be seen at the second draw.
    ASSERT_TRUE(stream.next());
    try {
        stream.next();
        FAIL() << "the second gene named COI was accepted";
    } catch (const InvalidGeneSeries& e) {
        std::string message = e.what();
        EXPECT_NE(message.find((dir / "markers").string()), std::string::npos) << message;
        EXPECT_NE(message.find("COI"), std::string::npos) << message;
    }
}

TEST(Readers, BrokenFileDeepInAFolderOrArchiveFailsByName) {
    testing::TempDir dir;
    for (int i = 0; i < 40; ++i) {
        // Starting at 100 gives every name three digits, so name order equals number order and the
        // broken file, m139.fas, sorts last.
        std::string name = "m" + std::to_string(100 + i) + ".fas";
        // Only the last file is broken: it holds the sample s1 twice.
        dir.write("src/" + name, i == 39 ? std::string(">s1\nAC\n>s1\nGG\n") : ">s1\nAC\n>s2\nGT\n");
    }
    // Copies just the files directly inside src, which is all it holds.
    fs::copy(dir / "src", dir / "folder");
    std::string command =
        "cd '" + (dir / "src").string() + "' && zip -q '" + (dir / "data.zip").string() + "' *.fas";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const auto& input : {dir / "folder", dir / "data.zip"}) {
        auto stream = read_from_path(input);
        int delivered = 0;
        try {
            for (auto& gene : stream) {
                (void)gene;
                ++delivered;
            }
            FAIL() << "no error for " << input;
        } catch (const FormatError& e) {
            // Every gene before the broken one was delivered (the folder lists in its own order).
            if (input.extension() == ".zip") {
                // The shell expands *.fas in name order, so in the zip the 39 good files come
                // before the broken one. In the folder its place is not fixed, hence the looser
                // check below.
                EXPECT_EQ(delivered, 39);
            }
            EXPECT_LT(delivered, 40) << input;
            EXPECT_NE(std::string(e.what()).find("m139.fas"), std::string::npos) << e.what();
        }
    }
}

// Files are parsed ahead on another thread: the genes must still come in the folder's
// listing order, each with its spaces deleted.
TEST(Readers, FolderOfManyFilesInListingOrderWithoutSpaces) {
    testing::TempDir dir;
    for (int i = 0; i < 12; ++i)
        dir.write("markers/m" + std::to_string(i) + ".fas", ">s1\nAC " + std::to_string(i) + " GT\n");
    // Listed separately from the reader; as the folder does not change in between, both listings
    // should have the same order.
    std::vector<std::string> listed;
    for (const auto& entry : fs::directory_iterator(dir / "markers"))
        listed.push_back(entry.path().stem().string());
    std::vector<std::string> names;
    for (auto& gene : read_from_path(dir / "markers")) {
        names.push_back(gene.name());
        // The number in the sequence ties each gene to its file: m7 holds "AC 7 GT", which becomes
        // "AC7GT", and substr(1) turns "m7" into "7".
        EXPECT_EQ(gene.column().text(0), "AC" + gene.name().substr(1) + "GT");
    }
    EXPECT_EQ(names, listed);
}

TEST(Readers, ZipArchiveByContent) {
    testing::TempDir dir;
    // The header declares four characters, and "AC GT" has four once its space is deleted.
    dir.write("src/16S.phy", "2 4\na AC GT\nb ACGG\n");
    dir.write("src/COI.phy", "1 2\na AC\n");
    // The extension says nothing about the type, so the zip has to be recognised by its content.
    // Naming the two files in the command fixes their order in the archive.
    std::string command = "cd '" + (dir / "src").string() + "' && zip -q '" + (dir / "markers.dat").string() +
                          "' 16S.phy COI.phy";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto stream = read_from_path(dir / "markers.dat");
    EXPECT_EQ(stream.source()->format, FileFormat::Phylip);
    auto gene = stream.next();
    EXPECT_EQ(gene->name(), "16S");
    EXPECT_EQ(gene->column().text(0), "ACGT");
    // 16S was drawn above, so only COI is left in the stream.
    EXPECT_EQ(drain_names(std::move(stream)), std::vector<std::string>{"COI"});
}

TEST(Readers, RegistryAndErrors) {
    for (FileType type : {FileType::File, FileType::Directory, FileType::ZipArchive}) {
        for (FileFormat format : {FileFormat::Fasta, FileFormat::Phylip, FileFormat::Ali}) {
            auto reader = get_reader(type, format);
            EXPECT_EQ(reader->type(), type);
            EXPECT_EQ(reader->format(), format);
        }
    }
    // The column prefix is a setting of the tab reader with a default value, read here without
    // opening a file.
    EXPECT_EQ(get_reader(FileType::File, FileFormat::Tab)->get("sequence_prefix").as_text(), "sequence_");
    EXPECT_EQ(get_reader(FileType::File, FileFormat::Nexus)->format(), FileFormat::Nexus);
    // Containers read each member by its own content, whatever format the first one gave them.
    EXPECT_EQ(get_reader(FileType::Directory, FileFormat::Nexus)->type(), FileType::Directory);
    EXPECT_EQ(get_reader(FileType::TarArchive, FileFormat::Tab)->type(), FileType::TarArchive);
    try {
        // A container reader is not found for every format: IQTree has none for tar archives, and
        // the message uses the display names of both type and format.
        get_reader(FileType::TarArchive, FileFormat::IQTree);
        FAIL();
    } catch (const ReaderNotFound& e) {
        EXPECT_STREQ(e.what(), "No iterator for Tar Archive and IQTree");
    }
    try {
        // Readers and loaders are looked up separately: this same pair has a reader, as the loop
        // above shows, but no loader.
        get_loader(FileType::ZipArchive, FileFormat::Fasta);
        FAIL();
    } catch (const LoaderNotFound& e) {
        EXPECT_STREQ(e.what(), "No loader for Zip Archive and Fasta");
    }
    testing::TempDir dir;
    // A missing path fails on opening, before anything is drawn.
    EXPECT_THROW(read_from_path(dir / "missing"), FileNotFound);
}

TEST(Readers, LoadFromPath) {
    testing::TempDir dir;
    auto fasta = dir.write("COI.fas", ">s1\nAC GT\n");
    // Loading gives a whole frame at once instead of a stream, with the spaces deleted just the
    // same.
    auto frame = load_from_path(fasta);
    EXPECT_EQ(frame.genes(), std::vector<std::string>{"COI"});
    EXPECT_EQ(frame.gene("COI").column().text(0), "ACGT");

    auto tab = dir.write("table.tsv", "species\tsequence_COI\nRana temporaria\tAC GT\n");
    auto table = load_from_path(tab);
    // The column "sequence_COI" becomes the gene COI, and the remaining column, species, becomes
    // the index level.
    EXPECT_EQ(table.genes(), std::vector<std::string>{"COI"});
    EXPECT_EQ(table.levels(), std::vector<std::string>{"species"});
}

TEST(Readers, ExampleDataset) {
    // Goes up two folders from the test data folder. The macro must not end in a slash, or the
    // first parent_path() would only remove that slash.
    auto examples = fs::path(LOOMSET_TEST_DATA_DIR).parent_path().parent_path() / "examples";
    EXPECT_EQ(drain_names(read_from_path(examples / "COI.fas")), std::vector<std::string>{"COI"});
    EXPECT_EQ(drain_names(read_from_path(examples / "16S.phy")), std::vector<std::string>{"16S"});
    EXPECT_EQ(drain_names(read_from_path(examples / "nuclear.zip")),
              (std::vector<std::string>{"rag1", "tyr"}));
}

}  // namespace
}  // namespace loomset
