// The MAFFT driver against Debian's real MAFFT programs, on small data.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "driver_support.h"
#include "engines/alnbridge/multiple_sequence_alignment.h"
#include "random_alignment.h"
#include "support/test_support.h"

namespace loomset::engines::alnbridge {
namespace {

using loomset::testing::Record;
using loomset::testing::StringSink;
using loomset::testing::TempDir;

// Takes its argument by value, so the caller's string is untouched. Only '-' is dropped: a '?'
// stays, which lets the tests tell a kept symbol from one that was turned into a gap.
std::string ungapped(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '-'), s.end());
    return s;
}

std::string upper(std::string s) {
    // The detour through unsigned char is needed because toupper is undefined for negative values,
    // which a plain char can hold.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string upper_ungapped(std::string s) {
    return upper(ungapped(std::move(s)));
}

// Runs of five residues in lower case, the rest as given.
std::string mixed(std::string s) {
    // Integer division numbers the runs of five and the odd ones are lowered, so positions 5 to 9,
    // 15 to 19 and so on change: "ACGTACGTAC" becomes "ACGTAcgtac". A string of five letters or
    // fewer comes back as it was.
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((i / 5) % 2 == 1) s[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
    return s;
}

// The other strand, each base in the case of the base it pairs with.
std::string turned(const std::string& s) {
    // Reversing first and then pairing letter by letter gives the other strand: "AACg" is reversed
    // to "gCAA" and becomes "cGTT".
    std::string r(s.rbegin(), s.rend());
    for (char& c : r) {
        const bool small = std::islower(static_cast<unsigned char>(c)) != 0;
        const char base = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The lookup runs on the upper-case letter, so one table serves both cases. A letter
        // outside A, C, G and T, such as N, pairs with itself.
        const char pair = base == 'A'   ? 'T'
                          : base == 'T' ? 'A'
                          : base == 'C' ? 'G'
                          : base == 'G' ? 'C'
                                        : base;
        c = small ? static_cast<char>(std::tolower(static_cast<unsigned char>(pair))) : pair;
    }
    return r;
}

// Every input record is there under its name, unchanged but for gaps and case, and all rows
// have one length.
void expect_alignment_of(const std::vector<Record>& input, const std::string& fasta) {
    auto rows = loomset::testing::parse_fasta(fasta);
    // The loop indexes both lists by the same i, so a differing count must stop here. ASSERT_EQ
    // leaves only this helper; the calling test runs on, already marked as failed.
    ASSERT_EQ(rows.size(), input.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].name, input[i].name);
        // Only the aligned row is folded to upper case, so this check fits input that is upper
        // case throughout. Tests with lower-case or mixed rows compare the case themselves.
        EXPECT_EQ(upper_ungapped(rows[i].sequence), input[i].sequence) << rows[i].name;
        EXPECT_EQ(rows[i].sequence.size(), rows[0].sequence.size());
    }
}

// Holds copies of all that a run left behind, so a test can look at them after the job and its
// working directory are gone.
struct AlignRun {
    std::string strategy;
    std::string printed;
    std::string log;
    std::vector<std::string> calls;
    std::string aligned;
};

// `anysymbol` 0 runs MAFFT's programs without the case restoration.
AlignRun align(const TempDir& dir, const std::string& fasta, const std::string& strategy, int adjust = 0,
               int anysymbol = 1) {
    // The fixed names input.fa and out.fa are relied on by tests that read these files again. Two
    // runs in one directory overwrite each other, so a test that compares runs gives each its own
    // TempDir.
    auto input = dir.write("input.fa", fasta);
    MultipleSequenceAlignment job(input);
    job.params.general.strategy = strategy;
    job.params.general.adjustdirection = adjust;
    job.vars.anysymbol = anysymbol;
    auto log = std::make_shared<StringSink>();
    job.log = log;
    auto printed = std::make_shared<StringSink>();
    {
        // The inner block ends the redirection right after the run, so `printed` holds what run()
        // printed and nothing from the fetch.
        Redirect r(printed);
        job.run();
    }
    // The alignment must be copied out before the return, because a temporary working directory
    // disappears together with the job.
    job.fetch(dir / "out.fa");
    return {job.strategy, printed->text(), log->text(), job.calls,
            loomset::testing::read_file(dir / "out.fa")};
}

