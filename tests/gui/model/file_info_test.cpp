// Inspecting real inputs on disk: counts, uniformity, samples and format labels per container,
// the checker between markers, and the errors of detection and reading.

#include <gtest/gtest.h>

#include "gui/model/file_info.h"
#include "gui/model/format_label.h"
#include "library/files/autodetect.h"
#include "library/files/byte_io.h"
#include "library/files/zip_path.h"
#include "support/test_support.h"

namespace loomset::gui::model {
namespace {

namespace fs = std::filesystem;
using loomset::testing::TempDir;
using Items = std::vector<std::string>;

// Climbs two levels from the test data folder and then enters examples. The macro must not end in
// a slash, because parent_path would then remove only the slash and the result would be one level
// too deep.
fs::path examples() {
    return fs::path(LOOMSET_TEST_DATA_DIR).parent_path().parent_path() / "examples";
}

// Writes the entries in the order given. Each entry is closed before the next one is created, and
// the archive last, since a zip keeps its directory of entries at the end of the file.
void write_zip(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    auto zip = ZipArchive::open(path, ZipArchive::Mode::Write);
    for (const auto& [name, content] : entries) {
        auto entry = zip->create_entry(name);
        entry->write(content);
        entry->close();
    }
    zip->close();
}

// By row, a has 1 missing symbol, b has 2 and c has all 5, which makes 8 of 15 characters and
// leaves 7 nucleotides. N, n, ? and - all count as missing here.
TEST(FileInfo, MarkerCountsSamplesAndMissing) {
    TempDir dir;
    // c holds only missing and gap symbols: its characters count, the sample does not.
    auto path = dir.write("COI.fas", ">a\nACGTN\n>b\nAC-T?\n>c\nNN?-n\n");
    auto set = DataSet::create();
    auto file = file_info_from_path(path, set);
    ASSERT_EQ(file.charsets.size(), 1u);
    // A Fasta file is a single marker, keyed by the file name without its extension. The file
    // itself keeps the full name, COI.fas.
    const auto& coi = *file.charsets.at("COI");
    EXPECT_EQ(coi.name, "COI");
    EXPECT_EQ(coi.translation, "COI");
    EXPECT_EQ(coi.characters, 15);
    EXPECT_EQ(coi.characters_missing, 8);
    EXPECT_EQ(coi.nucleotides(), 7);
    EXPECT_DOUBLE_EQ(coi.missing(), 8.0 / 15.0);
    // Uniform is about sequence length alone: the three rows are all 5 long, so the answer is Yes
    // although one of them holds no data.
    EXPECT_EQ(coi.uniform, "Yes");
    EXPECT_EQ(coi.samples->iterate(), (Items{"a", "b"}));
    EXPECT_EQ(file.name(), "COI.fas");
    EXPECT_EQ(file.format, "Fasta");
    EXPECT_EQ(file.characters, 15);
    EXPECT_EQ(file.characters_missing, 8);
    EXPECT_EQ(file.samples->size(), 2u);
    EXPECT_EQ(file.uniform, "Yes");
}

// Counts the characters of the first string that occur in the second, matching case exactly. In
// the first line N, n, ? and - match while x and X do not, which gives 4. An empty symbol list
// matches nothing.
TEST(FileInfo, SymbolsAreCaseSensitiveAndOnlyTheGenesOwn) {
    EXPECT_EQ(count_symbols("ACGTNn?-xX", "Nn?-"), 4u);
    EXPECT_EQ(count_symbols("nnnn", "N"), 0u);
    EXPECT_EQ(count_symbols("ab-cd", "-"), 1u);
    EXPECT_EQ(count_symbols("abcdef", "abcdef"), 6u);  // more symbols than the fast path holds
    EXPECT_EQ(count_symbols("abc", ""), 0u);
}

// The files are pairs of name and content. The name becomes part of the gtest name, so it must be
// unique and hold only letters and digits.
struct UniformCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;
    std::string uniform;
};

class FolderUniform : public ::testing::TestWithParam<UniformCase> {};

// The answer for a folder combines those of its markers: Yes when all are aligned, No when none
// is, Mixed otherwise. With no markers nothing contradicts Yes.
TEST_P(FolderUniform, FileIsYesMixedOrNo) {
    TempDir dir;
    // Created explicitly because the Empty case writes no file, and the path would otherwise not
    // exist.
    fs::create_directories(dir / "set");  // an empty folder is an empty Multi-Fasta set
    for (const auto& [name, content] : GetParam().files)
        dir.write("set/" + name, content);
    auto file = file_info_from_path(dir / "set", DataSet::create());
    EXPECT_EQ(file.uniform, GetParam().uniform);
    EXPECT_EQ(file.format, "Multi-Fasta");
}

// Both rows are 4 long; the gap in b counts towards the length.
const std::string aligned = ">a\nACGT\n>b\nAC-T\n";
// Rows of 5 and 2 characters, so a marker with this content is not uniform.
const std::string unaligned = ">a\nACGTA\n>b\nAC\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderUniform,
    ::testing::Values(UniformCase{"AllAligned", {{"m1.fas", aligned}, {"m2.fas", aligned}}, "Yes"},
                      UniformCase{"OneEach", {{"m1.fas", aligned}, {"m2.fas", unaligned}}, "Mixed"},
                      UniformCase{"NoneAligned", {{"m1.fas", unaligned}, {"m2.fas", unaligned}}, "No"},
                      UniformCase{"Empty", {}, "Yes"}),
    [](const auto& info) { return info.param.name; });

