// What the writers refuse so that nothing is lost or misplaced: names that would leave the
// output or collide, PHYLIP names a reader could not split, and half-written outputs.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "library/codons/frame_decision.h"
#include "library/writers/staged_output.h"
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

// Everything below `root`, as sorted relative paths.
std::vector<std::string> tree(const fs::path& root) {
    std::vector<std::string> names;
    // Folders are listed as well as files, so a stray empty folder also shows up in comparisons.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        names.push_back(fs::relative(entry.path(), root).string());
    // Directory iteration has no specified order, so the names are sorted to make the result
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(OutputSafety, MarkerNamesNeverChooseWhereAFileGoes) {
    // Marker names paired with the reason the message must give. The name with the NUL is built
    // with an explicit length of 3, since a plain literal would end at the NUL and leave just "a".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"../x", "it holds a path separator"}, {"a/b", "it holds a path separator"},
        {"a\\b", "it holds a path separator"}, {".", "it names a folder"},
        {"..", "it names a folder"},           {std::string("a\0b", 3), "it holds a NUL character"},
    };
    // In these two containers a FASTA marker's name becomes a file or entry name; the single-file
    // writer joins the markers into one file at the given path.
    for (auto type : {FileType::Directory, FileType::ZipArchive}) {
        for (const auto& [name, reason] : cases) {
            SCOPED_TRACE(std::string(member_name(type)) + " " + name);
            TempDir dir;
            // The output goes one level down, so a file that climbed out of it with "../x" would
            // land in sub and still be seen by the tree check on the whole directory.
            fs::create_directories(dir / "sub");
            // Sanitising would clean the names before they reach the check.
            auto writer = writer_with(type, FileFormat::Fasta, {{"sanitize", false}});
            const fs::path out = dir / "sub" / "out";
            // The acceptable marker "ok" comes first, so the refusal happens when there is already
            // something to write, and that must not appear at the destination either.
            auto thrown = thrown_by([&] {
                write_genes(*writer, {make_gene("ok", {{"s1", "AC"}}), make_gene(name, {{"s1", "AC"}})}, out);
            });
            // The message shows the NUL as the two visible characters "\0", so the expected text
            // needs the same replacement.
            std::string shown = name;
            if (auto nul = shown.find('\0'); nul != std::string::npos) shown.replace(nul, 1, "\\0");
            EXPECT_EQ(thrown,
                      (Thrown{"FormatError", out.string() + ": marker name " + quote(shown) +
                                                 " cannot be used as a file name (" + reason +
                                                 "); switch on \"Sanitize names\" or rename the marker"}));
            EXPECT_EQ(tree(dir.path()), std::vector<std::string>{"sub"});
        }
    }
    // An empty name is refused by the validation that starts every chain.
    TempDir empty;
    EXPECT_EQ(thrown_by([&] {
                  write_genes(*writer_with(FileType::Directory, FileFormat::Ali, {{"sanitize", false}}),
                              {make_gene("", {{"s1", "AC"}})}, empty / "out");
              }),
              (Thrown{"InvalidGeneSeries", "Missing gene data: \"name\""}));
    EXPECT_TRUE(tree(empty.path()).empty());
    // With sanitising on, the same names are cleaned into plain file names.
    TempDir dir;
    // "../x" is reduced to "x" and "a/b" to "a_b", so both files land directly in the output
    // folder.
    write_genes(*get_writer(FileType::Directory, FileFormat::Fasta),
                {make_gene("../x", {{"s1", "AC"}}), make_gene("a/b", {{"s1", "AC"}})}, dir / "out");
    EXPECT_EQ(testing::folder_names(dir / "out"), (std::vector<std::string>{"a_b.fas", "x.fas"}));
}

