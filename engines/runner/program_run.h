#pragma once
// Runs an outside program as a child process and waits for it, without Qt: the one runner
// of the framework's Process (loomset-worker jobs) and of the engine drivers (MAFFT's
// programs, FastTree). The child is started with posix_spawn (never a bare fork of a possibly
// multithreaded process); its exit and its relayed pipes are watched with poll, and a
// cancellation check runs between polls, so a cancel stops the child within ~50 ms.
//
// How a run ends is told apart: the working folder or a descriptor could not be prepared
// (OSError "Cannot prepare ..."), the program could not be started (OSError "Cannot start
// ..."), or it ran and ended with an exit code or was killed by a signal (ProgramExit).

#include <sys/types.h>

#include <atomic>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engines/runner/descriptors.h"
#include "library/util/error.h"
#include "library/util/output.h"

namespace loomset::engines {

// An engine program that could not do its job: non-zero exit, crash or kill.
LOOMSET_ERROR_KIND(ProgramError, Error);
// The work was cancelled while a program ran; the program was stopped first.
LOOMSET_ERROR_KIND(Interrupted, Error);

// Where one standard stream of a child goes.
struct StreamTarget {
    enum class Kind { Inherit, Discard, File, AppendFile, Sink, Output };
    Kind kind = Kind::Inherit;
    std::filesystem::path path;
    std::shared_ptr<OutputSink> sink;

    static StreamTarget inherit() { return {}; }
    static StreamTarget discard() { return {Kind::Discard, {}, {}}; }
    // Written afresh.
    static StreamTarget file(std::filesystem::path p) { return {Kind::File, std::move(p), {}}; }
    static StreamTarget append(std::filesystem::path p) { return {Kind::AppendFile, std::move(p), {}}; }
    // Relayed into `s`; a null sink inherits the stream instead.
    static StreamTarget to_sink(std::shared_ptr<OutputSink> s);
    // Relayed into the program's output sink (write_output).
    static StreamTarget output() { return {Kind::Output, {}, {}}; }
};

struct ProgramCall {
    std::filesystem::path program;
    std::vector<std::string> arguments;
    std::filesystem::path working_directory;  // empty: the current one
    // Standard input: this file, else empty (/dev/null) unless `inherit_input`. Relative paths
    // of the input and of output files count from the working directory.
    std::optional<std::filesystem::path> input;
    bool inherit_input = false;
    StreamTarget output = StreamTarget::discard();
    StreamTarget error = StreamTarget::inherit();
    // The child leads a process group of its own, so stopping it also stops what it started.
    bool own_process_group = false;
    std::vector<std::pair<std::string, std::string>> environment;  // set or replaced
    // Further descriptors of the caller, handed to the child under the given numbers (0 to 9):
    // {number in the child, descriptor here}. They win over `input`, `output` and `error`.
    std::vector<std::pair<int, int>> descriptors;
};

struct ProgramExit {
    int code = 0;    // exit status when the program exited
    int signal = 0;  // the signal that ended it, or 0
    bool ok() const { return code == 0 && signal == 0; }
    // "ended with exit code 3", "was killed by signal 9 (Killed)".
    std::string describe() const;
};

// A started child program. A child still running when the object goes away is stopped (a
// group leader gets SIGTERM and a short chance to clean up, then SIGKILL) and reaped.
class Child {
public:
    // Prepares the working folder and the descriptors, then starts the program. Throws
    // OSError "Cannot prepare the ... of PROGRAM: ..." or "Cannot start PROGRAM: ...".
    explicit Child(const ProgramCall& call);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }

    // Relays `fd` (taken over) while waiting: into `sink` (the output sink when null), in
    // whole UTF-8 characters when `text`, else byte by byte as it comes.
    void relay(Fd fd, std::shared_ptr<OutputSink> sink, bool text = true);

    // From any thread: asks wait() to stop the child; wait() then returns how it ended.
    void request_stop() noexcept;

    // Relays the output until the child has ended and all its output is delivered, then
    // reaps it. `check` runs between polls: when it throws, or the process-wide cancel is
    // requested, the child is stopped and reaped first, then the error is thrown (Interrupted
    // for the cancel). Whatever the child's group left running is killed.
    ProgramExit wait(const std::function<void()>& check = {});

private:
    struct Relay;
    bool ended();
    void begin_stop();
    ProgramExit reap();
    void pump_all();

    std::string program_;
    pid_t pid_ = -1;
    bool group_ = false;
    bool reaped_ = false;
    Fd pidfd_;
    Fd wake_;
    std::atomic<bool> stop_requested_{false};
    std::vector<Relay> relays_;
};

// Runs `call` to its end. Throws OSError when the program cannot be prepared or started, and
// Interrupted (after stopping the child) when a cancel was requested or `check` throws;
// the exception `check` threw is rethrown as it is.
ProgramExit run_program(const ProgramCall& call, const std::function<void()>& check = {});
// As run_program, and throws ProgramError naming the program unless it ends with code 0.
void run_program_checked(const ProgramCall& call, const std::function<void()>& check = {});

// The process-wide cancel request: set from a signal handler of a worker process.
void request_cancel() noexcept;
void reset_cancel() noexcept;
bool cancel_requested() noexcept;
// Throws Interrupted when a cancel was requested.
void throw_if_cancelled();

}  // namespace loomset::engines