// The markers hold a, b, c and b, c, d. Each counts 3 samples, but the file counts the union, a to
// d, so 4 and not 6.
TEST(FileInfo, MarkersOfOneFileShareTheirSamples) {
    TempDir dir;
    dir.write("set/m1.fas", ">a\nAC\n>b\nAC\n>c\nAC\n");
    dir.write("set/m2.fas", ">b\nAC\n>c\nAC\n>d\nAC\n");
    auto set = DataSet::create();
    auto file = file_info_from_path(dir / "set", set);
    EXPECT_EQ(file.charsets.size(), 2u);
    EXPECT_EQ(file.charsets.at("m1")->samples->size(), 3u);
    EXPECT_EQ(file.charsets.at("m2")->samples->size(), 3u);
    EXPECT_EQ(file.samples->size(), 4u);
    // A second file on the same set with only b.
    dir.write("m3.fas", ">b\nAC\n>z\n--\n");
    // Sample z has only gaps and is left out, as in the missing-data test. Reading against the
    // same set must narrow this file to b without narrowing the sets handed out earlier.
    auto third = file_info_from_path(dir / "m3.fas", set);
    EXPECT_EQ(third.samples->iterate(), Items{"b"});
    EXPECT_EQ(file.samples->size(), 4u);  // unchanged by the split
}

// Both records have a name and an empty sequence. The missing share would be 0 divided by 0, so it
// has to come out as 0.0 and not as NaN. The marker still exists, but neither sample counts
// because neither has data.
TEST(FileInfo, NoCharactersMeansNoMissingShare) {
    TempDir dir;
    auto path = dir.write("empty.fas", ">a\n\n>b\n\n");
    auto file = file_info_from_path(path, DataSet::create());
    ASSERT_EQ(file.charsets.size(), 1u);
    EXPECT_EQ(file.charsets.at("empty")->characters, 0);
    EXPECT_DOUBLE_EQ(file.charsets.at("empty")->missing(), 0.0);
    EXPECT_DOUBLE_EQ(file.missing(), 0.0);
    EXPECT_EQ(file.samples->size(), 0u);
}

// The content is written once as a plain file, or twice when it goes into a folder or an archive.
// The flags default to false, so the plain cases leave them out; if both were set, zip would win
// because it is tested first.
struct LabelCase {
    std::string name;
    std::string content;
    std::string label;
    bool folder = false;
    bool zip = false;
};

class FormatLabels : public ::testing::TestWithParam<LabelCase> {};

// Every input is named .txt whatever its format, so the label has to come from the content and the
// container, not from the extension.
TEST_P(FormatLabels, EachContainerAndFormatHasItsLabel) {
    TempDir dir;
    const auto& c = GetParam();
    fs::path path;
    if (c.zip) {
        path = dir / "markers.zip";
        write_zip(path, {{"m1.txt", c.content}, {"m2.txt", c.content}});
    } else if (c.folder) {
        dir.write("markers/m1.txt", c.content);
        // write returns the path of the file it wrote, and its parent is the folder to inspect.
        path = dir.write("markers/m2.txt", c.content).parent_path();
    } else {
        path = dir.write("input.txt", c.content);
    }
    auto file = file_info_from_path(path, DataSet::create());
    EXPECT_EQ(file.format, c.label);
    // A right label is not enough: the reader must also have found at least one marker and one
    // sample with data.
    EXPECT_FALSE(file.charsets.empty());
    EXPECT_GT(file.samples->size(), 0u);
}

// The same two records serve all the formats, so the cases differ only in how they are written.
const std::string fasta = ">a\nACGT\n>b\nACGA\n";
const std::string phylip = "2 4\na  ACGT\nb  ACGA\n";
// The leading # line is what sets this apart from the Fasta text above, since the records
// themselves are identical.
const std::string ali = "#comment\n\n>a\nACGT\n>b\nACGA\n";

