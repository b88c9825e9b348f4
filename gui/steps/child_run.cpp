/*
 * Runs child processes from worker threads while other threads may stop them or ask for their ids.
 * ChildRun::run() keeps the process on its own stack and publishes it in `process_`, the pointer
 * through which stop() and processId() reach it. ChildRuns lends each caller a ChildRun and takes
 * it back afterwards for reuse. In both classes a stop lasts until rearm().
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
    // As the receiver, the loop has the handlers run on the calling thread, so `error` and
    // `crashed` need no lock. Declared after them, it is destroyed first and takes its connections
    // along.
    QEventLoop loop;
    QObject::connect(&process, &worker::Process::fail, &loop,
                     [&error](std::exception_ptr e, QString) { error = e; });
    QObject::connect(&process, &worker::Process::error, &loop, [&crashed](int) { crashed = true; });
    QObject::connect(&process, &QThread::finished, &loop, &QEventLoop::quit);
    // Forgets the child before ~Process reaps it, also when check() raises.
    struct Forget {
        ChildRun* run;
        ~Forget() {
            std::lock_guard lock(run->mutex_);
            run->process_ = nullptr;
        }
    } forget{this};
    {
        // Testing the flag and publishing the process under one lock leaves no gap: stop() either
        // comes first and is seen here, or finds `process_` and quits it.
        std::lock_guard lock(mutex_);
        // A stop that came before this child was known must still stop it.
        if (stopped_) throw worker::CancelledError(-1);
        process_ = &process;
    }
    worker::WorkerThread::check();
    process.start();
    // Ended by the child's end, or by the worker's terminate() on a cancel.
    loop.exec();
    // The order ranks the outcomes: a cancel hides an error, and an error hides a crash. A child
    // that dies because of stop() thus raises CancelledError instead of returning false.
    worker::WorkerThread::check();
    if (process.quitRequested()) throw worker::CancelledError(-1);
    if (error) std::rethrow_exception(error);
    return !crashed;
}

void ChildRun::stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    // Called under the lock, so run() cannot destroy the process meanwhile: its guard needs the
    // same mutex.
    if (process_) process_->quit();
}

void ChildRun::rearm() {
    std::lock_guard lock(mutex_);
    stopped_ = false;
}

qint64 ChildRun::processId() {
    std::lock_guard lock(mutex_);
    return process_ ? process_->processId() : 0;
}

bool ChildRuns::run(const QString& job, const QStringList& arguments, std::shared_ptr<OutputSink> stream) {
    ChildRun* slot = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (stopped_) throw worker::CancelledError(-1);
        if (free_.empty()) {
            slot = &runs_.emplace_back();
        } else {
            slot = free_.back();
            free_.pop_back();
        }
    }
    // Gives the slot back even when the run throws.
    struct Release {
        ChildRuns* runs;
        ChildRun* slot;
        ~Release() {
            std::lock_guard lock(runs->mutex_);
            runs->free_.push_back(slot);
        }
    } release{this, slot};
    // The pool's mutex is free by now; holding it would run children one by one and block stop().
    return slot->run(job, arguments, std::move(stream));
}

void ChildRuns::stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    // Includes slots lent out but not yet started, whose own flag then refuses the child.
    for (auto& run : runs_)
        run.stop();
}

void ChildRuns::rearm() {
    std::lock_guard lock(mutex_);
    stopped_ = false;
    for (auto& run : runs_)
        run.rearm();
}

std::vector<qint64> ChildRuns::processIds() {
    std::lock_guard lock(mutex_);
    std::vector<qint64> ids;
    // Idle slots report 0 and are skipped: three slots with one idle give two ids.
    for (auto& run : runs_)
        if (const qint64 id = run.processId()) ids.push_back(id);
    return ids;
}

}  // namespace loomset::gui
