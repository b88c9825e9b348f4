#pragma once
// Runs one job of the loomset-worker program in a fresh child process (never a bare fork of
// this multithreaded process), watched from a thread of its own that relays the child's
// standard output and error while it runs, then reports the job's result or error.
//
// The child is started and watched by the engines' runner (engines/runner/program_run.h)
// and speaks the protocol of common/worker/protocol.h. It runs in a process group of
// its own, so quit() stops the engine programs it started too: SIGTERM to the group (the job
// stops its engine and removes its temporary folders), SIGKILL to the group 300 ms later if
// anything is left. The child's TMPDIR is a folder of this object, removed after the child
// ends, so even a killed child leaves no temporary folder behind.
//
// Typical use inside a WorkerThread's function:
//     Process p("work_mafft", {input, output, "auto"});
//     p.setStream(log);
//     QEventLoop loop;
//     QObject::connect(&p, &QThread::finished, &loop, &QEventLoop::quit);
//     p.start();
//     loop.exec();            // ended by the process, or by WorkerThread::terminate()
//     WorkerThread::check();  // raises on cancel; ~Process then quits and reaps the child

#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariant>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>

#include "common/worker/errors.h"
#include "library/util/output.h"

namespace loomset::engines {
class Child;
}

namespace loomset::worker {

class Process : public QThread {
    Q_OBJECT

public:
    Process(QString job, QStringList arguments, QObject* parent = nullptr);
    // Quits the child if it still runs and waits for the watching thread.
    ~Process() override;

    // loomset-worker beside this program (LOOMSET_WORKER overrides); tests start another.
    static QString defaultProgram();
    void setProgram(const QString& program) { program_ = program; }

    // Every text the child writes on standard output and error goes to `stream` in arrival
    // order; without a stream it is dropped. The stream is written from the watching thread.
    void setStream(std::shared_ptr<OutputSink> stream) { stream_ = std::move(stream); }

    // Marks that a quit was requested and stops the child if it is alive. Any thread.
    void quit();
    bool quitRequested() const { return quit_.load(); }

    // The child's process id (its group id too) once started, else 0.
    qint64 processId() const { return pid_.load(); }
    // After the end: the exit code, or minus the signal that ended the child.
    int exitCode() const { return exit_code_; }

signals:
    void done(QVariant result);
    void fail(std::exception_ptr error, QString trace);
    // The child ended with a non-zero exit code (minus the signal when killed) without a
    // quit having been requested.
    void error(int exitcode);

protected:
    void run() override;
    // Output handlers of the watching thread; they write to the stream.
    virtual void handleOutput(std::string_view text);
    virtual void handleError(std::string_view text);

private:
    struct Pipes;
    void report(const std::exception_ptr& error);
    void finish(const std::string& word, std::string& data);

    QString job_;
    QStringList arguments_;
    QString program_;
    std::shared_ptr<OutputSink> stream_;
    std::unique_ptr<Pipes> pipes_;
    // Why the pipes could not be made, kept from the constructor's thread (errno is per thread)
    // and reported by run().
    std::exception_ptr setup_error_;
    std::atomic<bool> quit_{false};
    std::atomic<qint64> pid_{0};
    std::mutex child_mutex_;           // guards child_ against its end
    engines::Child* child_ = nullptr;  // while the watching thread waits for it
    int exit_code_ = 0;
};

}  // namespace loomset::worker
