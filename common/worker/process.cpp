#include "common/worker/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <vector>

#include "common/worker/protocol.h"
#include "library/util/resources.h"

extern char** environ;

namespace loomset::worker {

namespace {

constexpr int kPollMs = 50;
constexpr int kGraceMs = 300;  // between the polite stop and the kill of the child's group

void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Moves a descriptor out of the range 0..9, so that placing the child's descriptors 0 to 4
// can never overwrite one that is still to be placed.
int high_fd(int& fd) {
    int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    ::close(fd);
    fd = moved;
    return fd;
}

}  // namespace

struct Process::Pipes {
    // [0] read end, [1] write end.
    int in[2] = {-1, -1}, control[2] = {-1, -1}, data[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
    int wake = -1;
    bool ok = true;

    Pipes() {
        for (int* p : {in, control, data, out, err})
            if (::pipe2(p, O_CLOEXEC) != 0) ok = false;
        wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        // The child has no input: its reads end at once.
        close_fd(in[1]);
    }
    ~Pipes() {
        for (int* p : {in, control, data, out, err}) {
            close_fd(p[0]);
            close_fd(p[1]);
        }
        close_fd(wake);
    }
    void close_child_ends() {
        close_fd(in[0]);
        for (int* p : {control, data, out, err})
            close_fd(p[1]);
    }
};

Process::Process(QString job, QStringList arguments, QObject* parent)
    : QThread(parent),
      job_(std::move(job)),
      arguments_(std::move(arguments)),
      program_(defaultProgram()),
      pipes_(std::make_unique<Pipes>()) {}

Process::~Process() {
    quit();
    wait();
}

QString Process::defaultProgram() {
    if (QByteArray env = qgetenv("LOOMSET_WORKER"); !env.isEmpty()) return QString::fromLocal8Bit(env);
    return QString::fromStdString((executable_dir() / "loomset-worker").string());
}

void Process::quit() {
    std::lock_guard lock(child_mutex_);
    quit_ = true;
    if (pid_ > 0 && !reaped_) ::kill(-static_cast<pid_t>(pid_.load()), SIGTERM);
    if (pipes_->wake >= 0) {
        uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(pipes_->wake, &one, sizeof one);
    }
}

void Process::handleOutput(std::string_view text) {
    if (stream_) stream_->write(text);
}

void Process::handleError(std::string_view text) {
    if (stream_) stream_->write(text);
}

void Process::run() {
    Pipes& p = *pipes_;
    if (quit_) return;
    if (!p.ok || p.wake < 0) {
        emit fail(
            std::make_exception_ptr(OSError(std::string("Cannot create pipes: ") + std::strerror(errno))),
            QString());
        return;
    }
    QTemporaryDir scratch(QDir::tempPath() + "/loomset-worker-XXXXXX");

    posix_spawn_file_actions_t fa;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&fa);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_adddup2(&fa, high_fd(p.in[0]), 0);
    posix_spawn_file_actions_adddup2(&fa, high_fd(p.out[1]), 1);
    posix_spawn_file_actions_adddup2(&fa, high_fd(p.err[1]), 2);
    posix_spawn_file_actions_adddup2(&fa, high_fd(p.control[1]), protocol::kControlFd);
    posix_spawn_file_actions_adddup2(&fa, high_fd(p.data[1]), protocol::kDataFd);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGQUIT})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> words = {program_.toStdString(), "--protocol", "--job", job_.toStdString()};
    for (const auto& a : arguments_)
        words.push_back(a.toStdString());
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "TMPDIR=", 7) != 0) env.emplace_back(*e);
    if (scratch.isValid()) env.push_back("TMPDIR=" + scratch.path().toStdString());
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = -1;
    int err = ::posix_spawn(&pid, argv[0], &fa, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    p.close_child_ends();
    if (err != 0) {
        auto e = std::make_exception_ptr(OSError("Cannot start " + words[0] + ": " + std::strerror(err)));
        emit fail(e, QString::fromStdString(formatError(e)));
        return;
    }
    {
        std::lock_guard lock(child_mutex_);
        pid_ = pid;
        if (quit_) ::kill(-pid, SIGTERM);
    }
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));

    struct Source {
        int fd;
        std::string buffer;  // control and data: everything; out and err: an unfinished character
        bool open = true;
    };
    Source sources[4] = {{p.control[0], {}}, {p.data[0], {}}, {p.out[0], {}}, {p.err[0], {}}};
    for (auto& s : sources)
        ::fcntl(s.fd, F_SETFL, O_NONBLOCK);
    auto pump = [&](int index) {
        Source& s = sources[index];
        char buf[65536];
        while (s.open) {
            ssize_t n = ::read(s.fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (n > 0) s.buffer.append(buf, static_cast<std::size_t>(n));
            if (n <= 0) s.open = false;
            if (index >= 2) {
                std::size_t cut = s.open ? protocol::utf8_complete_prefix(s.buffer) : s.buffer.size();
                if (cut > 0) {
                    std::string_view text(s.buffer.data(), cut);
                    index == 2 ? handleOutput(text) : handleError(text);
                    s.buffer.erase(0, cut);
                }
            }
        }
    };
    auto ended = [&] {
        if (pidfd >= 0) {
            pollfd q{pidfd, POLLIN, 0};
            return ::poll(&q, 1, 0) > 0;
        }
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == pid;
    };

    QDeadlineTimer kill_deadline(QDeadlineTimer::Forever);
    while (true) {
        std::vector<pollfd> fds;
        for (auto& s : sources)
            if (s.open) fds.push_back({s.fd, POLLIN, 0});
        fds.push_back({p.wake, POLLIN, 0});
        if (pidfd >= 0) fds.push_back({pidfd, POLLIN, 0});
        ::poll(fds.data(), fds.size(), kPollMs);
        bool pipe_ready = false;
        for (const auto& f : fds) {
            if (f.revents == 0) continue;
            if (f.fd == p.wake) {
                uint64_t count;
                [[maybe_unused]] auto n = ::read(p.wake, &count, sizeof count);
                continue;
            }
            for (int i = 0; i < 4; ++i)
                if (sources[i].open && sources[i].fd == f.fd) {
                    pipe_ready = true;
                    pump(i);
                }
        }
        if (quit_ && kill_deadline.isForever()) kill_deadline.setRemainingTime(kGraceMs);
        if (quit_ && kill_deadline.hasExpired()) ::kill(-pid, SIGKILL);
        // The exit ends the watch only when no pipe had anything: all output comes first.
        if (!pipe_ready && ended()) break;
    }
    int status = 0;
    {
        std::lock_guard lock(child_mutex_);
        ::kill(-pid, SIGKILL);  // whatever the child left running in its group
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        reaped_ = true;
    }
    if (pidfd >= 0) ::close(pidfd);
    for (int i = 0; i < 4; ++i)
        pump(i);  // the killed group's last words
    exit_code_ = WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);

    std::vector<std::string> control = protocol::take_messages(sources[0].buffer);
    finish(control.empty() ? std::string() : control.front(), sources[1].buffer);
}

void Process::finish(const std::string& word, std::string& data) {
    if (exit_code_ != 0 && !quit_) {
        emit error(exit_code_);
        return;
    }
    std::vector<std::string> messages = protocol::take_messages(data);
    if (word == protocol::kResult && messages.size() == 1) {
        QByteArray json = "[" + QByteArray::fromStdString(messages[0]) + "]";
        emit done(QJsonDocument::fromJson(json).array().at(0).toVariant());
        return;
    }
    // After a quit the job's own report of its interruption is no news: nothing is emitted.
    if (word == protocol::kException && messages.size() == 3 && !quit_) {
        auto e = std::make_exception_ptr(ChildError(messages[0], messages[1]));
        emit fail(e, QString::fromStdString(messages[2]));
        return;
    }
    if (quit_) return;
    // Exit code 0 without a report: never let the caller wait for a result that cannot come.
    auto e = std::make_exception_ptr(InternalError("The child process of job " + job_.toStdString() +
                                                   " ended without reporting a result."));
    emit fail(e, QString::fromStdString(formatError(e)));
}

}  // namespace loomset::worker
