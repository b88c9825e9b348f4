#include "common/worker/process.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "common/worker/protocol.h"
#include "engines/runner/program_run.h"
#include "library/util/resources.h"

namespace loomset::worker {

namespace {

// Hands what a relayed pipe delivers to a function of the watching thread.
class CallSink : public OutputSink {
public:
    explicit CallSink(std::function<void(std::string_view)> call) : call_(std::move(call)) {}
    void write(std::string_view text) override { call_(text); }

private:
    std::function<void(std::string_view)> call_;
};

}  // namespace

// The five pipes between this process and the child. The parent closes its writing end of
// `in` at once, so the child has no input.
struct Process::Pipes {
    static engines::Pipe make() { return engines::Pipe::make("Cannot create pipes"); }
    engines::Pipe in = make(), control = make(), data = make(), out = make(), err = make();
    Pipes() { in.write.reset(); }
    // The parent's copies of the child's ends, once the child has its own.
    void close_child_ends() {
        for (engines::Fd* fd : {&in.read, &control.write, &data.write, &out.write, &err.write})
            fd->reset();
    }
};

Process::Process(QString job, QStringList arguments, QObject* parent)
    : QThread(parent), job_(std::move(job)), arguments_(std::move(arguments)), program_(defaultProgram()) {
    try {
        pipes_ = std::make_unique<Pipes>();
    } catch (...) {
        setup_error_ = std::current_exception();
    }
}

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
    if (child_) child_->request_stop();
}

void Process::handleOutput(std::string_view text) {
    if (stream_) stream_->write(text);
}

void Process::handleError(std::string_view text) {
    if (stream_) stream_->write(text);
}

void Process::report(const std::exception_ptr& error) {
    emit fail(error, QString::fromStdString(formatError(error)));
}

void Process::run() {
    if (quit_) return;
    if (setup_error_) {
        report(setup_error_);
        return;
    }
    Pipes& p = *pipes_;
    // The child's temporary folders go here, so even a killed child leaves none behind.
    QTemporaryDir scratch(QDir::tempPath() + "/loomset-worker-XXXXXX");

    engines::ProgramCall call;
    call.program = program_.toStdString();
    call.arguments = {"--protocol", "--job", job_.toStdString()};
    for (const auto& a : arguments_)
        call.arguments.push_back(a.toStdString());
    call.inherit_input = true;
    call.output = call.error = engines::StreamTarget::inherit();
    call.descriptors = {{0, p.in.read.get()},
                        {1, p.out.write.get()},
                        {2, p.err.write.get()},
                        {protocol::kControlFd, p.control.write.get()},
                        {protocol::kDataFd, p.data.write.get()}};
    call.own_process_group = true;
    if (scratch.isValid()) call.environment = {{"TMPDIR", scratch.path().toStdString()}};

    std::unique_ptr<engines::Child> child;
    try {
        child = std::make_unique<engines::Child>(call);
    } catch (...) {
        report(std::current_exception());
        return;
    }
    p.close_child_ends();
    std::string control, data;
    child->relay(std::move(p.out.read),
                 std::make_shared<CallSink>([this](std::string_view t) { handleOutput(t); }));
    child->relay(std::move(p.err.read),
                 std::make_shared<CallSink>([this](std::string_view t) { handleError(t); }));
    child->relay(std::move(p.control.read),
                 std::make_shared<CallSink>([&control](std::string_view t) { control.append(t); }), false);
    child->relay(std::move(p.data.read),
                 std::make_shared<CallSink>([&data](std::string_view t) { data.append(t); }), false);
    {
        std::lock_guard lock(child_mutex_);
        pid_ = child->pid();
        child_ = child.get();
        if (quit_) child->request_stop();
    }
    engines::ProgramExit exit;
    std::exception_ptr watch_error;
    try {
        exit = child->wait();
    } catch (...) {
        watch_error = std::current_exception();
    }
    {
        std::lock_guard lock(child_mutex_);
        child_ = nullptr;
    }
    child.reset();  // stops and reaps a child the failed watch left running
    if (watch_error) {
        report(watch_error);
        return;
    }
    exit_code_ = exit.signal != 0 ? -exit.signal : exit.code;
    std::vector<std::string> words = protocol::take_messages(control);
    finish(words.empty() ? std::string() : words.front(), data);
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
    report(std::make_exception_ptr(InternalError("The child process of job " + job_.toStdString() +
                                                 " ended without reporting a result.")));
}

}  // namespace loomset::worker