std::vector<std::string> programs(const std::vector<std::string>& calls) {
    std::vector<std::string> out;
    // Keeps the text before the first space: "replaceu -i orig > infile" gives "replaceu". A call
    // without a space is kept whole, since find then returns npos and substr takes everything.
    for (const auto& c : calls)
        out.push_back(c.substr(0, c.find(' ')));
    return out;
}

// One row of the table below: `strategy` is what the job is asked for, `applied` the label it must
// report, and `calls` the program names in the order they must run. `name` becomes part of the
// test's name.
struct StrategyCase {
    const char* name;
    int count;
    int length;
    int long_one;  // when > 0, one more sequence of this length
    const char* strategy;
    const char* applied;
    std::vector<std::string> calls;
};

class MafftStrategies : public ::testing::TestWithParam<StrategyCase> {};

TEST_P(MafftStrategies, RunsTheScriptsCallsAndAligns) {
    const auto& c = GetParam();
    TempDir dir;
    auto input = loomset::testing::related_sequences(c.count, c.length, 7);
    if (c.long_one > 0) {
        // The long sequence comes from another seed and gets its own name, so that the row can be
        // told apart. With a count of 1 the input then holds two sequences.
        input.push_back(loomset::testing::related_sequences(1, c.long_one, 9)[0]);
        input.back().name = "long";
        // The resize cuts or pads as needed. The cases at 9999 and 10000 sit on either side of the
        // limit, so a length off by one residue could select the other strategy.
        input.back().sequence.resize(static_cast<std::size_t>(c.long_one), 'A');  // exactly this long
    }
    AlignRun run = align(dir, loomset::testing::to_fasta(input), c.strategy);
    EXPECT_EQ(run.strategy, c.applied);
    EXPECT_EQ(programs(run.calls), c.calls);
    // The line break is part of the search, so a longer label that merely begins with the expected
    // one does not pass.
    EXPECT_NE(run.printed.find(std::string("Strategy: ") + c.applied + "\n"), std::string::npos);
    EXPECT_NE(run.printed.find("Explanation: Not available.\nPerformance: Not tested.\nResults: "),
              std::string::npos);
    EXPECT_FALSE(run.log.empty());  // the programs' standard error reached the log
    expect_alignment_of(input, run.aligned);
}

const std::vector<std::string> kGinsi = {"replaceu", "tbfast", "dvtditr", "restoreu"};
const std::vector<std::string> kFftns1 = {"replaceu", "disttbfast", "restoreu"};
// With "auto" the driver runs countlen before anything else; after it come the same programs as
// for the strategy it settles on.
const std::vector<std::string> kAutoGinsi = {"countlen", "replaceu", "tbfast", "dvtditr", "restoreu"};
const std::vector<std::string> kAutoFftns1 = {"countlen", "replaceu", "disttbfast", "restoreu"};

