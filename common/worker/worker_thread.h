#pragma once
// Runs one function on a thread of its own and reports done, fail or cancel (exactly one per
// run, then `finished`), all delivered queued to the receivers' threads.
//
// Cancelling: terminate() requests interruption and ends the thread's event loops (also a
// local loop waiting for a Process); the function's next check() then raises CancelledError.
// Only a function that reaches no check() within `timeout` is forced down with
// QThread::terminate() — a last resort that can leave what it was doing half done, so every
// long loop of a work calls check() often.

#include <QThread>
#include <QVariant>
#include <atomic>
#include <exception>
#include <functional>
#include <type_traits>

#include "common/worker/errors.h"

namespace loomset::worker {

class WorkerThread : public QThread {
    Q_OBJECT

public:
    using Function = std::function<QVariant()>;

    explicit WorkerThread(Function function, QObject* parent = nullptr);
    // Binds the arguments: WorkerThread(f, a, b) runs f(a, b). A void function gives an empty result.
    template <class F, class... Args>
    requires(std::is_invocable_v<std::decay_t<F>&, std::decay_t<Args>&...> &&
             (sizeof...(Args) > 0 ||
              !std::is_convertible_v<F, Function>)) explicit WorkerThread(F&& function, Args&&... args)
        : WorkerThread(bind(std::forward<F>(function), std::forward<Args>(args)...)) {}
    ~WorkerThread() override;

    void setFunction(Function function) { function_ = std::move(function); }

    // Milliseconds terminate() waits before forcing the thread down.
    int timeout = 1000;

    // From inside the function: raises CancelledError(-1) when interruption was requested.
    static void check();
    // From inside the function: ends the worker's event loop with `code`.
    void exit(int code = 0);
    // From the window's thread: asks the work to stop and, after `timeout`, forces it down.
    // A work that outlives even that is not reported cancelled yet: `stalled` is emitted, and
    // `cancel` follows once the thread has really ended (whatever the work then returns).
    void terminate();
    // A stop was asked for and the thread has not ended yet.
    bool stopping() const { return stopping_ && isRunning(); }

signals:
    void done(QVariant result);
    void fail(std::exception_ptr error, QString trace);
    void cancel(std::exception_ptr error);
    void stalled();

protected:
    void run() override;

private:
    template <class F, class... Args>
    static Function bind(F&& f, Args&&... args) {
        return [f = std::forward<F>(f), ... a = std::forward<Args>(args)]() mutable -> QVariant {
            if constexpr (std::is_void_v<std::invoke_result_t<std::decay_t<F>&, std::decay_t<Args>&...>>) {
                f(a...);
                return {};
            } else {
                return QVariant::fromValue(f(a...));
            }
        };
    }

    Function function_;
    std::atomic<bool> reported_{false};  // one of done/fail/cancel was emitted for this run
    std::atomic<bool> stopping_{false};  // terminate() gave up waiting: the end is a cancel
};

}  // namespace loomset::worker
