#include "engines/runner/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>

extern char** environ;

namespace loomset::engines {

namespace {

std::atomic<bool> g_cancel{false};

constexpr int kPollMs = 50;
// How long a child leading its own group gets to clean up after SIGTERM before SIGKILL.
constexpr auto kGrace = std::chrono::milliseconds(300);
// The child's descriptors are placed from copies at 10 and above, so that placing one can
// never overwrite another that is still to be placed.
constexpr int kFirstCopy = 10;

std::string reason(int err) {
    return std::strerror(err);
}

// The file actions and attributes of one spawn, and the copies of the descriptors the child
// gets; the parent closes the copies once the child has its own.
struct SpawnSetup {
    posix_spawn_file_actions_t fa;
    posix_spawnattr_t attr;
    std::vector<Fd> child_ends;
    SpawnSetup() {
        posix_spawn_file_actions_init(&fa);
        posix_spawnattr_init(&attr);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&fa);
        posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// Prepares everything the child needs before it is started. Every step that can fail runs
// here, in this process, so a failure names what could not be prepared; the child itself is
// left with changing folder and placing descriptors known to be good, then starting the program.
class Preparation {
public:
    Preparation(SpawnSetup& s, std::string program) : s_(s), program_(std::move(program)) {}

    [[noreturn]] void fail(const std::string& what, int err, const std::string& path = {}) const {
        throw OSError("Cannot prepare " + what + " of " + program_ + ": " +
                      (path.empty() ? "" : path + ": ") + reason(err));
    }
    void check(int rc, const std::string& what) const {
        if (rc != 0) fail(what, rc);
    }