// The auto cases pin both limits from each side: 199 sequences still give G-INS-i and 200 give
// FFT-NS-1, while a longest sequence of 9999 gives G-INS-i and one of 10000 FFT-NS-1. The names
// from the lambda must be unique and made of letters, digits and underscores, as GoogleTest
// requires.
INSTANTIATE_TEST_SUITE_P(
    Real, MafftStrategies,
    ::testing::Values(StrategyCase{"ginsi", 12, 120, 0, "ginsi", "G-INS-i", kGinsi},
                      StrategyCase{"fftns1", 12, 120, 0, "fftns1", "FFT-NS-1", kFftns1},
                      StrategyCase{"auto_small", 12, 120, 0, "auto", "G-INS-i", kAutoGinsi},
                      StrategyCase{"auto_199_sequences", 199, 24, 0, "auto", "G-INS-i", kAutoGinsi},
                      StrategyCase{"auto_200_sequences", 200, 24, 0, "auto", "FFT-NS-1", kAutoFftns1},
                      StrategyCase{"auto_longest_9999", 1, 60, 9999, "auto", "G-INS-i", kAutoGinsi},
                      StrategyCase{"auto_longest_10000", 1, 60, 10000, "auto", "FFT-NS-1", kAutoFftns1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MafftDriver, GinsiCallsCarryTheScriptsOptionsAndCapIterations) {
    TempDir dir;
    AlignRun run =
        align(dir, loomset::testing::to_fasta(loomset::testing::related_sequences(5, 60, 3)), "ginsi");
    // Stops the test if the count is wrong, because the checks below index calls 0 to 3.
    ASSERT_EQ(run.calls.size(), 4u);
    // Calls are recorded as one would type them in a shell, redirections included. The whole text
    // is compared, so a changed value, order or file name fails. The file names chain the steps:
    // infile, written here, is what tbfast reads next.
    EXPECT_EQ(run.calls[0], "replaceu -i orig > infile");
    EXPECT_EQ(run.calls[1],
              "tbfast _ -u 0.0 -C 0 -g -0.10 -f -2.00 -Q 100.0 -h 0.10 -A -l 2.7 -b 62 _ -W 0.00001 -V -1.53 "
              "-s 0.0 -C 0 -f -1.53 -Q 100.0 -h 0.000 -+ 16 -b 62 -F -l 2.7 -X 0.1 < infile");
    EXPECT_EQ(run.calls[2],
              "dvtditr -W 0.00001 -E 0.0 -s 0.0 -C 0 -t 0 -z 50 -f -1.53 -Q 100.0 -h 0.000 -I 16 -p BAATARI2 "
              "-K 0 -F -l 2.7 -b 62 -X 0.1 < pre");
    EXPECT_EQ(run.calls[3], "restoreu -a pre -i orig > restored");
}

TEST(MafftDriver, Fftns1CallCarriesTheScriptsOptions) {
    TempDir dir;
    AlignRun run =
        align(dir, loomset::testing::to_fasta(loomset::testing::related_sequences(5, 60, 3)), "fftns1");
    ASSERT_EQ(run.calls.size(), 3u);
    // Only the aligning call is compared here; replaceu before it and restoreu after it are pinned
    // in the G-INS-i test.
    EXPECT_EQ(
        run.calls[1],
        "disttbfast -q 0 -E 1 -V -1.53 -s 0.0 -W 6 -C 0-0 -g 0 -f -1.53 -Q 100.0 -h 0.000 -x 1000 -O -b 62 "
        "-F -X 0.1 < infile > pre");
}

// Our calls must give what MAFFT's own script gives for the same strategy, keeping case as
// its --preservecase does.
TEST(MafftDriver, ResultsEqualMafftsOwnScript) {
    // Pairs a strategy of the driver with the options that ask the mafft script for the same one.
    // Both strategies run on nucleotide letters and on the twenty amino acid letters.
    struct Case {
        const char* strategy;
        std::vector<std::string> mafft;
        std::string alphabet;
    } cases[] = {
        {"ginsi", {"--globalpair", "--maxiterate", "16"}, "ACGT"},
        {"fftns1", {"--retree", "1"}, "ACGT"},
        {"ginsi", {"--globalpair", "--maxiterate", "16"}, "ACDEFGHIKLMNPQRSTVWY"},
        {"fftns1", {"--retree", "1"}, "ACDEFGHIKLMNPQRSTVWY"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        auto input = loomset::testing::related_sequences(25, 200, 11, c.alphabet);
        // Visits rows 1, 4, 7 up to 22: the even ones (4, 10, 16, 22) become lower case, the odd
        // ones (1, 7, 13, 19) mixed, and the others stay as generated.
        for (std::size_t i = 1; i < input.size(); i += 3)
            input[i].sequence = i % 2 == 0 ? lower(input[i].sequence) : mixed(input[i].sequence);
        AlignRun run = align(dir, loomset::testing::to_fasta(input), c.strategy);
        auto args = c.mafft;
        args.push_back("--preservecase");
        // The script reads the very file that align() wrote, so both sides start from the same
        // bytes. The outputs are then compared as whole texts, line breaks included.
        args.push_back((dir / "input.fa").string());
        EXPECT_EQ(run.aligned, loomset::testing::command_output("/usr/bin/mafft", args))
            << c.strategy << " " << c.alphabet;
    }
}

// Upper-case, lower-case and mixed rows keep the case of every residue, in the columns MAFFT's
// programs choose without the restoration (which leave everything in lower case).
TEST(MafftDriver, AlignedResiduesKeepTheCaseOfTheirInput) {
    for (const char* strategy : {"ginsi", "fftns1"}) {
        auto input = loomset::testing::related_sequences(9, 120, 17);
        // Of each three rows the first stays as generated, the second becomes lower case and the
        // third mixed, which gives three rows of each kind among the nine.
        for (std::size_t i = 0; i < input.size(); ++i) {
            if (i % 3 == 1) input[i].sequence = lower(input[i].sequence);
            if (i % 3 == 2) input[i].sequence = mixed(input[i].sequence);
        }
        TempDir restored_dir, folded_dir;
        AlignRun restored = align(restored_dir, loomset::testing::to_fasta(input), strategy);
        // The last two arguments are the direction adjustment, left off, and anysymbol 0, which
        // leaves out the case restoration.
        AlignRun folded = align(folded_dir, loomset::testing::to_fasta(input), strategy, 0, 0);
        auto rows = loomset::testing::parse_fasta(restored.aligned);
        auto before = loomset::testing::parse_fasta(folded.aligned);
        ASSERT_EQ(rows.size(), input.size()) << strategy;
        ASSERT_EQ(before.size(), input.size()) << strategy;
        // Without this check the test could pass for the wrong reason: if the programs kept the
        // case by themselves, the restoration would have nothing to prove.
        EXPECT_EQ(before[0].sequence, lower(before[0].sequence)) << "the programs alone fold the case";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].name, input[i].name);
            EXPECT_EQ(ungapped(rows[i].sequence), input[i].sequence) << strategy << " " << rows[i].name;
            // Gaps stay in and only the case is folded, so each residue must sit in the same
            // column with and without the restoration.
            EXPECT_EQ(upper(rows[i].sequence), upper(before[i].sequence)) << strategy << " " << rows[i].name;
        }
    }
}

