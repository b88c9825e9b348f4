// Running outside programs: how they ended, where their streams went, and stopping them.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "driver_support.h"
#include "engines/runner/program_run.h"
#include "support/test_support.h"

namespace loomset::engines {
namespace {

using loomset::testing::StringSink;
using loomset::testing::TempDir;

// Wraps a script as "/bin/sh -c script", leaving streams, working folder and process group at
// their defaults for the caller to change.
ProgramCall shell(const std::string& script) {
    ProgramCall call;
    call.program = "/bin/sh";
    call.arguments = {"-c", script};
    return call;
}

TEST(RunProgram, TellsExitCodesSignalsAndFailureToStartApart) {
    EXPECT_TRUE(run_program(shell("exit 0")).ok());
    ProgramExit three = run_program(shell("exit 3"));
    EXPECT_EQ(three.code, 3);
    EXPECT_EQ(three.describe(), "ended with exit code 3");
    // $$ is the shell's own process id, so the shell kills itself and the run ends by signal 9
    // instead of an exit code.
    ProgramExit killed = run_program(shell("kill -KILL $$"));
    EXPECT_EQ(killed.signal, 9);
    // rfind with start 0 can match only at the beginning, so this is a prefix test; the signal's
    // description after the bracket is left open.
    EXPECT_EQ(killed.describe().rfind("was killed by signal 9 (", 0), 0u);
    ProgramCall missing;
    missing.program = "/no/such/program";
    EXPECT_THROW(run_program(missing), OSError);
    // run_program hands back a nonzero exit code as a result, as with code 3 above, while the
    // checked variant turns it into an exception.
    EXPECT_THROW(run_program_checked(shell("exit 1")), ProgramError);
}

// A folder or file the child needs but cannot have is not a program that cannot start: the
// message says which of the two went wrong, and what could not be prepared.
TEST(RunProgram, TellsWhatCouldNotBePreparedFromAProgramThatCannotStart) {
    TempDir dir;
    const std::string gone = (dir / "gone").string();
    const std::string file = dir.write("file.txt", "").string();
    // Each case breaks one part of a call that would otherwise succeed, and carries the exact
    // message expected for it.
    struct Case {
        const char* name;
        std::function<void(ProgramCall&)> change;
        std::string message;
    } cases[] = {
        {"missing working folder", [&](ProgramCall& c) { c.working_directory = gone; },
         "Cannot prepare the working folder of /bin/sh: " + gone + ": No such file or directory"},
        {"working folder is a file", [&](ProgramCall& c) { c.working_directory = file; },
         "Cannot prepare the working folder of /bin/sh: " + file + ": Not a directory"},
        {"missing input", [&](ProgramCall& c) { c.input = gone; },
         "Cannot prepare the standard input of /bin/sh: " + gone + ": No such file or directory"},
        {"output in a missing folder", [&](ProgramCall& c) { c.output = StreamTarget::file(gone + "/out"); },
         "Cannot prepare the standard output of /bin/sh: " + gone + "/out: No such file or directory"},
        {"error in a missing folder", [&](ProgramCall& c) { c.error = StreamTarget::append(gone + "/err"); },
         "Cannot prepare the standard error of /bin/sh: " + gone + "/err: No such file or directory"},
        {"missing program in a good folder",
         [&](ProgramCall& c) {
             // The folder exists here, so the program itself is the only thing that can fail, and
             // the message must say "Cannot start" rather than "Cannot prepare".
             c.program = dir / "nothing";
             c.working_directory = dir.path();
         },
         "Cannot start " + (dir / "nothing").string() + ": No such file or directory"},
    };
    for (const auto& c : cases) {
        ProgramCall call = shell("exit 0");
        c.change(call);
        try {
            run_program(call);
            // Reached only when nothing was thrown; without it a case that ran normally would pass
            // unnoticed.
            ADD_FAILURE() << c.name << ": ran";
        } catch (const OSError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.name;
        }
    }
    // Relative input and output files count from the working folder.
    ProgramCall relative = shell("cat");
    relative.working_directory = dir.path();
    relative.input = "file.txt";
    relative.output = StreamTarget::file("copy.txt");
    EXPECT_TRUE(run_program(relative).ok());
    EXPECT_TRUE(std::filesystem::exists(dir / "copy.txt"));
}

TEST(RunProgram, RelaysBothStreamsCompletelyAndWritesFiles) {
    TempDir dir;
    auto out = std::make_shared<StringSink>();
    auto err = std::make_shared<StringSink>();
    // Both amounts are far larger than a pipe's buffer. The shell still holds its standard output
    // open while the second pipeline fills standard error, so a reader that drained one stream to
    // its end before touching the other would hang.
    ProgramCall call =
        shell("head -c 3000000 /dev/zero | tr '\\0' o; head -c 2000000 /dev/zero | tr '\\0' e >&2");
    call.output = StreamTarget::to_sink(out);
    call.error = StreamTarget::to_sink(err);
    ASSERT_TRUE(run_program(call).ok());
    EXPECT_EQ(out->text(), std::string(3000000, 'o'));
    EXPECT_EQ(err->text(), std::string(2000000, 'e'));

    ProgramCall to_file = shell("cat; echo more");
    to_file.input = dir.write("in.txt", "input\n");
    to_file.output = StreamTarget::file(dir / "out.txt");
    // The old content is 31 bytes and the new one 11, so a file that was overwritten without being
    // truncated would show a leftover tail.
    loomset::testing::write_file(dir / "out.txt", "an old and much longer content\n");
    ASSERT_TRUE(run_program(to_file).ok());
    EXPECT_EQ(loomset::testing::read_file(dir / "out.txt"), "input\nmore\n");

    // Without an input file the program reads nothing.
    ProgramCall reader = shell("wc -c");
    // A fresh sink is needed, since the old one still holds the three million letters from the
    // first run.
    reader.output = StreamTarget::to_sink(out = std::make_shared<StringSink>());
    run_program(reader);
    EXPECT_EQ(out->text(), "0\n");
}

// The script prints the first byte of a character, waits 20 ms and then prints the rest, so a
// plain relay would likely pass on a broken character. The relay has to hold an unfinished one
// back until its remaining bytes arrive; the samples take two to four bytes in UTF-8.
TEST(RunProgram, NeverSplitsAUtf8CharacterAcrossWrites) {
    // Keeps the writes apart, because a sink that joined them would hide where the text was cut.
    struct Pieces : OutputSink {
        std::vector<std::string> parts;
        void write(std::string_view t) override { parts.emplace_back(t); }
    };
    auto pieces = std::make_shared<Pieces>();
    ProgramCall call = shell(
        "for c in 'Ã' '¼' 'â' '✓' '𝔸'; do printf '%s' \"$c\" | head -c 1; sleep 0.02; "
        "printf '%s' \"$c\" | tail -c +2; done");
    call.output = StreamTarget::to_sink(pieces);
    run_program(call);
    std::string all;
    for (const auto& p : pieces->parts) {
        // A piece whose complete prefix is its whole length ends on a character boundary.
        EXPECT_EQ(utf8_complete_prefix(p), p.size()) << p;
        all += p;
    }
    EXPECT_EQ(all, "Ã¼â✓𝔸");
}

TEST(RunProgram, ACancelStopsTheProgramAndItsGroupAtOnce) {
    TempDir dir;
    // The shell starts sleep in the background, records its process id and waits. Sleep is
    // therefore a grandchild of the test, which killing the shell alone would leave running; the
    // separate process group lets the stop reach both.
    ProgramCall call = shell("sleep 30 & echo $! > " + (dir / "pid").string() + "; wait");
    call.own_process_group = true;
    auto start = std::chrono::steady_clock::now();
    auto deadline = start + std::chrono::milliseconds(300);
    // The callback is polled while the program runs, and what it throws comes out of run_program.
    // The 300 ms give the shell time to write the pid file that is read next.
    EXPECT_THROW(run_program(call,
                             [&] {
                                 if (std::chrono::steady_clock::now() > deadline)
                                     throw Interrupted("Interrupted");
                             }),
                 Interrupted);
    std::string pid = loomset::testing::read_file(dir / "pid");
    ASSERT_FALSE(pid.empty());
    // The grandchild went with the group (a zombie until init reaps it, at most).
    std::string stat;
    try {
        // echo ended the pid with a newline, which substr cuts off. If the process is already gone
        // the read fails and stat stays empty, which counts as success.
        stat = loomset::testing::read_file("/proc/" + pid.substr(0, pid.size() - 1) + "/stat");
    } catch (...) {
    }
    if (!stat.empty()) {
        // The state letter follows the bracketed command name, as in "123 (sleep) Z", so it sits
        // two characters after the found ") ".
        EXPECT_EQ(stat[stat.find(") ") + 2], 'Z');
    }
}

TEST(RunProgram, TheProcessWideCancelRequestStopsToo) {
    // The request is made before the program starts and must still stop it. It has to be reset
    // afterwards, as it applies to the whole process and not to one run.
    request_cancel();
    EXPECT_THROW(run_program(shell("sleep 30")), Interrupted);
    reset_cancel();
    EXPECT_TRUE(run_program(shell("true")).ok());
}

}  // namespace
}  // namespace loomset::engines
