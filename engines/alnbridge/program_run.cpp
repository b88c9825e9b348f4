#include "engines/alnbridge/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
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
constexpr int kGraceMs = 300;

std::string errno_text(int err) {
    return std::strerror(err);
}

class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    Fd& operator=(Fd&& o) noexcept {
        reset(std::exchange(o.fd_, -1));
        return *this;
    }
    ~Fd() { reset(); }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int get() const { return fd_; }

private:
    int fd_ = -1;
};

// One relayed stream: the parent's reading end and the sink it feeds.
struct Relay {
    Fd fd;
    std::shared_ptr<OutputSink> sink;  // null: the program's output sink
    std::string carry;                 // an incomplete UTF-8 character held back
    bool open = true;

    void deliver(std::string_view text) {
        if (sink)
            sink->write(text);
        else
            write_output(text);
    }
    // Reads what is there now; at end of file flushes and marks the relay closed.
    void pump() {
        char buf[65536];
        while (open) {
            ssize_t n = ::read(fd.get(), buf, sizeof buf);
            if (n > 0) {
                carry.append(buf, static_cast<std::size_t>(n));
                std::size_t cut = utf8_complete_prefix(carry);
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

struct SpawnSetup {
    posix_spawn_file_actions_t fa;
    posix_spawnattr_t attr;
    std::vector<Fd> child_ends;  // closed by the parent once the child has its copies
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

// Prepares one standard stream of the child; returns the parent's relay, if the stream is relayed.
std::optional<Relay> plan_stream(SpawnSetup& s, int target, const StreamTarget& how) {
    using K = StreamTarget::Kind;
    switch (how.kind) {
        case K::Inherit:
            return std::nullopt;
        case K::Discard:
            posix_spawn_file_actions_addopen(&s.fa, target, "/dev/null", O_WRONLY, 0);
            return std::nullopt;
        case K::File:
            posix_spawn_file_actions_addopen(&s.fa, target, how.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0644);
            return std::nullopt;
        case K::AppendFile:
            posix_spawn_file_actions_addopen(&s.fa, target, how.path.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                             0644);
            return std::nullopt;
        case K::Sink:
            if (!how.sink) return std::nullopt;
            if (auto* direct = dynamic_cast<FdSink*>(how.sink.get())) {
                // A copy, since the other stream's plan may replace the original first (1 and 2).
                int copy = ::fcntl(direct->fd(), F_DUPFD_CLOEXEC, 10);
                if (copy < 0) throw OSError("Cannot pass on a descriptor: " + errno_text(errno));
                s.child_ends.emplace_back(copy);
                posix_spawn_file_actions_adddup2(&s.fa, copy, target);
                return std::nullopt;
            }
            break;
        case K::Output:
            break;
    }
    int p[2];
    if (::pipe2(p, O_CLOEXEC) != 0) throw OSError("Cannot create a pipe: " + errno_text(errno));
    ::fcntl(p[0], F_SETFL, O_NONBLOCK);
    posix_spawn_file_actions_adddup2(&s.fa, p[1], target);
    s.child_ends.emplace_back(p[1]);
    Relay relay;
    relay.fd.reset(p[0]);
    relay.sink = how.kind == K::Sink ? how.sink : nullptr;
    return relay;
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

// A started child: its id, a descriptor that becomes readable when it ends (when the kernel
// offers one), and whether it was reaped.
class Child {
public:
    Child(pid_t pid, bool group) : pid_(pid), group_(group) {
        pidfd_.reset(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    }
    ~Child() {
        if (!reaped_) {
            stop();
        }
    }
    int pidfd() const { return pidfd_.get(); }
    bool group() const { return group_; }

    // True when the child has ended (it stays a zombie until reap(), keeping its group id taken).
    bool ended() {
        if (pidfd_.get() >= 0) {
            pollfd p{pidfd_.get(), POLLIN, 0};
            return ::poll(&p, 1, 0) > 0;
        }
        siginfo_t info{};
        info.si_pid = 0;
        return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == pid_;
    }
    void wait_ended(int timeout_ms) {
        for (int waited = 0; waited < timeout_ms && !ended(); waited += 10)
            ::usleep(10000);
    }
    // Kills whatever the child left behind in its group, then collects its status.
    ProgramExit reap() {
        if (group_) ::kill(-pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        reaped_ = true;
        ProgramExit exit;
        if (WIFEXITED(status)) exit.code = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) exit.signal = WTERMSIG(status);
        return exit;
    }
    // Stops the child at once (a group leader first gets a short chance to clean up) and reaps it.
    void stop() {
        if (group_) {
            ::kill(-pid_, SIGTERM);
            wait_ended(kGraceMs);
            ::kill(-pid_, SIGKILL);
        } else {
            ::kill(pid_, SIGKILL);
        }
        reap();
    }

private:
    pid_t pid_;
    bool group_;
    Fd pidfd_;
    bool reaped_ = false;
};

}  // namespace

void FdSink::write(std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return;  // a closed log must not end the work
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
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
    SpawnSetup s;
    if (!call.working_directory.empty())
        posix_spawn_file_actions_addchdir_np(&s.fa, call.working_directory.c_str());
    if (call.input)
        posix_spawn_file_actions_addopen(&s.fa, 0, call.input->c_str(), O_RDONLY, 0);
    else if (!call.inherit_input)
        posix_spawn_file_actions_addopen(&s.fa, 0, "/dev/null", O_RDONLY, 0);
    std::vector<Relay> relays;
    if (auto r = plan_stream(s, 1, call.output)) relays.push_back(std::move(*r));
    if (auto r = plan_stream(s, 2, call.error)) relays.push_back(std::move(*r));

    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGQUIT})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&s.attr, &none);
    posix_spawnattr_setsigdefault(&s.attr, &defaults);
    if (call.own_process_group) {
        flags |= POSIX_SPAWN_SETPGROUP;
        posix_spawnattr_setpgroup(&s.attr, 0);
    }
    posix_spawnattr_setflags(&s.attr, flags);

    std::vector<std::string> words;
    words.push_back(call.program.string());
    words.insert(words.end(), call.arguments.begin(), call.arguments.end());
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = environment_with(call.environment);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = -1;
    int err = ::posix_spawn(&pid, argv[0], &s.fa, &s.attr, argv.data(), envp.data());
    s.child_ends.clear();
    if (err != 0) throw OSError("Cannot start " + call.program.string() + ": " + errno_text(err));

    Child child(pid, call.own_process_group);
    while (true) {
        try {
            if (check) check();
            throw_if_cancelled();
        } catch (...) {
            child.stop();
            throw;
        }
        std::vector<pollfd> fds;
        for (auto& r : relays)
            if (r.open) fds.push_back({r.fd.get(), POLLIN, 0});
        if (child.pidfd() >= 0) fds.push_back({child.pidfd(), POLLIN, 0});
        int n = ::poll(fds.data(), fds.size(), kPollMs);
        if (n < 0 && errno != EINTR) throw OSError("Cannot wait for " + call.program.string());
        bool pipe_ready = false;
        for (auto& r : relays) {
            if (!r.open) continue;
            for (auto& p : fds)
                if (p.fd == r.fd.get() && p.revents != 0) {
                    pipe_ready = true;
                    r.pump();
                }
        }
        // The exit ends the wait only once no pipe has anything left, so all output is delivered.
        if (!pipe_ready && child.ended()) break;
    }
    ProgramExit exit = child.reap();
    for (auto& r : relays)
        r.pump();  // whatever the killed group left in the pipes
    return exit;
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

std::size_t utf8_complete_prefix(std::string_view text) {
    std::size_t n = text.size();
    // Look back at most three bytes for the lead byte of a possibly unfinished character.
    for (std::size_t back = 1; back <= 4 && back <= n; ++back) {
        auto c = static_cast<unsigned char>(text[n - back]);
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        std::size_t need = c < 0x80             ? 1
                           : (c & 0xE0) == 0xC0 ? 2
                           : (c & 0xF0) == 0xE0 ? 3
                           : (c & 0xF8) == 0xF0 ? 4
                                                : 1;
        return back < need ? n - back : n;
    }
    return n;
}

}  // namespace loomset::engines