    void working_folder(const std::filesystem::path& folder) {
        folder_.reset(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!folder_ || ::faccessat(folder_.get(), ".", X_OK, AT_EACCESS) != 0)
            fail("the working folder", errno, folder.string());
        check(posix_spawn_file_actions_addfchdir_np(&s_.fa, folder_.get()), "the working folder");
    }
    // Opens `path` (relative to the working folder) for the child's descriptor `target`.
    void open(int target, const std::filesystem::path& path, int flags, const std::string& what) {
        Fd fd(::openat(folder_ ? folder_.get() : AT_FDCWD, path.c_str(), flags | O_CLOEXEC, 0644));
        if (!fd) fail(what, errno, path.string());
        place(fd.get(), target, what);
    }
    // The child gets a copy of `fd` as `target`.
    void place(int fd, int target, const std::string& what) {
        int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, kFirstCopy);
        if (copy < 0) fail(what, errno);
        s_.child_ends.emplace_back(copy);
        check(posix_spawn_file_actions_adddup2(&s_.fa, copy, target), what);
    }

private:
    SpawnSetup& s_;
    std::string program_;
    Fd folder_;
};

const char* stream_name(int target) {
    return target == 1 ? "the standard output" : "the standard error";
}

// Prepares one standard stream of the child; returns the parent's end of a relayed stream.
std::optional<Fd> plan_stream(Preparation& prep, int target, const StreamTarget& how,
                              const std::string& program) {
    using K = StreamTarget::Kind;
    const std::string what = stream_name(target);
    switch (how.kind) {
        case K::Inherit:
            return std::nullopt;
        case K::Discard:
            prep.open(target, "/dev/null", O_WRONLY, what);
            return std::nullopt;
        case K::File:
            prep.open(target, how.path, O_WRONLY | O_CREAT | O_TRUNC, what);
            return std::nullopt;
        case K::AppendFile:
            prep.open(target, how.path, O_WRONLY | O_CREAT | O_APPEND, what);
            return std::nullopt;
        case K::Sink:
            if (!how.sink) return std::nullopt;
            if (auto* direct = dynamic_cast<FdSink*>(how.sink.get())) {
                prep.place(direct->fd(), target, what);
                return std::nullopt;
            }
            break;
        case K::Output:
            break;
    }
    Pipe p = Pipe::make("Cannot prepare " + what + " of " + program);
    prep.place(p.write.get(), target, what);
    return std::move(p.read);
}

std::vector<std::string> environment_with(const std::vector<std::pair<std::string, std::string>>& extra) {
    std::map<std::string, std::string> replaced(extra.begin(), extra.end());
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry(*e);
        auto eq = entry.find('=');
        if (eq != std::string_view::npos && replaced.count(std::string(entry.substr(0, eq)))) continue;
        env.emplace_back(entry);
    }
    for (const auto& [k, v] : extra)
        env.push_back(k + "=" + v);
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& words) {
    std::vector<char*> out;
    for (auto& w : words)
        out.push_back(w.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

// One relayed descriptor: the parent's reading end and the sink it feeds.
struct Child::Relay {
    Fd fd;
    std::shared_ptr<OutputSink> sink;  // null: the program's output sink
    bool text = true;
    std::string carry;  // an incomplete UTF-8 character held back
    bool open = true;

    void deliver(std::string_view bytes) {
        if (sink)
            sink->write(bytes);
        else
            write_output(bytes);
    }
    // Reads what is there now; at end of file flushes and marks the relay closed.
    void pump() {
        char buf[65536];
        while (open) {
            ssize_t n = ::read(fd.get(), buf, sizeof buf);
            if (n > 0) {
                carry.append(buf, static_cast<std::size_t>(n));
                std::size_t cut = text ? utf8_complete_prefix(carry) : carry.size();
                if (cut > 0) {
                    deliver(std::string_view(carry).substr(0, cut));
                    carry.erase(0, cut);
                }
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (!carry.empty()) deliver(carry);
            carry.clear();
            open = false;
        }
    }
};

Child::Child(const ProgramCall& call) : program_(call.program.string()), group_(call.own_process_group) {
    SpawnSetup s;
    Preparation prep(s, program_);
    if (!call.working_directory.empty()) prep.working_folder(call.working_directory);
    if (call.input)
        prep.open(0, *call.input, O_RDONLY, "the standard input");
    else if (!call.inherit_input)
        prep.open(0, "/dev/null", O_RDONLY, "the standard input");
    std::vector<std::pair<Fd, std::shared_ptr<OutputSink>>> relayed;
    if (auto fd = plan_stream(prep, 1, call.output, program_))
        relayed.emplace_back(std::move(*fd), call.output.sink);
    if (auto fd = plan_stream(prep, 2, call.error, program_))
        relayed.emplace_back(std::move(*fd), call.error.sink);
    for (const auto& [number, fd] : call.descriptors)
        prep.place(fd, number, "the descriptors");
    wake_.reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake_) prep.fail("the watch", errno);

    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGQUIT})
        sigaddset(&defaults, sig);
    const std::string signals = "the signals";
    prep.check(posix_spawnattr_setsigmask(&s.attr, &none), signals);
    prep.check(posix_spawnattr_setsigdefault(&s.attr, &defaults), signals);
    if (group_) {
        flags |= POSIX_SPAWN_SETPGROUP;
        prep.check(posix_spawnattr_setpgroup(&s.attr, 0), "the process group");
    }
    prep.check(posix_spawnattr_setflags(&s.attr, flags), signals);

    std::vector<std::string> words{program_};
    words.insert(words.end(), call.arguments.begin(), call.arguments.end());
    std::vector<std::string> env = environment_with(call.environment);
    std::vector<char*> argv = pointers(words), envp = pointers(env);
    int err = ::posix_spawn(&pid_, argv[0], &s.fa, &s.attr, argv.data(), envp.data());
    if (err != 0) throw OSError("Cannot start " + program_ + ": " + reason(err));
    pidfd_.reset(static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0)));
    for (auto& [fd, sink] : relayed)
        relay(std::move(fd), std::move(sink));
}

Child::~Child() {
    if (reaped_) return;
    begin_stop();
    if (group_) {
        auto deadline = std::chrono::steady_clock::now() + kGrace;
        while (!ended() && std::chrono::steady_clock::now() < deadline)
            ::usleep(10000);
    }
    reap();
}

void Child::relay(Fd fd, std::shared_ptr<OutputSink> sink, bool text) {
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) | O_NONBLOCK);
    Relay r;
    r.fd = std::move(fd);
    r.sink = std::move(sink);
    r.text = text;
    relays_.push_back(std::move(r));
}

void Child::request_stop() noexcept {
    stop_requested_ = true;
    uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wake_.get(), &one, sizeof one);
}

