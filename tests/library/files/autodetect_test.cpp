/*
 * Tests how a path's container type and sequence format are worked out from its content. The
 * detection tests write small inputs into a temporary folder, call autodetect() and compare the
 * pair of type and format, or the error's class and text. They go from single files to folders and
 * zip archives, then to failures, and last come the tables of names, extensions and test order.
 * The archive tests need a zip command on the path.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "library/files/autodetect.h"
#include "library/files/zip_path.h"
#include "support/test_support.h"

namespace loomset {
namespace {

namespace fs = std::filesystem;

struct SingleFileCase {
    const char* what;
    std::string content;
    std::optional<FileFormat> format;  // nullopt: UnknownFileFormat
};

TEST(Autodetect, SingleFiles) {
    // Neighbouring rows differ by little and mark the edge of a format. A PHYLIP first line is two
    // numbers and nothing else, so 12 658 passes and 12 658 extra does not. A trailing tab after a
    // single field counts as a tab header only when a line end follows it. The binary row gives
    // its length because its first byte is zero and would otherwise end the string.
    const std::vector<SingleFileCase> cases = {
        {"nexus", "#NEXUS\nbegin data;\n", FileFormat::Nexus},
        {"nexus in lower case", "#nexus\nbegin data;\n", FileFormat::Nexus},
        {"nexus in mixed case", "#Nexus\nbegin data;\n", FileFormat::Nexus},
        {"nexus misspelt", "#nexsu\nbegin data;\n", std::nullopt},
        {"nexus after a blank line", "\n#NEXUS\n", std::nullopt},
        {"nexus after a byte-order mark", "\xEF\xBB\xBF#NEXUS\n", std::nullopt},
        {"fasta", ">s1\nACGT\n", FileFormat::Fasta},
        {"fasta with CR line ends", ">s1\rACGT\r", FileFormat::Fasta},
        {"fasta after blank lines", "\n  \r\n>s1\nACGT\nACGT\n", FileFormat::Fasta},
        {"phylip with spaces", "  12   658  \nsp ACGT\n", FileFormat::Phylip},
        {"phylip with CRLF", "2 4\r\na ACGT\r\n", FileFormat::Phylip},
        {"phylip with a third word", "12 658 extra\n", std::nullopt},
        {"phylip with one number", "12\n", std::nullopt},
        {"phylip with a PAML flag", " 5 222 I\n", std::nullopt},
        {"tab", "species\tsequence_COI\nRana\tACGT\n", FileFormat::Tab},
        {"tab without line end", "species\tsequence_COI", FileFormat::Tab},
        {"tab with an empty field", "species\t\tsequence_COI\n", std::nullopt},
        {"tab with a leading tab", "\tspecies\n", std::nullopt},
        {"tab with a trailing tab and line end", "species\t\n", FileFormat::Tab},
        {"tab with a trailing tab at end of file", "species\t", std::nullopt},
        {"single field", "species\n", std::nullopt},
        {"ali", "#comment\n#more\n#last\n\n>s1\nACGT\n", FileFormat::Ali},
        {"ali with a tag", "# Percent of ?: 0\n>s1@t1\nAC\n", FileFormat::Ali},
        {"ali ending in comments", "#a\n#b\n", std::nullopt},
        {"empty", "", std::nullopt},
        {"blank lines only", "\n\n  \n", std::nullopt},
        {"plain text", "notes about the samples\n", std::nullopt},
        {"binary", std::string("\x00\x01\xff\xfe", 4), std::nullopt},
    };
    testing::TempDir dir;
    int n = 0;
    for (const auto& c : cases) {
        // The counter keeps the names apart, and the shared .txt ending gives detection nothing to
        // go on but the content.
        auto path = dir.write("file" + std::to_string(n++) + ".txt", c.content);
        EXPECT_EQ(autodetect_type(path), FileType::File) << c.what;
        if (c.format) {
            EXPECT_EQ(autodetect(path), std::make_pair(FileType::File, *c.format)) << c.what;
        } else {
            EXPECT_THROW(autodetect(path), UnknownFileFormat) << c.what;
        }
    }
}

TEST(Autodetect, FastaAfterABlankLineIsNotTakenAsAli) {
    // ALI reading keeps one line per sequence, so this file must be read as FASTA.
    testing::TempDir dir;
    // The blank first line and the sequence split over two lines are what matter: read as ALI,
    // ACGT and ACGT would not join into the eight letters of s1.
    auto path = dir.write("wrapped.fas", "\n>s1\nACGT\nACGT\n");
    EXPECT_TRUE(isFastaFile(PathLike(path)));
    EXPECT_EQ(autodetect(path).second, FileFormat::Fasta);
}

TEST(Autodetect, AFolderTakesTheFormatOfItsFirstMemberThatHoldsSequenceData) {
    testing::TempDir dir;
    fs::create_directory(dir / "empty");
    // A folder with no members has nothing to test and falls back to FASTA instead of throwing.
    EXPECT_EQ(autodetect(dir / "empty"), std::make_pair(FileType::Directory, FileFormat::Fasta));

    dir.write("fasta/a.fas", ">s1\nAC\n");
    dir.write("fasta/b.fas", ">s2\nGT\n");
    dir.write("fasta/notes.txt", "some notes\n");
    dir.write("fasta/.DS_Store", ">looks like FASTA but is hidden\n");
    EXPECT_EQ(autodetect(dir / "fasta"), std::make_pair(FileType::Directory, FileFormat::Fasta));

    dir.write("phylip/a.phy", "1 2\ns1 AC\n");
    dir.write("phylip/b.txt", "1 2\ns1 GT\n");
    EXPECT_EQ(autodetect(dir / "phylip"), std::make_pair(FileType::Directory, FileFormat::Phylip));

    dir.write("ali/a.ali", "#x\n>s1\nAC\n");
    EXPECT_EQ(autodetect(dir / "ali"), std::make_pair(FileType::Directory, FileFormat::Ali));

    // Members in subfolders count, the folders' own files first.
    dir.write("nested/sub/b.fas", ">s1\nAC\n");
    // README is looked at before sub/b.fas and fits no format, so the search must go on past it
    // rather than stop with an error.
    dir.write("nested/README", "about the loci\n");
    EXPECT_EQ(autodetect(dir / "nested"), std::make_pair(FileType::Directory, FileFormat::Fasta));

    dir.write("nexus/a.nex", "#NEXUS\n");
    EXPECT_EQ(autodetect(dir / "nexus"), std::make_pair(FileType::Directory, FileFormat::Nexus));

    dir.write("notes/a.txt", "nothing\n");
    // The only sequence data lies in a hidden folder and does not count. Unlike the empty folder,
    // this one has a visible member that fits nothing, so the result is an error and not the FASTA
    // fallback.
    dir.write("notes/.hidden/b.fas", ">s1\nAC\n");
    EXPECT_THROW(autodetect(dir / "notes"), UnknownFileFormat);
}

TEST(Autodetect, TestsDecideOnTheFirstBytesAndReadOnWhenTheyCannot) {
    // A first line longer than any head read at once, and blank lines before a FASTA header.
    testing::TempDir dir;
    auto tab = dir.write("wide.tsv", "species\t" + std::string(100000, 'x') + "\ts\tACGT\n");
    EXPECT_EQ(autodetect(tab).second, FileFormat::Tab);
    auto late = dir.write("late.fas", std::string(100000, '\n') + ">s1\nAC\n");
    EXPECT_EQ(autodetect(late).second, FileFormat::Fasta);
    // The second count has 100000 digits, far beyond any integer type, so it can only be
    // recognised as digits and not by its value.
    auto phylip = dir.write("long.phy", "2 " + std::string(100000, '1') + "\n");
    EXPECT_EQ(autodetect(phylip).second, FileFormat::Phylip);
    for (const auto& [format, test] : head_tests()) {
        // Each test waits for more where a cut line could still go either way.
        std::string bytes = format == FileFormat::Nexus ? "#NEX" : "2";
        // #NEX may still become #NEXUS, and a lone 2 may be the start of a longer number or field.
        // The false marks the head as not the whole file, and nullopt means undecided, which is
        // different from a no.
        EXPECT_EQ(test(Head{bytes, false}), std::nullopt) << member_name(format);
    }
}

TEST(Autodetect, ZipArchivesAreKnownByStructureNotName) {
    testing::TempDir dir;
    dir.write("src/a.fas", ">s1\nAC\n");
    dir.write("src/b.fas", ">s2\nGT\n");
    auto zip = dir / "data.txt";
    std::string command = "cd '" + (dir / "src").string() + "' && zip -q '" + zip.string() + "' a.fas b.fas";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(autodetect(zip), std::make_pair(FileType::ZipArchive, FileFormat::Fasta));

    // A FASTA file named like an archive is still a FASTA file.
    auto fake = dir.write("fake.zip", ">s1\nAC\n");
    EXPECT_EQ(autodetect(fake), std::make_pair(FileType::File, FileFormat::Fasta));

    // An archive holding its files in a subfolder, as zipping a folder makes it.
    dir.write("src2/sub/a.phy", "1 2\ns1 AC\n");
    auto nested = dir / "nested.zip";
    command = "cd '" + (dir / "src2").string() + "' && zip -q -r '" + nested.string() + "' .";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(autodetect(nested), std::make_pair(FileType::ZipArchive, FileFormat::Phylip));

    auto empty = dir / "empty.zip";
    // Closing without adding a member leaves a valid archive with no entries, which gets the same
    // FASTA fallback as an empty folder.
    ZipArchive::open(empty, ZipArchive::Mode::Write)->close();
    EXPECT_EQ(autodetect(empty), std::make_pair(FileType::ZipArchive, FileFormat::Fasta));
}

TEST(Autodetect, BrokenArchiveIsAnErrorNamingIt) {
    testing::TempDir dir;
    dir.write("src/a.fas", ">s1\n" + std::string(3000, 'A') + "\n");
    auto zip = dir / "broken.zip";
    std::string command = "cd '" + (dir / "src").string() + "' && zip -q '" + zip.string() + "' a.fas";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string bytes = testing::read_file(zip);
    // This is the signature of a central directory header. The directory follows the member data,
    // so searching from the end finds it and not a chance match in the compressed bytes.
    auto cd = bytes.rfind(std::string("PK\x01\x02", 4));
    ASSERT_NE(cd, std::string::npos);
    // Four bytes replace four, so the offsets and the end record stay true: the file still passes
    // as an archive by type, and the damage shows only when its format is asked for.
    bytes.replace(cd, 4, "XXXX");
    testing::write_file(zip, bytes);
    EXPECT_EQ(autodetect_type(zip), FileType::ZipArchive);
    try {
        autodetect(zip);
        FAIL() << "no error";
    } catch (const OSError& e) {
        EXPECT_NE(std::string(e.what()).find(zip.string()), std::string::npos) << e.what();
    }
}

TEST(Autodetect, ErrorsCarryThePathAndTheirMessage) {
    testing::TempDir dir;
    auto missing = dir / "missing.fas";
    try {
        autodetect(missing);
        FAIL();
    } catch (const FileNotFound& e) {
        EXPECT_EQ(std::string(e.what()), "File not found: " + missing.string());
        EXPECT_EQ(e.path(), missing);
        EXPECT_STREQ(e.kind(), "FileNotFound");
    }

    // A named pipe exists but is neither a regular file nor a folder. It has to be turned away
    // before it is opened, since opening one for reading blocks until a writer comes.
    auto fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    try {
        autodetect(fifo);
        FAIL();
    } catch (const UnknownFileType& e) {
        EXPECT_EQ(std::string(e.what()), "Unknown FileType for " + fifo.string());
        EXPECT_STREQ(e.kind(), "UnknownFileType");
    }

    // An empty file has a known type but no content to match, so it fails at the format, with no
    // FASTA fallback as for an empty folder.
    auto empty = dir.write("empty.fas", "");
    try {
        autodetect(empty);
        FAIL();
    } catch (const UnknownFileFormat& e) {
        EXPECT_EQ(std::string(e.what()), "Unknown FileFormat for " + empty.string());
        EXPECT_STREQ(e.kind(), "UnknownFileFormat");
    }
}

TEST(Autodetect, UnreadableFileGivesTheSystemsError) {
    // Permission bits do not stop root, so the open would succeed and no error would come.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    testing::TempDir dir;
    auto path = dir.write("locked.fas", ">s1\nAC\n");
    fs::permissions(path, fs::perms::none);
    try {
        autodetect(path);
        FAIL();
    } catch (const OSError& e) {
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos);
    }
}

TEST(FileTypes, TextsAndExtensions) {
    EXPECT_EQ(get_extension(FileType::Directory, FileFormat::Fasta), "");
    EXPECT_EQ(get_extension(FileType::ZipArchive, FileFormat::Phylip), ".zip");
    EXPECT_EQ(get_extension(FileType::File, FileFormat::IQTree), ".nex");
    EXPECT_EQ(description(FileType::File), "Single File");
    EXPECT_EQ(description(FileFormat::Nexus), "Interleaved NEXUS");
    EXPECT_EQ(description(FileFormat::PartitionFinderOutput), "Partitionfinder archive");
    EXPECT_TRUE(timestamp(FileFormat::MultiAliInput));
    EXPECT_FALSE(timestamp(FileFormat::CodonTab));
    // The row at index i must describe the enumerator of value i, so a new format needs its row at
    // the matching place.
    for (std::size_t i = 0; i < kFileFormats.size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(kFileFormats[i].format), i) << kFileFormats[i].name;
}

TEST(FileTypes, RegistryOrder) {
    std::vector<FileFormat> single;
    for (const auto& [format, test] : format_tests(FileType::File))
        single.push_back(format);
    // Comparing vectors checks the order as well as the members, so moving a test in the registry
    // fails here.
    EXPECT_EQ(single, (std::vector<FileFormat>{FileFormat::Nexus, FileFormat::Fasta, FileFormat::Phylip,
                                               FileFormat::Tab, FileFormat::Ali}));
    // Containers are judged member by member with the same tests.
    std::vector<FileFormat> zip;
    for (const auto& [format, test] : format_tests(FileType::ZipArchive))
        zip.push_back(format);
    EXPECT_EQ(zip, single);
}

}  // namespace
}  // namespace loomset
