#include "common/worker/worker_thread.h"

#include <cxxabi.h>

namespace loomset::worker {

WorkerThread::WorkerThread(Function function, QObject* parent)
    : QThread(parent), function_(std::move(function)) {
    // A thread forced down after terminate() gave up waiting reports nothing itself.
    connect(this, &QThread::finished, this, [this] {
        if (stopping_.exchange(false) && !reported_.exchange(true))
            emit cancel(std::make_exception_ptr(TerminatedError()));
    });
}

WorkerThread::~WorkerThread() {
    if (isRunning()) {
        requestInterruption();
        QThread::exit(-1);
    }
    // Also once isRunning() is false: after emitting finished() (which a receiver may
    // answer by deleting this object) the thread is still in QThread's own ending code,
    // which calls this object's virtual metaObject(). Only QThread's destructor would wait
    // for it, after this part of the object is gone.
    wait();
}

void WorkerThread::check() {
    if (QThread::currentThread()->isInterruptionRequested()) throw CancelledError(-1);
}

void WorkerThread::exit(int code) {
    QThread::exit(code);
}

void WorkerThread::run() {
    reported_ = false;
    stopping_ = false;
    QVariant result;
    std::exception_ptr error;
    bool cancelled = false;
    try {
        if (function_) result = function_();
    } catch (abi::__forced_unwind&) {
        throw;  // the forced stop unwinds the thread: never swallow it
    } catch (const CancelledError&) {
        error = std::current_exception();
        cancelled = true;
    } catch (...) {
        error = std::current_exception();
    }
    // A forced stop asked for after the work gave up waiting may still be pending: it must not
    // strike in the thread's own ending code, which cannot be unwound.
    QThread::setTerminationEnabled(false);
    if (stopping_) return;  // reported as cancelled once the thread has ended
    if (reported_.exchange(true)) return;
    if (cancelled)
        emit cancel(error);
    else if (error)
        emit fail(error, QString::fromStdString(formatError(error)));
    else
        emit done(result);
}

void WorkerThread::terminate() {
    if (!isRunning()) return;
    requestInterruption();
    QThread::exit(-1);  // ends every event loop running in the thread
    if (wait(QDeadlineTimer(timeout))) return;
    QThread::terminate();
    // A thread cancelled on Linux stops at its next cancellation point (a system call that
    // blocks); one that computes without any never stops. Rather than freeze the window, give
    // up waiting after a while: the work is reported cancelled only once it has really ended
    // (its late result dropped), and nobody may start it again meanwhile.
    if (!wait(QDeadlineTimer(4 * timeout))) {
        stopping_ = true;
        emit stalled();
        return;
    }
    if (!reported_.exchange(true)) emit cancel(std::make_exception_ptr(TerminatedError()));
}

}  // namespace loomset::worker
