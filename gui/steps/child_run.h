#pragma once
// One child job at a time (loomset-worker: MAFFT, FastTree) run from a step's worker thread,
// which the window's thread can stop at any moment (Cancel).

#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>

#include "library/util/output.h"

namespace loomset::worker {
class Process;
}

namespace loomset::gui {

class ChildRun {
public:
    // On the worker thread: runs `job` with `arguments`, everything the child prints going to
    // `stream` as it comes, and waits for its end in a local event loop. A cancel request is
    // raised (WorkerThread::check) before the start and after the end; an error the child
    // reports is raised again. False when the child ended with a non-zero code without a report
    // (it crashed or was killed); the caller names that failure.
    bool run(const QString& job, const QStringList& arguments, std::shared_ptr<OutputSink> stream);
    // Any thread: stops the running child, if any.
    void stop();
    // Any thread: the running child's process id, else 0.
    qint64 processId();

private:
    std::mutex mutex_;
    worker::Process* process_ = nullptr;  // while a child runs
};

}  // namespace loomset::gui
