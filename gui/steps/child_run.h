#pragma once
// One child job at a time (loomset-worker: MAFFT, FastTree) run from a step's worker thread or
// a pool thread, which the window's thread can stop at any moment (Cancel). ChildRuns holds one
// ChildRun per child running at once.

#include <QString>
#include <QStringList>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "library/util/output.h"

namespace loomset::worker {
class Process;
}

namespace loomset::gui {

class ChildRun {
public:
    // On the calling thread: runs `job` with `arguments`, everything the child prints going to
    // `stream` as it comes, and waits for its end in a local event loop. A cancel request is
    // raised (WorkerThread::check, or CancelledError once stop() was called: a pool thread is
    // never interrupted itself) before the start and after the end; an error the child reports
    // is raised again. False when the child ended with a non-zero code without a report (it
    // crashed or was killed); the caller names that failure.
    bool run(const QString& job, const QStringList& arguments, std::shared_ptr<OutputSink> stream);
    // Any thread: stops the running child, if any, and refuses new ones until rearm().
    void stop();
    // Any thread: accepts children again after a stop.
    void rearm();
    // Any thread: the running child's process id, else 0.
    qint64 processId();

private:
    std::mutex mutex_;
    worker::Process* process_ = nullptr;  // while a child runs
    bool stopped_ = false;
};

// Several children at once, one ChildRun each, so that a cancel stops them all together.
class ChildRuns {
public:
    // Any thread: ChildRun::run on a ChildRun no other thread is using.
    bool run(const QString& job, const QStringList& arguments, std::shared_ptr<OutputSink> stream);
    // Any thread: stops every running child and refuses new ones until rearm().
    void stop();
    void rearm();
    // Any thread: the process ids of the running children, in no particular order.
    std::vector<qint64> processIds();

private:
    std::mutex mutex_;
    std::list<ChildRun> runs_;  // a list: stop() reaches runs in use while others are added
    std::vector<ChildRun*> free_;
    bool stopped_ = false;
};

}  // namespace loomset::gui