// The trailing arguments are folder, then zip. A zip case must therefore spell out false before
// its true.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatLabels,
    ::testing::Values(LabelCase{"Fasta", fasta, "Fasta"}, LabelCase{"Phylip", phylip, "Phylip"},
                      LabelCase{"Ali", ali, "Ali"},
                      LabelCase{"Nexus",
                                "#NEXUS\nbegin data;\ndimensions ntax=2 nchar=4;\nformat datatype=DNA "
                                "missing=? gap=-;\nmatrix\na ACGT\nb ACGA\n;\nend;\n",
                                "Nexus"},
                      LabelCase{"Tab", "species\tsequence_COI\na\tACGT\nb\tACGA\n", "Tabfile"},
                      LabelCase{"FolderFasta", fasta, "Multi-Fasta", true},
                      LabelCase{"FolderPhylip", phylip, "Multi-Phylip", true},
                      LabelCase{"FolderAli", ali, "Multi-Ali", true},
                      LabelCase{"ZipFasta", fasta, "Multi-Fasta", false, true},
                      LabelCase{"ZipPhylip", phylip, "Multi-Phylip", false, true},
                      LabelCase{"ZipAli", ali, "Multi-Ali", false, true}),
    [](const auto& info) { return info.param.name; });

// The label is optional, and nullopt means that the pair has none. For archives and folders the
// label is the format's own with Multi- in front, and a tar archive follows the same rule as a
// zip.
TEST(FormatLabel, PairsTheDetectorNeverReportsHaveNone) {
    EXPECT_EQ(format_label(FileType::Directory, FileFormat::IQTree), std::nullopt);
    EXPECT_EQ(format_label(FileType::File, FileFormat::IQTree), std::nullopt);
    EXPECT_EQ(format_label(FileType::ZipArchive, FileFormat::Phylip), "Multi-Phylip");
    EXPECT_EQ(format_label(FileType::TarArchive, FileFormat::Nexus), "Multi-Nexus");
}

// The loci sit one folder below the one passed in, so the search has to descend. Two files become
// markers. The README and the __MACOSX folder are reported as skipped and do not make the whole
// input fail.
TEST(FileInfo, AFolderMixingFormatsAndHoldingOtherFilesListsBoth) {
    testing::TempDir dir;
    dir.write("loci/loci/COI.fas", ">a\nACGT\n>b\nACGA\n");
    dir.write("loci/loci/16S.phy", "2 3\na GGC\nb GGA\n");
    dir.write("loci/loci/README.txt", "Loci of the study.\n");
    dir.write("loci/__MACOSX/loci/._COI.fas", "x");
    auto set = DataSet::create();
    auto file = file_info_from_path(dir / "loci", set);
    EXPECT_EQ(file.charsets.size(), 2u);
    // Directory iteration has no specified order, so either format may be met first and come first
    // in the label.
    EXPECT_TRUE(file.format == "Multi-Fasta+Phylip" || file.format == "Multi-Phylip+Fasta") << *file.format;
    // Skipped paths are relative to the folder passed in. A folder skipped as a whole appears once
    // with a trailing slash, and its contents are not listed.
    EXPECT_EQ(file.skipped, (std::vector<std::string>{"__MACOSX/", "loci/README.txt"}));
}

// Reads three containers into one shared set, as a concatenation does. The zip's markers are named
// after its entries, without their extensions.
TEST(FileInfo, ExamplesOfTheProject) {
    auto set = DataSet::create();
    auto coi = file_info_from_path(examples() / "COI.fas", set);
    auto rrna = file_info_from_path(examples() / "16S.phy", set);
    auto nuclear = file_info_from_path(examples() / "nuclear.zip", set);
    EXPECT_EQ(coi.format, "Fasta");
    EXPECT_EQ(rrna.format, "Phylip");
    EXPECT_EQ(nuclear.format, "Multi-Fasta");
    EXPECT_EQ(nuclear.charsets.keys(), (Items{"rag1", "tyr"}));
    EXPECT_EQ(rrna.samples->size(), 5u);
    EXPECT_GT(coi.nucleotides(), 0);
}

TEST(FileInfo, CorpusFilesOfOtherToolsLoad) {
    const auto corpus = loomset::testing::corpus_dir();
    // GTEST_SKIP returns from the test, so the loop below never sees an empty path.
    if (corpus.empty()) GTEST_SKIP() << "no corpus on this machine";
    int loaded = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension().string();
        if (ext != ".fas" && ext != ".fasta" && ext != ".phy" && ext != ".nex") continue;
        // Declared outside the try block because the checks after it still need the file.
        File file(entry.path());
        try {
            file = file_info_from_path(entry.path(), DataSet::create());
        } catch (const Error&) {
            continue;  // the corpus also holds inputs the readers refuse on purpose
        }
        // The file's total has to equal the sum over its markers, whatever the format.
        std::int64_t sum = 0;
        for (const auto& [name, charset] : file.charsets)
            sum += charset->characters;
        EXPECT_EQ(sum, file.characters) << entry.path();
        EXPECT_LE(file.characters_missing, file.characters);
        ++loaded;
    }
    // Since refused files are passed over, a reader that refused everything would otherwise go
    // unnoticed. At least six files must load.
    EXPECT_GT(loaded, 5);
}

