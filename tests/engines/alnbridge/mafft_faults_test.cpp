// What the MAFFT driver does when things go wrong: missing, crashing, killed or chatty engine
// programs, input that is not FASTA, a cancel in the middle, and the child of launch().

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "driver_support.h"
#include "engines/alnbridge/multiple_sequence_alignment.h"
#include "engines/runner/program_run.h"
#include "random_alignment.h"
#include "support/test_support.h"

namespace loomset::engines::alnbridge {
namespace {

namespace fs = std::filesystem;
using loomset::testing::StringSink;
using loomset::testing::TempDir;

// A folder of stand-in MAFFT programs: every program the script may call is a shell script.
fs::path fake_prefix(const TempDir& dir, const std::string& disttbfast_body) {
    // The folder lies inside the test's TempDir, next to the input.
    fs::path prefix = dir / "bin";
    fs::create_directories(prefix);
    // Writes one script and sets its execute permission, without which the driver could not start
    // it.
    auto put = [&](const std::string& name, const std::string& body) {
        loomset::testing::write_file(prefix / name, "#!/bin/sh\n" + body);
        ::chmod((prefix / name).c_str(), 0755);
    };
    put("countlen", "echo '300 x 20 - 20 d'\n");
    // The case keepers around the alignment pass their file through: "-i orig", "-a pre".
    put("replaceu", "cat \"$2\"\n");
    // The real call is "-a pre -i orig", so the second argument is pre and the orig after it is
    // ignored: what disttbfast printed becomes the final alignment unchanged.
    put("restoreu", "cat \"$2\"\n");
    // This is the only aligning program in the folder. Tests using it must therefore end in
    // FFT-NS-1, as they do when they leave the strategy unset; G-INS-i would need tbfast and
    // dvtditr.
    put("disttbfast", disttbfast_body);
    return prefix;
}

std::string small_fasta() {
    return ">a\nACGTACGTAC\n>b\nACGTTCGTAC\n";
}

TEST(MafftFaults, MissingProgramIsAnOSErrorNamingIt) {
    TempDir dir;
    MultipleSequenceAlignment job(dir.write("in.fa", small_fasta()));
    job.params.general.strategy = "fftns1";
    // This folder is never created, so the first start already fails.
    job.prefix = dir / "nowhere";
    try {
        job.run();
        FAIL() << "ran without its program";
    } catch (const OSError& e) {
        // replaceu is the first program the script calls.
        EXPECT_NE(std::string(e.what()).find("Cannot start " + (dir / "nowhere" / "replaceu").string()),
                  std::string::npos)
            << e.what();
    }
    // A failed run must leave results empty, because a set value is what tells the caller that
    // there is something to fetch.
    EXPECT_FALSE(job.results);
}

TEST(MafftFaults, CrashingKilledAndFailingProgramsAreTold) {
    // In the bodies, $$ is the process id of the script's own shell, so the program itself dies by
    // the signal. Signal 11 is SIGSEGV and signal 9 is SIGKILL, which a program cannot catch; the
    // third case ends normally with a nonzero code.
    struct Case {
        const char* body;
        const char* expected;
    } cases[] = {
        {"kill -SEGV $$\n", "disttbfast was killed by signal 11"},
        {"kill -KILL $$\n", "disttbfast was killed by signal 9"},
        {"echo broken >&2; exit 3\n", "disttbfast ended with exit code 3"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        MultipleSequenceAlignment job(dir.write("in.fa", small_fasta()));
        job.prefix = fake_prefix(dir, c.body);
        job.log = std::make_shared<StringSink>();
        Redirect quiet(std::make_shared<StringSink>());
        // Taken before the run so that the check after the catch can tell whether the exception
        // left the process in another directory.
        fs::path before = fs::current_path();
        try {
            job.run();
            FAIL() << "no error for " << c.body;
        } catch (const ProgramError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
        EXPECT_EQ(fs::current_path(), before);  // the working directory came back
    }
}

TEST(MafftFaults, MegabytesOfMessagesAllReachTheLog) {
    TempDir dir;
    MultipleSequenceAlignment job(dir.write("in.fa", small_fasta()));
    // 4 MB on standard error, the alignment on standard output.
    job.prefix = fake_prefix(dir,
                             "head -c 4000000 /dev/zero | tr '\\0' 'm' >&2\n"
                             "printf '>a\\nACGT\\n>b\\nACGT\\n'\n");
    // Four million bytes are far more than a pipe holds. The driver has to empty standard error
    // while the program is still running, or the program would block on its write and never end.
    auto log = std::make_shared<StringSink>();
    job.log = log;
    Redirect quiet(std::make_shared<StringSink>());
    job.run();
    EXPECT_EQ(job.strategy, "FFT-NS-1");
    // The exact size shows that nothing was lost and that nothing else was mixed into the log.
    EXPECT_EQ(log->text().size(), 4000000u);
    EXPECT_EQ(loomset::testing::read_file(*job.results / "pre"), ">a\nACGT\n>b\nACGT\n");
}

TEST(MafftFaults, InputThatIsNotFastaIsRefusedNamingTheFile) {
    struct Case {
        const char* content;
        const char* message;
    } cases[] = {
        {"this is not fasta\n>a\nACGT\n", "is not a FASTA file: line 1 does not start with \">\"."},
        {"\n\n  \nACGT\n", "is not a FASTA file: line 4 does not start with \">\"."},
        {"", "holds no sequences."},
    };
    for (const auto& c : cases) {
        TempDir dir;
        auto file = dir.write("bad.txt", c.content);
        MultipleSequenceAlignment job(file);
        job.params.general.strategy = "ginsi";
        try {
            job.run();
            FAIL() << "accepted " << c.content;
        } catch (const ValueError& e) {
            // The whole message is compared, with the path in double quotes at its front.
            EXPECT_EQ(std::string(e.what()), "\"" + file.string() + "\" " + c.message);
        }
    }
}

// Counts the processes whose command line mentions `word`, leaving this one out.
int processes_running(const std::string& word) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const auto name = entry.path().filename().string();
        // In /proc the entries whose names are all digits are processes; others, such as
        // "meminfo", are passed over.
        if (name.find_first_not_of("0123456789") != std::string::npos || name == std::to_string(::getpid()))
            continue;
        // A process may end between the listing and the reads: it is then not running.
        std::string cmd;
        std::string stat;
        try {
            cmd = loomset::testing::read_file(entry.path() / "cmdline");
            stat = loomset::testing::read_file(entry.path() / "stat");
        } catch (const std::runtime_error&) {
            continue;
        }
        // The stat line reads like "123 (name) S 1 ...", so the state letter stands two characters
        // after the ") " found here. Z marks a process that has ended but has not been collected
        // by its parent, and it does not count as running.
        auto state = stat.find(") ");
        if (state != std::string::npos && stat[state + 2] == 'Z') continue;
        if (cmd.find(word) != std::string::npos) ++n;
    }
    return n;
}

TEST(MafftFaults, CancelInTheMiddleStopsTheEngineAtOnce) {
    TempDir dir;
    // The input is large so that the engine is still at work when the cancel arrives.
    auto input = loomset::testing::related_sequences(120, 600, 5);
    MultipleSequenceAlignment job(dir.write("big.fa", loomset::testing::to_fasta(input)));
    job.params.general.strategy = "ginsi";
    job.prefix = default_mafft_prefix();
    auto log = std::make_shared<StringSink>();
    job.log = log;
    // Atomic because the canceller thread sets it while the job's check reads it.
    std::atomic<bool> stop{false};
    // The job is cancelled by an exception: once `stop` is set, the next call of this check
    // throws, and run() must end its engine before letting Interrupted through.
    job.check = [&] {
        if (stop) throw Interrupted("Interrupted");
    };
    std::thread canceller([&] {
        // Cancel once the aligning program is at work (replaceu talks first).
        while (log->text().find("All-to-all alignment") == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        stop = true;
    });
    Redirect quiet(std::make_shared<StringSink>());
    // EXPECT_THROW lets the test go on after a failure, so the join below is reached; destroying a
    // thread that was not joined would end the whole test program.
    EXPECT_THROW(job.run(), Interrupted);
    canceller.join();
    EXPECT_FALSE(job.results);
    // Appending an empty path adds the trailing slash, so only paths inside this job's directory
    // match. `target` is still set after the cancel, unlike `results`.
    EXPECT_EQ(processes_running((*job.target / "").string()), 0);
    EXPECT_EQ(processes_running("tbfast _ -u"), 0);
}

TEST(MafftLaunch, RunsInAChildAndKeepsTheResult) {
    TempDir dir;
    auto input = loomset::testing::related_sequences(8, 90, 13);
    MultipleSequenceAlignment job(dir.write("in.fa", loomset::testing::to_fasta(input)));
    job.params.general.strategy = "ginsi";
    auto log = std::make_shared<StringSink>();
    job.log = log;
    auto printed = std::make_shared<StringSink>();
    fs::path target;
    {
        Redirect r(printed);
        job.launch();
        // The path is copied out inside the block, after launch() has brought the child's results
        // back to this object.
        target = *job.results;
    }
    EXPECT_EQ(job.strategy, "G-INS-i");
    EXPECT_EQ(target.filename().string().rfind("mafft_", 0), 0u);
    EXPECT_NE(printed->text().find("Strategy: G-INS-i\n"), std::string::npos);
    EXPECT_NE(log->text().find("tbfast"), std::string::npos);  // the engine's messages, from the child
    job.fetch(dir / "out.fa");
    EXPECT_EQ(loomset::testing::parse_fasta(loomset::testing::read_file(dir / "out.fa")).size(),
              input.size());
}

// The same kinds of failure that run() reports as a ProgramError with details come out of launch()
// as one fixed MafftError; the details are left to the log.
TEST(MafftLaunch, AChildThatFailsGivesTheInternalErrorMessage) {
    for (const char* body : {"kill -SEGV $$\n", "exit 1\n"}) {
        TempDir dir;
        MultipleSequenceAlignment job(dir.write("in.fa", small_fasta()));
        job.prefix = fake_prefix(dir, body);
        job.log = std::make_shared<StringSink>();
        try {
            job.launch();
            FAIL() << body;
        } catch (const MafftError& e) {
            EXPECT_STREQ(e.what(), "MAFFT internal error, please check logs.");
        }
        EXPECT_FALSE(job.results);
    }
}

TEST(MafftQuick, PrintsTheAlignmentAndALineBreak) {
    TempDir dir;
    auto input =
        dir.write("in.fa", loomset::testing::to_fasta(loomset::testing::related_sequences(5, 70, 4)));
    QuickArguments args;
    args.input = input;
    args.save = dir / "saved.fa";
    loomset::testing::write_file(*args.save, "old content that must go away, all of it, every byte\n");
    fftns1(args);
    // The reference comes from the class itself with the same strategy, so the quick function is
    // held to exactly the same bytes.
    MultipleSequenceAlignment ref(input);
    ref.params.general.strategy = "fftns1";
    Redirect quiet(std::make_shared<StringSink>());
    ref.run();
    std::string pre = loomset::testing::read_file(*ref.results / "pre");
    // The saved file is the alignment followed by one extra line break, with nothing left of the
    // old content.
    EXPECT_EQ(loomset::testing::read_file(*args.save), pre + "\n");

    // Without save: the alignment alone goes to the output sink.
    args.save.reset();
    auto out = std::make_shared<StringSink>();
    {
        // `quiet` is still in force here, and this inner Redirect takes over for the block. The
        // exact comparison afterwards also shows that the strategy lines printed by a plain run
        // stay out of the output.
        Redirect r(out);
        fftns1(args);
    }
    EXPECT_EQ(out->text(), pre + "\n");
}

}  // namespace
}  // namespace loomset::engines::alnbridge
