// loomset-convert as users run it: the built program, real files, exit codes and messages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/util/resources.h"
#include "run_program.h"
#include "support/test_support.h"

namespace loomset {
namespace {

namespace fs = std::filesystem;

using testing::Run;

// Needed for paths and names that are not plain literals, because run() pastes its arguments into
// a shell line as they are: a space in the temporary folder's path would otherwise split one
// argument into two.
std::string quote(const std::string& text) {
    return testing::shell_quote(text);
}

// `arguments` is raw shell text, so the shell splits it into words and the caller quotes what must
// stay whole. run_shell leaves stderr.txt in `dir`, so `dir` itself is not empty after a run; a
// test that lists or counts outputs has to use a subfolder.
Run run(const std::string& arguments, const testing::TempDir& dir) {
    auto program = executable_dir() / "loomset-convert";
    return testing::run_shell(quote(program.string()) + " " + arguments, dir);
}

// Two steps up from the test data folder, then down: /r/tests/data gives /r/examples. The macro
// must not end in a slash, since parent_path() of "a/b/" is "a/b" and one of the two steps would
// be lost.
fs::path examples() {
    return fs::path(LOOMSET_TEST_DATA_DIR).parent_path().parent_path() / "examples";
}

TEST(LoomsetConvert, ConvertsAndPrintsInputAndOutput) {
    testing::TempDir dir;
    fs::create_directory(dir / "out");
    // "FILE" and "Nexus" are in mixed case on purpose: the other tests type these words in lower
    // case, and both spellings have to be accepted.
    auto result = run(quote((examples() / "nuclear.zip").string()) + " " + quote((dir / "out").string()) +
                          " nuclear FILE Nexus",
                      dir);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(
        result.out,
        "Input: nuclear.zip: Zip Archive, Fasta\nOutput: nuclear.nex: Single File, Interleaved NEXUS\n");
    auto written = testing::read_file(dir / "out" / "nuclear.nex");
    // rfind with position 0 can match only at the very start, so this checks the first bytes of
    // the file; find would accept the word anywhere.
    EXPECT_EQ(written.rfind("#NEXUS", 0), 0u);
    EXPECT_NE(written.find("Rana_arvalis"), std::string::npos);
}

TEST(LoomsetConvert, SettingsGoThroughTheWritersFields) {
    testing::TempDir dir;
    // The second sequence is two characters short, so the padding character shows up as the last
    // two of "ACNN" or "ACnn".
    auto source = dir.write("COI.fas", ">Rana temporaria\nACGT\n>Bufo bufo\nAC\n");
    auto ok =
        run(quote(source.string()) + " " + quote(dir.path().string()) + " padded file fasta --set padding=N",
            dir);
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(testing::read_file(dir / "padded.fas"), ">Rana_temporaria\nACGT\n>Bufo_bufo\nACNN\n");

    // "n" and "N" are both listed: the spelling decides.
    auto lower = run(quote(source.string()) + " " + quote(dir.path().string()) +
                         " lower file fasta --set padding=n --set translate_missing=n --set case=upper",
                     dir);
    EXPECT_EQ(lower.status, 0) << lower.err;
    // case=upper is set as well, yet the padding stays "nn": the case setting must not reach the
    // characters that padding adds.
    EXPECT_EQ(testing::read_file(dir / "lower.fas"), ">Rana_temporaria\nACGT\n>Bufo_bufo\nACnn\n");

    auto refused = run(
        quote(source.string()) + " " + quote(dir.path().string()) + " x file fasta --set padding=xx", dir);
    EXPECT_EQ(refused.status, 1);
    // Comparing the whole text, newline included, also proves that nothing else is printed to
    // standard error.
    EXPECT_EQ(refused.err, "ValueError: new value 'xx' for field 'padding' not in list\n");

    auto unknown = run(
        quote(source.string()) + " " + quote(dir.path().string()) + " x file fasta --set colour=red", dir);
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, "ValueError: Unexpected keyword: colour\n");
}

TEST(LoomsetConvert, FailureLeavesNothingAtTheDestination) {
    testing::TempDir dir;
    dir.write("markers/a.fas", ">s1\nACGT\n");
    dir.write("markers/b.fas", ">s1\nAC\n>s1\nGG\n");  // two different records of one sample
    fs::create_directory(dir / "out");
    auto result =
        run(quote((dir / "markers").string()) + " " + quote((dir / "out").string()) + " all file nexus", dir);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind("FormatError: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find("b.fas"), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << "one line";
    // is_empty counts hidden entries too, so a temporary left behind fails this just as a
    // half-written output would.
    EXPECT_TRUE(fs::is_empty(dir / "out"));
    // The input line is printed before the conversion fails; the output line must not follow it.
    EXPECT_EQ(result.out, "Input: markers: Directory, Fasta\n");
}

// Markers whose sequences differ in length are padded and named in one warning line, between
// the input and output lines; switched off, padding leaves them as they are and says nothing.
TEST(LoomsetConvert, WarnsOfMarkersPaddedToOneLength) {
    testing::TempDir dir;
    dir.write("markers/COI.fas", ">Rana temporaria\nACGTACGT\n>Bufo bufo\nACGTA\n");
    dir.write("markers/16S.fas", ">Rana temporaria\nGGCC\n>Bufo bufo\nGGCA\n");
    dir.write("markers/rag1.fas", ">Rana temporaria\nTTA\n>Bufo bufo\nTTAGG\n>Hyla arborea\nT\n");
    // The folder is read in the order the file system lists it.
    std::vector<std::string> ragged;
    // Relies on two listings of an unchanged folder giving the same order, so nothing may be
    // written into `markers` between this loop and the run. 16S is left out because both its
    // sequences have four characters.
    for (const auto& entry : fs::directory_iterator(dir / "markers"))
        if (entry.path().stem() != "16S") ragged.push_back(entry.path().stem().string());
    fs::create_directory(dir / "out");
    auto padded =
        run(quote((dir / "markers").string()) + " " + quote((dir / "out").string()) + " all file nexus", dir);
    EXPECT_EQ(padded.status, 0) << padded.err;
    EXPECT_EQ(padded.out,
              "Input: markers: Directory, Fasta\n"
              "Warning: sequences of different lengths were padded to equal length in markers: " +
                  ragged[0] + ", " + ragged[1] +
                  "\n"
                  "Output: all.nex: Single File, Interleaved NEXUS\n");
    // COI's short sequence has 5 characters against 8, hence three dashes. The leading space and
    // the newline pin the whole sequence, so a fourth dash would not match.
    EXPECT_NE(testing::read_file(dir / "out" / "all.nex").find(" ACGTA---\n"), std::string::npos);

    auto unpadded = run(quote((dir / "markers").string()) + " " + quote((dir / "out").string()) +
                            " per_marker directory fasta --set padding=",
                        dir);
    EXPECT_EQ(unpadded.status, 0) << unpadded.err;
    EXPECT_EQ(unpadded.out, "Input: markers: Directory, Fasta\nOutput: per_marker: Directory, Fasta\n");
    EXPECT_EQ(testing::read_file(dir / "out" / "per_marker" / "COI.fas"),
              ">Rana_temporaria\nACGTACGT\n>Bufo_bufo\nACGTA\n");
}

// A NAME given with the extension its output would get keeps it once, in the letter case typed.
TEST(LoomsetConvert, NameWithItsExtensionIsNotExtendedAgain) {
    struct Case {
        const char* name;
        const char* type;
        const char* format;
        const char* written;
    };
    // The extension compared is that of the container, not of the format inside: "frogs.fas" as a
    // zip still gains ".zip", while "frogs.ZIP" is left alone.
    const Case cases[] = {
        {"x.nex", "file", "nexus", "x.nex"},
        {"x.NEX", "file", "nexus", "x.NEX"},
        {"frogs.fas", "file", "fasta", "frogs.fas"},
        {"frogs.Fas", "file", "fasta", "frogs.Fas"},
        {"frogs.fasta", "file", "fasta", "frogs.fasta.fas"},  // another extension: added
        {"frogs.phy", "file", "fasta", "frogs.phy.fas"},
        {"frogs.fas", "zip", "fasta", "frogs.fas.zip"},
        {"frogs.ZIP", "zip", "phylip", "frogs.ZIP"},
        {"frogs.fas", "directory", "fasta", "frogs.fas"},  // a folder has no extension
        {".nex", "file", "nexus", ".nex.nex"},             // the extension alone is no name
    };
    testing::TempDir dir;
    auto source = dir.write("COI.fas", ">Rana temporaria\nACGT\n>Bufo bufo\nACGA\n");
    for (const auto& c : cases) {
        const fs::path out = dir / "out";
        // Each case starts from an empty folder; otherwise the x.nex of the first case would be
        // listed beside the x.NEX of the second.
        fs::remove_all(out);
        fs::create_directory(out);
        auto result = run(quote(source.string()) + " " + quote(out.string()) + " " + quote(c.name) + " " +
                              c.type + " " + c.format,
                          dir);
        EXPECT_EQ(result.status, 0) << c.name << ": " << result.err;
        std::vector<std::string> written;
        // Listing the folder, instead of asking whether the expected file exists, checks the
        // letter case of the name and catches extra files.
        for (const auto& entry : fs::directory_iterator(out))
            written.push_back(entry.path().filename().string());
        EXPECT_EQ(written, std::vector<std::string>{c.written}) << c.name << " " << c.type << " " << c.format;
        // The newline before and the colon after enclose the name, so "frogs.fas" does not match a
        // line that reports "frogs.fas.fas".
        EXPECT_NE(result.out.find(std::string("\nOutput: ") + c.written + ": "), std::string::npos)
            << result.out;
    }
}

TEST(LoomsetConvert, UsageErrorsAndHelp) {
    testing::TempDir dir;
    EXPECT_EQ(run("only two", dir).status, 2);
    // The input "a" does not exist, yet the status is 2 and not the 1 of a missing file below: the
    // words are checked before the input is opened.
    EXPECT_EQ(run("a b c file morse", dir).status, 2);
    EXPECT_EQ(run("a b c folder fasta", dir).status, 2);
    EXPECT_EQ(run("a b c file fasta --set", dir).status, 2);
    auto help = run("--help", dir);
    EXPECT_EQ(help.status, 0);
    for (const char* expected : {"phylip", "partitionfinder", "iqtree", "padding", "sanitize", "yes or no"})
        EXPECT_NE(help.out.find(expected), std::string::npos) << expected;
    auto missing = run("/no/such/file . x file fasta", dir);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "FileNotFound: File not found: /no/such/file\n");
}

}  // namespace
}  // namespace loomset