// True when the child has ended (it stays a zombie until reap(), keeping its group id taken).
bool Child::ended() {
    if (pidfd_) {
        pollfd p{pidfd_.get(), POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }
    siginfo_t info{};
    info.si_pid = 0;
    return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid_;
}

// A group leader gets SIGTERM to clean up (wait() or the destructor kills the group later);
// a lone child is killed at once.
void Child::begin_stop() {
    if (group_)
        ::kill(-pid_, SIGTERM);
    else
        ::kill(pid_, SIGKILL);
}

// Kills whatever the child left behind in its group, then collects its status.
ProgramExit Child::reap() {
    if (group_) ::kill(-pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    if (group_) {
        // The killed members end on their own time: give them the grace to be gone, so that
        // nothing of the group outlives the wait.
        auto deadline = std::chrono::steady_clock::now() + kGrace;
        while (::kill(-pid_, 0) == 0 && std::chrono::steady_clock::now() < deadline)
            ::usleep(1000);
    }
    ProgramExit exit;
    if (WIFEXITED(status)) exit.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) exit.signal = WTERMSIG(status);
    return exit;
}

void Child::pump_all() {
    for (auto& r : relays_)
        r.pump();
}

ProgramExit Child::wait(const std::function<void()>& check) {
    using Clock = std::chrono::steady_clock;
    std::exception_ptr error;
    std::optional<Clock::time_point> kill_at;
    while (true) {
        if (!kill_at) {
            try {
                if (check) check();
                throw_if_cancelled();
            } catch (...) {
                error = std::current_exception();
            }
            if (error || stop_requested_) {
                begin_stop();
                kill_at = Clock::now() + kGrace;
            }
        }
        bool overdue = kill_at && Clock::now() >= *kill_at;
        if (overdue && group_) ::kill(-pid_, SIGKILL);
        std::vector<pollfd> fds;
        for (auto& r : relays_)
            if (r.open) fds.push_back({r.fd.get(), POLLIN, 0});
        fds.push_back({wake_.get(), POLLIN, 0});
        if (pidfd_) fds.push_back({pidfd_.get(), POLLIN, 0});
        if (::poll(fds.data(), fds.size(), kPollMs) < 0 && errno != EINTR)
            throw OSError("Cannot wait for " + program_ + ": " + reason(errno));
        uint64_t wakes;
        [[maybe_unused]] auto n = ::read(wake_.get(), &wakes, sizeof wakes);
        bool pipe_ready = false;
        for (auto& r : relays_) {
            if (!r.open) continue;
            for (auto& p : fds)
                if (p.fd == r.fd.get() && p.revents != 0) {
                    pipe_ready = true;
                    r.pump();
                }
        }
        // The exit ends the wait only once no pipe has anything left, so all output is
        // delivered; after a stop, a descendant outside the group cannot hold the wait open.
        if ((!pipe_ready || overdue) && ended()) break;
    }
    ProgramExit exit = reap();
    pump_all();  // whatever the killed group left in the pipes
    if (error) std::rethrow_exception(error);
    return exit;
}

StreamTarget StreamTarget::to_sink(std::shared_ptr<OutputSink> s) {
    if (!s) return inherit();
    return {Kind::Sink, {}, std::move(s)};
}

std::string ProgramExit::describe() const {
    if (signal != 0) {
        const char* name = ::strsignal(signal);
        return "was killed by signal " + std::to_string(signal) + " (" + (name ? name : "unknown") + ")";
    }
    return "ended with exit code " + std::to_string(code);
}

ProgramExit run_program(const ProgramCall& call, const std::function<void()>& check) {
    Child child(call);
    return child.wait(check);
}

void run_program_checked(const ProgramCall& call, const std::function<void()>& check) {
    ProgramExit exit = run_program(call, check);
    if (!exit.ok())
        throw ProgramError(call.program.filename().string() + " " + exit.describe() + " (" +
                           call.program.string() + ")");
}

void request_cancel() noexcept {
    g_cancel.store(true);
}
void reset_cancel() noexcept {
    g_cancel.store(false);
}
bool cancel_requested() noexcept {
    return g_cancel.load();
}
void throw_if_cancelled() {
    if (cancel_requested()) throw Interrupted("Interrupted");
}

}  // namespace loomset::engines