TEST(OutputSafety, PhylipRefusesSampleNamesWithWhiteSpaceOrNone) {
    // "Rana" is acceptable and comes first, so the message has to pick out the offending second
    // sample.
    auto gene = make_gene("COI", {{"Rana", "AC"}, {"Rana sp", "AC"}});
    auto nameless = make_gene("COI", {{"Rana", "AC"}, {"", "AC"}});
    // Container, format, the path given to the writer, and the file the message must name. For
    // folders and archives that is the file or entry inside the target. The PartitionFinder and
    // IQTree outputs hold a PHYLIP alignment, so the same rule applies to them.
    const std::vector<std::tuple<FileType, FileFormat, std::string, std::string>> cases = {
        {FileType::File, FileFormat::Phylip, "out.phy", "out.phy"},
        {FileType::Directory, FileFormat::Phylip, "out", "out/COI.phy"},
        {FileType::ZipArchive, FileFormat::Phylip, "out.zip", "out.zip/COI.phy"},
        {FileType::Directory, FileFormat::PartitionFinder, "pf", "pf/alignment.phy"},
        {FileType::ZipArchive, FileFormat::IQTree, "iq.zip", "iq.zip/alignment.phy"},
    };
    for (const auto& [type, format, target, file] : cases) {
        SCOPED_TRACE(target);
        TempDir dir;
        auto writer = writer_with(type, format, {{"sanitize", false}});
        auto thrown = thrown_by([&] { write_genes(*writer, {gene}, dir / target); });
        // Per-marker files name the marker; the concatenated alignments have none.
        const bool per_marker = type != FileType::File && format == FileFormat::Phylip;
        const std::string marker = per_marker ? " of marker 'COI'" : "";
        EXPECT_EQ(thrown,
                  (Thrown{"FormatError", (dir / file).string() + ": sample name 'Rana sp'" + marker +
                                             " holds white space, which PHYLIP readers take as the end of "
                                             "the name; switch on \"Sanitize names\" or rename the sample"}));
        EXPECT_TRUE(testing::folder_names(dir.path()).empty());
        // Sanitising leaves an empty name empty: refused with the writer's defaults too.
        EXPECT_EQ(thrown_by([&] { write_genes(*get_writer(type, format), {nameless}, dir / target); }),
                  (Thrown{"FormatError", (dir / file).string() + ": sample name ''" + marker +
                                             " is empty, so PHYLIP readers would take the sequence for the "
                                             "name; rename the sample"}));
        EXPECT_TRUE(testing::folder_names(dir.path()).empty());
    }
    // Tabs and line ends count too; FASTA keeps such names.
    TempDir dir;
    // Just the kind of error is compared, since the full wording is covered by the cases above.
    EXPECT_EQ(thrown_by([&] {
                  write_genes(*writer_with(FileType::File, FileFormat::Phylip, {{"sanitize", false}}),
                              {make_gene("A", {{"a\tb", "AC"}})}, dir / "t.phy");
              }).kind,
              "FormatError");
    write_genes(*writer_with(FileType::File, FileFormat::Fasta, {{"sanitize", false}}), {gene},
                dir / "f.fas");
    EXPECT_EQ(read_file(dir / "f.fas"), ">Rana\nAC\n>Rana sp\nAC\n");
}

TEST(OutputSafety, NamesThatCollideAfterSanitisingOrMergingFail) {
    struct Case {
        std::vector<GeneSeries> genes;
        std::string message;
    };
    // Three ways to collide: two samples of one gene, two genes, and two multi-level keys. In the
    // last, ("a", "b_c") and ("a_b", "c") are different keys, but joining the levels with "_"
    // gives "a_b_c" for both.
    const std::vector<Case> cases = {
        {{make_gene("A", {{"Rana sp.", "AC"}, {"Rana sp", "GG"}})},
         "Samples 'Rana sp.' and 'Rana sp' of gene 'A' have the same name 'Rana_sp' after sanitising"},
        {{make_gene("cyt b", {{"s1", "AC"}}), make_gene("cyt-b", {{"s1", "AC"}})},
         "Genes 'cyt b' and 'cyt-b' have the same name 'cyt_b' after sanitising"},
        {{testing::make_multilevel_gene("A", {"seqid", "tag"}, {{{"a", "b_c"}, "AC"}, {{"a_b", "c"}, "GG"}})},
         "Samples ('a', 'b_c') and ('a_b', 'c') of gene 'A' have the same name 'a_b_c' after merging the key "
         "levels"},
    };
    // Walks the registry instead of a fixed list, so a newly registered writer is held to the same
    // rule without a change here.
    for (const auto& [type, formats] : writer_registry()) {
        for (const auto& [format, factory] : formats) {
            for (const auto& c : cases) {
                // Tab files keep the key levels apart, so merged keys do not collide there.
                if (format == FileFormat::Tab && c.message.find("merging") != std::string::npos) continue;
                SCOPED_TRACE(std::string(member_name(type)) + "/" + std::string(member_name(format)));
                TempDir dir;
                // The factory's default options are used, so sanitising is on, which the first two
                // cases depend on.
                auto writer = factory();
                EXPECT_EQ(thrown_by([&] { write_genes(*writer, c.genes, dir / "out"); }),
                          (Thrown{"InvalidGeneSeries", c.message}));
                // With two genes, the clash is found after the first was accepted, so this also
                // checks that no early output stays behind.
                EXPECT_TRUE(testing::folder_names(dir.path()).empty());
            }
        }
    }
}