// A "?" reaches the result as given; without the restoration MAFFT made it a gap.
TEST(MafftDriver, SymbolsMafftDoesNotKnowSurvive) {
    TempDir dir;
    auto input = loomset::testing::related_sequences(6, 90, 23);
    // Two neighbouring '?' and an N in either case go into different rows. The comparison below
    // strips only '-', so a '?' that became a gap would leave its row too short and fail.
    input[1].sequence[10] = '?';
    input[1].sequence[11] = '?';
    input[3].sequence[40] = 'n';
    input[4].sequence[2] = 'N';
    AlignRun run = align(dir, loomset::testing::to_fasta(input), "ginsi");
    auto rows = loomset::testing::parse_fasta(run.aligned);
    ASSERT_EQ(rows.size(), input.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(ungapped(rows[i].sequence), input[i].sequence) << rows[i].name;
}

TEST(MafftDriver, WindowsLineEndsReachTheEngineWithoutCarriageReturns) {
    TempDir unix_dir, windows_dir;
    auto input = loomset::testing::related_sequences(6, 80, 5);
    AlignRun plain = align(unix_dir, loomset::testing::to_fasta(input), "fftns1");
    // The two inputs differ in nothing but their line ends, so any difference in the alignments
    // must come from the carriage returns.
    AlignRun crlf = align(windows_dir, loomset::testing::to_fasta(input, "\r\n"), "fftns1");
    EXPECT_EQ(crlf.aligned, plain.aligned);
    EXPECT_EQ(crlf.aligned.find('\r'), std::string::npos);
}

TEST(MafftDriver, AdjustsDirection) {
    for (int mode : {1, 2}) {
        TempDir dir;
        auto input = loomset::testing::related_sequences(6, 150, 21);
        // The turned sequence in mixed case: it must come back the right way round in the case
        // of each of its own bases.
        const std::string forward = mixed(input[2].sequence);
        input[2].sequence = turned(forward);
        input[4].sequence = lower(input[4].sequence);
        AlignRun run = align(dir, loomset::testing::to_fasta(input), "fftns1", mode);
        // setdirection runs twice: the restoration at the end compares with orig, so that file has
        // to be turned like the one being aligned. The assertion also guards the indexing of calls
        // 1 and 3 below.
        ASSERT_EQ(programs(run.calls),
                  (std::vector<std::string>{"replaceu", "makedirectionlist", "setdirection", "setdirection",
                                            "disttbfast", "restoreu"}));
        EXPECT_NE(run.calls[1].find(mode == 1 ? "-r 5000" : "-r 100"), std::string::npos);
        // Comparing two truth values covers both modes in one line: " -d" must be there in mode 2
        // and must be absent in mode 1.
        EXPECT_EQ(run.calls[1].find(" -d") != std::string::npos, mode == 2);
        EXPECT_EQ(run.calls[3], "setdirection -d _direction -i orig -r > origd");
        auto rows = loomset::testing::parse_fasta(run.aligned);
        ASSERT_EQ(rows.size(), input.size());
        // MAFFT marks the turned sequence and aligns it the right way round.
        EXPECT_EQ(rows[2].name, "_R_" + input[2].name);
        // The comparison is with `forward`, since input[2] now holds the other strand. It is exact
        // in case, so each base must have carried its case through both turns.
        EXPECT_EQ(ungapped(rows[2].sequence), forward);
        for (int i : {0, 1, 3, 4}) {
            EXPECT_EQ(rows[i].name, input[i].name);
            EXPECT_EQ(ungapped(rows[i].sequence), input[i].sequence);
        }
    }
}

TEST(MafftDriver, FetchCopiesPreByteForByteAndNeedsResults) {
    TempDir dir;
    // This job is never run, so it has no results and the fetch must throw. FAIL() throws nothing
    // by default, so the catch below cannot hide it.
    MultipleSequenceAlignment job(dir.write("in.fa", ">a\nACGT\n"));
    try {
        job.fetch(dir / "x.fa");
        FAIL() << "fetch without results";
    } catch (const MafftError& e) {
        EXPECT_STREQ(e.what(), "No results to fetch.");
    }
    AlignRun run =
        align(dir, loomset::testing::to_fasta(loomset::testing::related_sequences(4, 50, 2)), "ginsi");
    // align() has already left its alignment in out.fa. Overwriting it makes sure that the
    // equality checked below comes from the second fetch.
    loomset::testing::write_file(dir / "out.fa",
                                 "an older, much longer file that must be replaced entirely\n");
    MultipleSequenceAlignment again(dir / "input.fa");
    again.params.general.strategy = "ginsi";
    Redirect quiet(std::make_shared<StringSink>());
    again.run();
    again.fetch(dir / "out.fa");
    // The results are read while `again` is alive, as its temporary directory goes with it.
    EXPECT_EQ(loomset::testing::read_file(dir / "out.fa"),
              loomset::testing::read_file(*again.results / "pre"));
    EXPECT_EQ(loomset::testing::read_file(dir / "out.fa"), run.aligned);
}

TEST(MafftDriver, TemporaryWorkingDirectoryIsTheObjects) {
    TempDir dir;
    // Declared outside the block so that the path can still be checked once the job is destroyed.
    std::filesystem::path target;
    {
        MultipleSequenceAlignment job(dir.write("in.fa", ">a\nACGTACGT\n>b\nACGTTACGT\n"));
        Redirect quiet(std::make_shared<StringSink>());
        job.run();
        target = *job.target;
        // rfind with position 0 can only match at the very start, so this tests for a prefix.
        EXPECT_EQ(target.filename().string().rfind("mafft_", 0), 0u);
        EXPECT_TRUE(std::filesystem::exists(target / "pre"));
        EXPECT_EQ(*job.results, target);
    }
    EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
}  // namespace loomset::engines::alnbridge
