/*
 * Builds real folders, zips and tars in a temporary folder with shell tools, then reads them back
 * and compares what comes out. The table of container cases feeds one loop, which detects the
 * type, fetches a reader, draws the genes and then checks the reader's report and the warning
 * text. The remaining tests make their own containers to cover broken members, the bound on
 * expanded size, and detection. The commands need a shell with zip, tar, gzip, bzip2 and xz
 * support.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "library/files/autodetect.h"
#include "library/files/tar_archive.h"
#include "library/formats/format_error.h"
#include "library/readers/readers.h"
#include "library/util/output.h"
#include "support/test_support.h"

namespace loomset {
namespace {

namespace fs = std::filesystem;

// Collects written text in memory. The test keeps its own shared pointer to the sink, so it can
// read the text after the reader has written its warning.
class CapturedOutput : public OutputSink {
public:
    void write(std::string_view text) override { text_ += text; }
    std::string text_;
};

// ASSERT_EQ returns from this helper only: a failed command marks the test as failed, but the
// caller goes on to its next statement.
void run(const std::string& command) {
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Single quotes keep spaces and shell characters in the path literal. The path itself must hold no
// single quote, which would end the quoting early.
std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Changes the time of an entry in its local header only: libzip's strictest check then finds
// the archive inconsistent, as with some archives made on a Mac, while unzip reads it.
void make_local_header_disagree(const fs::path& zip, const std::string& entry) {
    std::string bytes = testing::read_file(zip);
    const std::string magic("PK\x03\x04", 4);
    // Visits each local file header by its signature. The central directory uses another
    // signature, so its copy of the time stays as it was and the two disagree.
    for (auto at = bytes.find(magic); at != std::string::npos; at = bytes.find(magic, at + 4)) {
        // The name length is a little-endian pair at offsets 26 and 27: for "loci/COI.fas" the
        // bytes are 12 and 0, giving 12 | 0 << 8 = 12. The casts to unsigned char stop a byte
        // above 127 from turning negative before it is widened.
        std::size_t length = static_cast<unsigned char>(bytes[at + 26]) |
                             static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 27])) << 8;
        // The name starts at offset 30 and the modification time at offset 10. Flipping one bit
        // leaves the file length alone, so the offsets held in the central directory still point
        // to the right places.
        if (bytes.compare(at + 30, length, entry) == 0) bytes[at + 10] ^= 1;
    }
    testing::write_file(zip, bytes);
}

// Neither this text nor the PHYLIP one names its marker: "COI" and "16S" in the cases below come
// from the file names.
const char* kCoi = ">s1\nACGT\n>s2\nACGA\n";
const char* kPhylip16S = "2 3\ns1 GGC\ns2 GGA\n";
const char* kTree = "((s1:0.1,s2:0.2):0.05,s3:0.3);\n";
const char* kTreeNexus = "#NEXUS\nbegin trees;\n  tree t1 = ((s1,s2),s3);\nend;\n";

// One row of the table: how to build a container, and what detection and reading must give for it.
struct ContainerCase {
    const char* what;
    // Makes the container in the folder and returns its path.
    std::function<fs::path(const testing::TempDir&)> make;
    FileType type;
    std::vector<std::string> markers;  // in reading order, or any order for a flat folder
    std::vector<std::string> skipped;  // in the order the warning lists them
    // Compared after sorting both sides, so the order written here does not matter.
    std::vector<FileFormat> formats;   // empty: not checked
    // When set, both the markers and the skipped names are sorted before they are compared.
    bool any_order = false;            // a flat folder lists its files in no set order
};

std::vector<ContainerCase> container_cases() {
    // The cases capture this lambda by value, because their functions run after container_cases()
    // has returned and its locals are gone.
    auto loci = [](const testing::TempDir& dir) {
        dir.write("loci/COI.fas", kCoi);
        dir.write("loci/16S.phy", kPhylip16S);
    };
    return {
        {"a zip of a folder",
         [loci](const testing::TempDir& dir) {
             loci(dir);
             // Changing folder first makes the stored names relative, such as "loci/COI.fas"; the
             // skipped names expected from archives depend on that.
             run("cd " + quoted(dir.path()) + " && zip -qr loci.zip loci");
             return dir / "loci.zip";
         },
         FileType::ZipArchive,
         {"COI", "16S"},
         {},
         {}},
        {"a Mac zip with __MACOSX, .DS_Store and a local header that disagrees",
         [loci](const testing::TempDir& dir) {
             loci(dir);
             // The explicit length is needed because the bytes start with a zero: built from the
             // bare literal, the string would be empty.
             dir.write("loci/.DS_Store", std::string("\0\0\0\1Bud1", 8));
             // The whole __MACOSX folder is expected as one skipped entry, "__MACOSX/", and this
             // file is not listed by itself.
             dir.write("__MACOSX/loci/._COI.fas", std::string("\0\5\26\7\0\2\0\0", 8));
             run("cd " + quoted(dir.path()) + " && zip -qr mac.zip loci __MACOSX");
             // Must run after zip has written the archive, and takes the entry name as stored
             // there, not a path on disk.
             make_local_header_disagree(dir / "mac.zip", "loci/COI.fas");
             return dir / "mac.zip";
         },
         FileType::ZipArchive,
         {"COI", "16S"},
         {"__MACOSX/", "loci/.DS_Store"},
         {}},
        {"a flat folder with a README, trees, .DS_Store, a log and an empty file",
         [loci](const testing::TempDir& dir) {
             loci(dir);
             dir.write("loci/README.md", "# Loci\n\nAligned with MAFFT.\n");
             dir.write("loci/COI.tre", kTree);
             // Starts like any NEXUS file but holds only trees, so it is expected among the
             // skipped files, not as a marker.
             dir.write("loci/16S.con.tre", kTreeNexus);
             dir.write("loci/.DS_Store", std::string("\0\0\0\1Bud1", 8));
             // The text contains a tab, as a table does, yet the file is expected to be skipped.
             dir.write("loci/run.log", "iteration\tlikelihood is not sequence data\n");
             // An empty file counts as skipped, despite its sequence extension: it gives neither a
             // gene nor an error.
             dir.write("loci/empty.fas", "");
             return dir / "loci";
         },
         FileType::Directory,
         {"COI", "16S"},
         {".DS_Store", "16S.con.tre", "COI.tre", "README.md", "empty.fas", "run.log"},
         {},
         true},
        {"a tar.gz of a folder",
         [loci](const testing::TempDir& dir) {
             loci(dir);
             // In an archive the skipped name keeps its folder, "loci/notes.txt", whereas the flat
             // folder case above lists names relative to the folder being read.
             dir.write("loci/notes.txt", "collected in 2019\n");
             run("cd " + quoted(dir.path()) + " && tar czf loci.tar.gz loci");
             return dir / "loci.tar.gz";
         },
         FileType::TarArchive,
         {"COI", "16S"},
         {"loci/notes.txt"},
         {}},
        {"a tar.bz2",
         [loci](const testing::TempDir& dir) {
             loci(dir);
             run("cd " + quoted(dir.path()) + " && tar cjf loci.tar.bz2 loci");
             return dir / "loci.tar.bz2";
         },
         FileType::TarArchive,
         {"COI", "16S"},
         {},
         {}},
        {"a tar.xz",
         [loci](const testing::TempDir& dir) {
             loci(dir);
             run("cd " + quoted(dir.path()) + " && tar cJf loci.tar.xz loci");
             return dir / "loci.tar.xz";
         },
         FileType::TarArchive,
         {"COI", "16S"},
         {},
         {}},
        // An archive inside a container is not opened: it is skipped like any other file.
        {"a zip holding a tar.gz beside its loci",
         [loci](const testing::TempDir& dir) {
             loci(dir);
             // The inner archive must be written before zip runs, so that it lands in the zip. It
             // holds a second COI.fas; since it is not opened, COI is expected once.
             run("cd " + quoted(dir.path()) +
                 " && tar czf loci/old.tar.gz loci/COI.fas && zip -qr loci.zip loci");
             return dir / "loci.zip";
         },
         FileType::ZipArchive,
         {"COI", "16S"},
         {"loci/old.tar.gz"},
         {},
         true},
        {"a plain tar with ./ names",
         [loci](const testing::TempDir& dir) {
             loci(dir);
             // Archiving "." stores names such as "./COI.fas", and the markers must still come out
             // as plain "COI" and "16S". The tar is written one level up so that it does not
             // include itself.
             run("cd " + quoted(dir / "loci") + " && tar cf ../loci.tar .");
             return dir / "loci.tar";
         },
         FileType::TarArchive,
         {"COI", "16S"},
         {},
         {}},
        {"nested folders, read in name order after the files of each level",
         [](const testing::TempDir& dir) {
             // Expected order: top.fas from the first level, then exons before introns by name.
             // Inside exons, a.phy comes before the deeper folder with c.fas, and b.fas from
             // introns comes last: top, a, c, b.
             dir.write("set/top.fas", kCoi);
             dir.write("set/introns/b.fas", kCoi);
             dir.write("set/exons/a.phy", kPhylip16S);
             dir.write("set/exons/deeper/c.fas", kCoi);
             // Reported as the single entry ".git/", without the file inside it.
             dir.write("set/.git/config", "[core]\n");
             return dir / "set";
         },
         FileType::Directory,
         {"top", "a", "c", "b"},
         {".git/"},
         {FileFormat::Fasta, FileFormat::Phylip}},
        {"a NEXUS and a tab file beside FASTA",
         [](const testing::TempDir& dir) {
             // Three formats in one folder. The FASTA marker is named after its file, the NEXUS
             // one after its charset, and the tab one after its column: "sequence_tabgene" gives
             // "tabgene".
             dir.write("mixed/a.fas", kCoi);
             dir.write("mixed/b.nex",
                       "#NEXUS\nbegin data;\ndimensions ntax=2 nchar=2;\nformat datatype=dna missing=? "
                       "gap=-;\nmatrix\ns1 AC\ns2 AG\n;\nend;\nbegin sets;\ncharset nexgene = 1-2;\nend;\n");
             dir.write("mixed/c.tsv", "species\tsequence_tabgene\ns1\tTT\ns2\tTA\n");
             return dir / "mixed";
         },
         FileType::Directory,
         {"a", "nexgene", "tabgene"},
         {},
         {FileFormat::Nexus, FileFormat::Tab, FileFormat::Fasta},
         true},
    };
}

TEST(Containers, AreReadAsUsersMakeThem) {
    for (const auto& c : container_cases()) {
        testing::TempDir dir;
        fs::path path = c.make(dir);
        auto [type, format] = autodetect(path);
        EXPECT_EQ(type, c.type) << c.what;
        auto sink = std::make_shared<CapturedOutput>();
        auto guard = redirect(sink);
        auto reader = get_reader(type, format);
        std::vector<std::string> markers;
        // The genes have to be drawn to the end before the report is read below, so that it covers
        // the whole container.
        for (auto& gene : (*reader)(path))
            markers.push_back(gene.name());
        auto skipped = reader->report()->skipped;
        auto expected_markers = c.markers;
        auto expected_skipped = c.skipped;
        auto formats = reader->report()->formats;
        auto expected_formats = c.formats;
        // The report holds each format once: the nested case has three FASTA files and one PHYLIP
        // file but expects two formats.
        std::ranges::sort(formats);
        std::ranges::sort(expected_formats);
        if (c.any_order) {
            // These are copies, so sorting them changes neither the case nor the reader's report.
            for (auto* list : {&markers, &expected_markers, &skipped, &expected_skipped})
                std::ranges::sort(*list);
        }
        EXPECT_EQ(markers, expected_markers) << c.what;
        EXPECT_EQ(skipped, expected_skipped) << c.what;
        if (!c.formats.empty()) {
            EXPECT_EQ(formats, expected_formats) << c.what;
        }
        // With nothing skipped, the reader must write nothing at all.
        if (c.skipped.empty()) {
            EXPECT_EQ(sink->text_, "") << c.what;
        } else {
            // One warning that names the container and every entry left out.
            EXPECT_EQ(std::count(sink->text_.begin(), sink->text_.end(), '\n'), 1) << sink->text_;
            EXPECT_NE(sink->text_.find(path.filename().string()), std::string::npos) << sink->text_;
            for (const auto& name : c.skipped)
                EXPECT_NE(sink->text_.find(name), std::string::npos) << c.what << ": " << sink->text_;
        }
    }
}

TEST(Containers, AFileThatLooksLikeSequenceDataButIsBrokenStopsTheReadByName) {
    testing::TempDir dir;
    dir.write("loci/COI.fas", kCoi);
    dir.write("loci/README", "not data\n");
    // Declares three samples and holds two.
    dir.write("loci/sub/16S.phy", "3 3\ns1 GGC\ns2 GGA\n");
    // Both archives are made from the same tree as the folder, so the three containers must fail
    // in the same way. The README is no sequence data and must not be what stops the read.
    run("cd " + quoted(dir.path()) + " && tar czf loci.tgz loci && zip -qr loci.zip loci");
    for (const auto& container : {dir / "loci", dir / "loci.tgz", dir / "loci.zip"}) {
        try {
            // Genes are parsed as they are drawn, so the loop has to run for the broken member to
            // be reached.
            for (auto& gene : read_from_path(container))
                (void)gene;
            FAIL() << "no error for " << container;
        } catch (const Error& e) {
            std::string message = e.what();
            // The message has to name both the container and the file inside it, or a user could
            // not find the broken one.
            EXPECT_NE(message.find(container.string()), std::string::npos) << message;
            EXPECT_NE(message.find("16S.phy"), std::string::npos) << message;
        }
    }
}

TEST(Containers, ATarArchiveThatExpandsPastTheBoundIsRefusedByName) {
    testing::TempDir dir;
    // 4 MiB of one letter: a few kilobytes compressed, as an archive made to fill memory would be.
    dir.write("loci/COI.fas", ">s1\n" + std::string(4 << 20, 'A') + "\n");
    run("cd " + quoted(dir.path()) + " && tar czf loci.tar.gz loci");
    // Shows that the bound is on the expanded content: the archive itself is far smaller than
    // either limit used below.
    EXPECT_LT(fs::file_size(dir / "loci.tar.gz"), 64U << 10);
    // The content is slightly over 4 MiB, so a bound of 8 MiB lets it through. The folder's own
    // entry is not among the names.
    EXPECT_EQ(read_tar_archive(dir / "loci.tar.gz", 8 << 20)->entry_names(),
              std::vector<std::string>{"loci/COI.fas"});
    try {
        // The bound is enforced while the archive is being read in, so the call itself throws,
        // before any entry is asked for.
        read_tar_archive(dir / "loci.tar.gz", 1 << 20);
        FAIL() << "no error";
    } catch (const OSError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "The archive expands to more than 1 MiB; extract it and load the folder: '" +
                      (dir / "loci.tar.gz").string() + "'");
    }
}

TEST(Containers, DetectionNamesWhatHasNoSequenceData) {
    testing::TempDir dir;
    dir.write("docs/README.md", "# nothing here\n");
    dir.write("docs/tree.nwk", kTree);
    // A folder with files but no sequence data is an error, while an empty one, below, is reported
    // as a FASTA folder.
    EXPECT_THROW(autodetect(dir / "docs"), UnknownFileFormat);
    fs::create_directory(dir / "empty");
    EXPECT_EQ(autodetect(dir / "empty"), std::make_pair(FileType::Directory, FileFormat::Fasta));
    // A compressed file that is no tar archive, and a truncated tar.gz.
    dir.write("loci/COI.fas", std::string(kCoi) + std::string(200000, 'A') + "\n");
    // The -k option keeps COI.fas beside its compressed copy, so the tar that follows still has
    // the plain file.
    run("cd " + quoted(dir.path()) + " && gzip -k loci/COI.fas && tar czf loci.tar.gz loci");
    // Being gzip is not enough to count as a tar archive: the compressed content decides.
    EXPECT_EQ(autodetect_type(dir / "loci/COI.fas.gz"), FileType::File);
    std::string bytes = testing::read_file(dir / "loci.tar.gz");
    testing::write_file(dir / "cut.tar.gz", bytes.substr(0, bytes.size() / 2));
    // Half an archive still starts like a tar, so detection accepts it and the damage only shows
    // on reading.
    EXPECT_EQ(autodetect_type(dir / "cut.tar.gz"), FileType::TarArchive);
    try {
        // Opening and drawing are both inside the try, so the error may come from either step, as
        // long as it names the file.
        for (auto& gene : read_from_path(dir / "cut.tar.gz"))
            (void)gene;
        FAIL() << "a truncated archive was read";
    } catch (const OSError& e) {
        EXPECT_NE(std::string(e.what()).find("cut.tar.gz"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace loomset
