/*
 * Runs one worker::Process and blocks the calling thread in a local event loop until it finishes,
 * while other threads may stop it or ask for its id. They share only `process_`, which points at a
 * local of run(), so each access holds `mutex_`.
 */
#include "gui/steps/child_run.h"

#include <QEventLoop>

#include "common/worker/process.h"
#include "common/worker/worker_thread.h"

namespace loomset::gui {

bool ChildRun::run(const QString& job, const QStringList& arguments, std::shared_ptr<OutputSink> stream) {
    worker::Process process(job, arguments);
    process.setStream(std::move(stream));
    std::exception_ptr error;
    bool crashed = false;
    QEventLoop loop;
    // With `loop` as context both lambdas run on this thread, so `error` and `crashed` need no
    // lock.
    QObject::connect(&process, &worker::Process::fail, &loop,
                     [&error](std::exception_ptr e, QString) { error = e; });
    QObject::connect(&process, &worker::Process::error, &loop, [&crashed](int) { crashed = true; });
    QObject::connect(&process, &QThread::finished, &loop, &QEventLoop::quit);
    {
        std::lock_guard lock(mutex_);
        process_ = &process;
    }
    // Forgets the child before ~Process reaps it, also when check() raises.
    struct Forget {
        ChildRun* run;
        ~Forget() {
            std::lock_guard lock(run->mutex_);
            run->process_ = nullptr;
        }
    } forget{this};
    worker::WorkerThread::check();
    process.start();
    // Ended by the child's end, or by the worker's terminate() on a cancel.
    loop.exec();
    // Checked before the results, so a child killed by a cancel ends as a cancel, not as an error
    // or crash.
    worker::WorkerThread::check();
    if (error) std::rethrow_exception(error);
    return !crashed;
}

void ChildRun::stop() {
    // Holding the lock through quit() keeps the Process alive: run() must take it before the
    // object is destroyed.
    std::lock_guard lock(mutex_);
    if (process_) process_->quit();
}

qint64 ChildRun::processId() {
    std::lock_guard lock(mutex_);
    return process_ ? process_->processId() : 0;
}

}  // namespace loomset::gui