// A stream that fails after handing out its first genes, as a read error would.
GeneStream failing_after(std::vector<GeneSeries> genes) {
    // The position sits behind a shared pointer because the lambda is not mutable and could not
    // advance a counter captured by value; copies of the lambda also share the one position.
    auto next = std::make_shared<std::size_t>(0);
    // Hands out the genes in order and throws on the next request. It never returns an empty
    // optional, so a consumer cannot mistake the failure for the normal end of the stream.
    return GeneStream([genes, next]() -> std::optional<GeneSeries> {
        if (*next == genes.size()) throw OSError("Input/output error: 'input.fas'");
        return genes[(*next)++];
    });
}

TEST(OutputSafety, AFailedWriteLeavesTheDestinationAsItWas) {
    std::vector<GeneSeries> genes = {make_gene("A", {{"s1", "AC"}}), make_gene("B", {{"s1", "GG"}})};
    for (const auto& [type, formats] : writer_registry()) {
        for (const auto& [format, factory] : formats) {
            SCOPED_TRACE(std::string(member_name(type)) + "/" + std::string(member_name(format)));
            TempDir dir;
            fs::path out = dir / "out";
            // Fills the destination in advance. For FASTA in a folder, "A.fas" is exactly the file
            // that gene A would replace, so a write that went straight to its target would be
            // noticed.
            if (type == FileType::Directory) {
                dir.write("out/A.fas", "old A\n");
                dir.write("out/keep.txt", "keep\n");
            } else {
                dir.write("out", "old output\n");
            }
            const auto before = tree(dir.path());
            auto writer = factory();
            testing::PrintCapture quiet;
            // The writer is called directly because it is given a stream here, not a vector of
            // genes. The error has to arrive with its own message unchanged.
            EXPECT_EQ(thrown_by([&] { (*writer)(failing_after(genes), out); }),
                      (Thrown{"OSError", "Input/output error: 'input.fas'"}));
            // Compares names only, which catches leftover temporaries and new files; the old
            // contents are compared separately below, because an overwritten file would keep its
            // name.
            EXPECT_EQ(tree(dir.path()), before);
            if (type == FileType::Directory)
                EXPECT_EQ(read_file(out / "A.fas"), "old A\n");
            else
                EXPECT_EQ(read_file(out), "old output\n");
        }
    }
}

