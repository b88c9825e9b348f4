/*
 * Recognises a job call, sets up signal handling, runs the named job and catches whatever it
 * throws. Under the protocol a word on the control channel says which outcome follows on the data
 * channel: one message for a result, three for an error (kind, message, trace).
 * run_job_command_line closes both channels after the last message.
 */
#include "app/loomset-worker/job_runner.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "common/worker/protocol.h"
#include "engines/runner/program_run.h"
#include "library/util/error.h"

namespace loomset::worker {

namespace {

// Runs in signal context, so what it calls must be async-signal-safe; it only records the request.
void on_cancel_signal(int) {
    engines::request_cancel();
}

std::string trace_text(const std::string& job, const std::string& kind, const std::string& message) {
    return "In job " + job + " of child process " + std::to_string(::getpid()) + ":\n  " + kind + ": " +
           message;
}

// With the protocol an error still returns 0, because the messages carry the failure; without it,
// the exit code does.
int report(bool protocol, const std::string& job, const std::string& kind, const std::string& message) {
    if (!protocol) {
        std::string line = kind + ": " + message + "\n";
        engines::write_all(2, line);
        return 1;
    }
    protocol::send_message(protocol::kControlFd, protocol::kException);
    protocol::send_message(protocol::kDataFd, kind);
    protocol::send_message(protocol::kDataFd, message);
    protocol::send_message(protocol::kDataFd, trace_text(job, kind, message));
    return 0;
}

}  // namespace

void install_cancel_handlers() {
    // Zeroed, so SA_RESTART is off: a blocking call such as read that one of these signals
    // interrupts can return with EINTR instead of being resumed.
    struct sigaction sa {};
    sa.sa_handler = on_cancel_signal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Covers a parent that died before the prctl call above, for whose death no signal would come.
    if (::getppid() == 1) engines::request_cancel();  // the parent is already gone
}

int run_job(const JobTable& jobs, const std::string& name, const std::vector<std::string>& arguments,
            bool protocol) {
    std::string result;
    try {
        auto it = jobs.find(name);
        if (it == jobs.end()) throw ValueError("Unknown job: '" + name + "'");
        result = it->second(arguments);
    } catch (const std::exception& e) {
        std::fflush(stdout);
        return report(protocol, name, error_kind(e), e.what());
    } catch (...) {
        std::fflush(stdout);
        return report(protocol, name, "Error", "Unknown error");
    }
    // Pushes out the job's buffered output before the result is announced, as both error paths do.
    std::fflush(stdout);
    if (protocol) {
        protocol::send_message(protocol::kControlFd, protocol::kResult);
        protocol::send_message(protocol::kDataFd, result);
    }
    return 0;
}

int run_job_command_line(const JobTable& jobs, int argc, char** argv) {
    int i = 1;
    bool protocol = false;
    if (i < argc && std::strcmp(argv[i], "--protocol") == 0) {
        protocol = true;
        ++i;
    }
    // "--protocol" without "--job NAME" is no job call either. For "--protocol --job work_mafft in
    // out", i is 2 here, the name is argv[3] and the arguments start at argv[4].
    if (i + 1 >= argc || std::strcmp(argv[i], "--job") != 0) return -1;
    std::string name = argv[i + 1];
    std::vector<std::string> arguments(argv + i + 2, argv + argc);
    install_cancel_handlers();
    int code = run_job(jobs, name, arguments, protocol);
    if (protocol) {
        ::close(protocol::kControlFd);
        ::close(protocol::kDataFd);
    }
    return code;
}

}  // namespace loomset::worker
