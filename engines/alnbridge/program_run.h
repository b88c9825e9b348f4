#pragma once
// Runs an outside program (one of an engine's executables) as a child process and waits
// for it, without Qt. The child is started with posix_spawn (never a bare fork of a possibly
// multithreaded process); its exit and its relayed pipes are watched with poll, and a
// cancellation check runs between polls, so a cancel stops the child within ~50 ms.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/util/error.h"
#include "library/util/output.h"

namespace loomset::engines {

// An engine program that could not do its job: non-zero exit, crash or kill.
LOOMSET_ERROR_KIND(ProgramError, Error);
// The work was cancelled while a program ran; the program was stopped first.
LOOMSET_ERROR_KIND(Interrupted, Error);

// A sink that writes straight to a file descriptor. A child whose stream goes to such a sink
// gets the descriptor itself, so its output takes no detour through this process.
class FdSink : public OutputSink {
public:
    explicit FdSink(int fd) : fd_(fd) {}
    void write(std::string_view text) override;
    int fd() const { return fd_; }

private:
    int fd_;
};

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
    // Standard input: this file, else empty (/dev/null) unless `inherit_input`.
    std::optional<std::filesystem::path> input;
    bool inherit_input = false;
    StreamTarget output = StreamTarget::discard();
    StreamTarget error = StreamTarget::inherit();
    // The child leads a process group of its own, so stopping it also stops what it started.
    bool own_process_group = false;
    std::vector<std::pair<std::string, std::string>> environment;  // set or replaced
};

struct ProgramExit {
    int code = 0;    // exit status when the program exited
    int signal = 0;  // the signal that ended it, or 0
    bool ok() const { return code == 0 && signal == 0; }
    // "ended with exit code 3", "was killed by signal 9 (Killed)".
    std::string describe() const;
};

// Runs `call` to its end. Throws OSError when the program cannot be started, and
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

// Length of the longest prefix of `text` that ends on a whole UTF-8 character, so that text
// relayed in chunks never splits one.
std::size_t utf8_complete_prefix(std::string_view text);

}  // namespace loomset::engines