TEST(OutputSafety, DestinationsThatCannotBeWrittenGiveErrorsNamingThem) {
    TempDir dir;
    dir.write("file", "x");
    fs::create_directories(dir / "folder");
    std::vector<GeneSeries> genes = {make_gene("A", {{"s1", "AC"}})};
    struct Case {
        FileType type;
        FileFormat format;
        fs::path path;
        std::string message;
    };
    // The obstacles in turn: a folder where a file or an archive should go, a file where a folder
    // should go, a file used as a parent folder, and a parent that does not exist. The message
    // names the full path that was asked for, even when the obstacle is its parent.
    const std::vector<Case> cases = {
        {FileType::File, FileFormat::Fasta, dir / "folder",
         "Is a directory: '" + (dir / "folder").string() + "'"},
        {FileType::ZipArchive, FileFormat::Ali, dir / "folder",
         "Is a directory: '" + (dir / "folder").string() + "'"},
        {FileType::Directory, FileFormat::Fasta, dir / "file",
         "Not a directory: '" + (dir / "file").string() + "'"},
        {FileType::File, FileFormat::Nexus, dir / "file" / "out.nex",
         "Not a directory: '" + (dir / "file" / "out.nex").string() + "'"},
        {FileType::Directory, FileFormat::IQTree, dir / "missing" / "out",
         "No such file or directory: '" + (dir / "missing" / "out").string() + "'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        auto writer = get_writer(c.type, c.format);
        EXPECT_EQ(thrown_by([&] { write_genes(*writer, genes, c.path); }), (Thrown{"OSError", c.message}));
    }
    // In particular "missing" was not created: a new output folder is made, but not its parents.
    EXPECT_EQ(tree(dir.path()), (std::vector<std::string>{"file", "folder"}));
    // A folder where a marker's file should go in an existing output folder.
    fs::create_directories(dir / "folder" / "A.fas");
    // The output folder itself is fine this time; the clash is one level down, so the message
    // names A.fas inside it instead of the folder.
    EXPECT_EQ(thrown_by([&] {
                  write_genes(*get_writer(FileType::Directory, FileFormat::Fasta), genes, dir / "folder");
              }),
              (Thrown{"OSError", "Is a directory: '" + (dir / "folder" / "A.fas").string() + "'"}));
    // The folder in the way is left in place and no temporary remains beside it.
    EXPECT_EQ(tree(dir.path()), (std::vector<std::string>{"file", "folder", "folder/A.fas"}));
}

// A full disk, simulated with a file-size limit: the write fails, the error names the
// destination (not the hidden temporary) and nothing is left behind.
TEST(OutputSafety, AWriteErrorIsReportedAgainstTheDestination) {
    TempDir dir;
    // Each sequence is 4 MiB, so either output comes to more than 8 MiB, far past the 1 MiB limit
    // set below.
    std::string long_sequence(4 << 20, 'A');
    std::vector<GeneSeries> genes = {make_gene("A", {{"s1", long_sequence}, {"s2", long_sequence}})};
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default SIGXFSZ ends the process. Once it is ignored, the write fails with EFBIG instead,
    // which gives the "File too large" text expected below.
    auto* previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    limited.rlim_cur = 1 << 20;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // Both results are stored and compared later, since the limit applies to the whole process and
    // would also hit files the test framework writes.
    Thrown file =
        thrown_by([&] { write_genes(*get_writer(FileType::File, FileFormat::Fasta), genes, dir / "o.fas"); });
    Thrown folder = thrown_by(
        [&] { write_genes(*get_writer(FileType::Directory, FileFormat::Phylip), genes, dir / "o"); });
    // The limit and the signal handler are put back before the first EXPECT after the writes, so a
    // failed comparison cannot leave them changed for later tests.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previous_handler);
    EXPECT_EQ(file, (Thrown{"OSError", "File too large: '" + (dir / "o.fas").string() + "'"}));
    // For a folder output the error names the marker's file inside it, not just the folder.
    EXPECT_EQ(folder, (Thrown{"OSError", "File too large: '" + (dir / "o" / "A.phy").string() + "'"}));
    // Not even the new folder "o" may remain.
    EXPECT_TRUE(tree(dir.path()).empty());
}

// Whatever kind a write fails with, its message names the destination, never the hidden
// temporary, and the error keeps its kind and what it carries.
TEST(OutputSafety, EveryErrorKindIsReportedAgainstTheDestination) {
    TempDir dir;
    const fs::path destination = dir / "out.nex";
    fs::path staged;
    try {
        StagedOutput output(destination, FileType::File);
        // The callback gets the path it should write to. It is kept for the check at the end and
        // also placed in the error text, which gives run something to replace with the
        // destination.
        output.run([&](const fs::path& path) {
            staged = path;
            throw ReadingFrameError("marker A", "no reading frame fits '" + path.string() + "'");
        });
        // Reached only if run swallowed the error; an error of another type would miss the catch
        // below and fail the test too.
        FAIL() << "no error";
    } catch (const ReadingFrameError& e) {
        // Catching by type and then checking the kind and the name shows that the error was not
        // rebuilt as a more general one; only the path in its message differs.
        EXPECT_STREQ(e.kind(), "ReadingFrameError");
        EXPECT_EQ(e.name(), "marker A");
        EXPECT_EQ(std::string(e.what()), "no reading frame fits '" + destination.string() + "'");
    }
    // Confirms that the callback ran and was handed a path, so the error caught above came from
    // inside run.
    EXPECT_FALSE(staged.empty());
    EXPECT_TRUE(tree(dir.path()).empty());
}

}  // namespace
}  // namespace loomset