// One call per marker: five files with one marker each give five calls.
TEST(FileInfo, CheckerRunsAfterEachMarkerAndCanStopBetweenThem) {
    TempDir dir;
    for (int i = 0; i < 5; ++i)
        dir.write("set/m" + std::to_string(i) + ".fas", aligned);
    int calls = 0;
    file_info_from_path(dir / "set", DataSet::create(), [&] { ++calls; });
    EXPECT_EQ(calls, 5);

    // Derives from nothing, so a handler for Error or std::exception does not catch it. It must
    // reach the caller as the type that was thrown.
    struct Stop {};
    calls = 0;
    EXPECT_THROW(file_info_from_path(dir / "set", DataSet::create(),
                                     [&] {
                                         if (++calls == 2) throw Stop{};
                                     }),
                 Stop);
    // The exception from the second call ends the reading: the three remaining markers bring no
    // further calls.
    EXPECT_EQ(calls, 2);
}

// Each test gets a new temporary folder, so neither the path nor the message can be a fixed
// string. make builds the input there and returns its path, and message builds the expected text
// from that path.
struct BadCase {
    std::string name;
    std::function<fs::path(TempDir&)> make;
    std::string kind;
    std::function<std::string(const fs::path&)> message;
};

class BadInputs : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadInputs, FailWithTheirMessage) {
    TempDir dir;
    const auto& c = GetParam();
    auto path = c.make(dir);
    try {
        file_info_from_path(path, DataSet::create());
        // Reached only if no exception came. FAIL records the failure and returns, so an input
        // that loads cannot pass.
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.kind(), c.kind.c_str());
        EXPECT_EQ(e.what(), c.message(path));
    }
}

// Missing returns a path that is never written. The others exist but hold nothing detectable, and
// they share one kind and one message, whether the input is a file, a folder or a damaged archive.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputs,
    ::testing::Values(BadCase{"Missing", [](TempDir& d) { return d / "nothing.fas"; }, "FileNotFound",
                              [](const fs::path& p) { return "File not found: " + p.string(); }},
                      BadCase{"UnknownFormat",
                              [](TempDir& d) { return d.write("notes.txt", "just words\n"); },
                              "UnknownFileFormat",
                              [](const fs::path& p) { return "Unknown FileFormat for " + p.string(); }},
                      BadCase{"FolderOfNotesOnly",
                              [](TempDir& d) {
                                  d.write("set/readme.txt", "notes\n");
                                  // The content would pass for Fasta, yet the folder must still
                                  // count as unknown. The file is thus passed over for its name,
                                  // even one level down.
                                  d.write("set/sub/.DS_Store", ">hidden\nAC\n");
                                  return d / "set";
                              },
                              "UnknownFileFormat",
                              [](const fs::path& p) { return "Unknown FileFormat for " + p.string(); }},
                      BadCase{"BrokenZip",
                              [](TempDir& d) {
                                  // An archive cut short: the end record is gone, so it is no archive at all.
                                  TempDir scratch;
                                  // The whole archive goes into a folder of its own, so only the
                                  // cut copy ends up in the folder under test. write_zip has
                                  // closed it by the time its bytes are read back.
                                  write_zip(scratch / "x.zip", {{"m1.fas", ">a\nACGT\n"}});
                                  auto bytes = loomset::testing::read_file(scratch / "x.zip");
                                  return d.write("broken.zip", bytes.substr(0, bytes.size() / 2));
                              },
                              "UnknownFileFormat",
                              [](const fs::path& p) { return "Unknown FileFormat for " + p.string(); }}),
    [](const auto& info) { return info.param.name; });

TEST(FileInfo, ReaderFailingHalfWayNamesFileAndLine) {
    TempDir dir;
    dir.write("set/m1.phy", "2 4\na  ACGT\nb  ACGA\n");
    dir.write("set/m2.phy", "2 4\na  ACGT\nb  ACG\n");  // one sequence short
    try {
        file_info_from_path(dir / "set", DataSet::create());
        FAIL() << "no error";
    } catch (const Error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("m2.phy"), std::string::npos) << message;
        // The bare file name is checked first. This stricter check wants the full path joined to
        // the line number, which matters in a folder where several files could be at fault.
        EXPECT_NE(message.find((dir / "set" / "m2.phy").string() + ", line 3: "), std::string::npos)
            << message;
    }
}

}  // namespace
}  // namespace loomset::gui::model
