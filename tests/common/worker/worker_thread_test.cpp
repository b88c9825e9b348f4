// WorkerThread: one of done, fail or cancel per run, then finished; check(), exit() and the
// terminate() that asks first and forces after the time-out.

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <atomic>

#include "common/worker/worker_thread.h"
#include "qt_support.h"

namespace loomset::worker {
namespace {

// What a worker reported, in order, as seen on the window's thread.
struct Reports {
    std::vector<std::string> events;
    QVariant result;
    std::exception_ptr error;
    QString trace;

    // Each connection names context as receiver, an object living on the thread that builds
    // Reports. Signals emitted from the worker are therefore queued and run here only while this
    // thread processes events, so events needs no lock. The lambdas hold this, so a Reports must
    // stay where it was built.
    explicit Reports(WorkerThread& w) : context(new QObject) {
        QObject::connect(&w, &WorkerThread::done, context.get(), [this](QVariant r) {
            events.push_back("done");
            result = r;
        });
        QObject::connect(&w, &WorkerThread::fail, context.get(), [this](std::exception_ptr e, QString t) {
            events.push_back("fail");
            error = e;
            trace = t;
        });
        QObject::connect(&w, &WorkerThread::cancel, context.get(), [this](std::exception_ptr e) {
            events.push_back("cancel");
            error = e;
        });
        QObject::connect(&w, &QThread::finished, context.get(), [this] { events.push_back("finished"); });
    }
    // Looks through the whole list, so a second run with the same Reports needs events cleared
    // first.
    bool finished() const { return std::find(events.begin(), events.end(), "finished") != events.end(); }
    // Declared last and so destroyed first: its connections end before the members that the
    // lambdas write to are gone.
    std::unique_ptr<QObject> context;
};

class WorkerThreadTest : public ::testing::Test {
protected:
    void SetUp() override { loomset::testing::ensure_application(); }
};

TEST(WorkerErrors, Messages) {
    EXPECT_STREQ(FailedError().what(), "Thread failed with code: 1");
    EXPECT_STREQ(FailedError(7).what(), "Thread failed with code: 7");
    EXPECT_STREQ(CancelledError().what(), "Thread cancelled with code: -1");
    EXPECT_STREQ(CancelledError(-4).what(), "Thread cancelled with code: -4");
    EXPECT_STREQ(TerminatedError().what(), "Thread was forcibly terminated");
    EXPECT_STREQ(TerminatedError().kind(), "TerminatedError");
    EXPECT_EQ(CancelledError().code(), -1);
}

TEST_F(WorkerThreadTest, DoneCarriesTheResultThenFinished) {
    // The values after the callable become its arguments; the int 2 + 3 = 5 comes back wrapped in
    // the QVariant of done.
    WorkerThread w([](int a, int b) { return a + b; }, 2, 3);
    Reports r(w);
    w.start();
    ASSERT_TRUE(loomset::testing::wait_until([&] { return r.finished(); }));
    EXPECT_EQ(r.events, (std::vector<std::string>{"done", "finished"}));
    EXPECT_EQ(r.result.toInt(), 5);
}

TEST_F(WorkerThreadTest, AnErrorBecomesFailWithItsTrace) {
    WorkerThread w([]() -> QVariant { throw ValueError("bad value"); });
    Reports r(w);
    w.start();
    ASSERT_TRUE(loomset::testing::wait_until([&] { return r.finished(); }));
    EXPECT_EQ(r.events, (std::vector<std::string>{"fail", "finished"}));
    EXPECT_EQ(errorKind(r.error), "ValueError");
    EXPECT_EQ(errorMessage(r.error), "bad value");
    EXPECT_TRUE(r.trace.contains("bad value"));
}

TEST_F(WorkerThreadTest, CheckAfterTerminateCancels) {
    // Written by the worker and read by the test's thread, hence atomic. Waiting for it makes sure
    // terminate() meets a loop that is already running and not a thread still starting.
    std::atomic<bool> running{false};
    WorkerThread w([&] {
        running = true;
        while (true) {
            WorkerThread::check();
            QThread::msleep(5);
        }
    });
    Reports r(w);
    w.start();
    ASSERT_TRUE(loomset::testing::wait_until([&] { return running.load(); }));
    w.terminate();
    ASSERT_TRUE(loomset::testing::wait_until([&] { return r.finished(); }));
    EXPECT_EQ(r.events, (std::vector<std::string>{"cancel", "finished"}));
    EXPECT_EQ(errorKind(r.error), "CancelledError");
    EXPECT_EQ(errorMessage(r.error), "Thread cancelled with code: -1");
}

TEST_F(WorkerThreadTest, TerminateEndsALocalEventLoopAndTheWorkerRunsAgain) {
    std::atomic<int> loop_code{0};
    std::atomic<bool> in_loop{false};
    WorkerThread w([&] {
        QEventLoop loop;
        // A zero timer fires only once exec() below processes events, so in_loop proves that the
        // local loop is running before terminate() is called.
        QTimer::singleShot(0, &loop, [&] { in_loop = true; });
        loop_code = loop.exec();
        // Ending the loop only returns from exec(). This call turns the pending request into a
        // cancel; without it the function would simply return.
        WorkerThread::check();
    });
    Reports r(w);
    w.start();
    ASSERT_TRUE(loomset::testing::wait_until([&] { return in_loop.load(); }));
    w.terminate();
    ASSERT_TRUE(loomset::testing::wait_until([&] { return r.finished(); }));
    EXPECT_EQ(loop_code, -1);
    EXPECT_EQ(r.events, (std::vector<std::string>{"cancel", "finished"}));

    // A fresh run: its local loop works and exit() ends it with the given code.
    WorkerThread* self = &w;
    // The function can be replaced once the first run has finished. The timer calls exit(4) from
    // inside the local loop, exec() returns 4, and that becomes the result.
    w.setFunction([&, self]() -> QVariant {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, [self] { self->exit(4); });
        return loop.exec();
    });
    // Without this the old "finished" would satisfy the wait below at once.
    r.events.clear();
    w.start();
    ASSERT_TRUE(loomset::testing::wait_until([&] { return r.finished(); }));
    EXPECT_EQ(r.events, (std::vector<std::string>{"done", "finished"}));
    EXPECT_EQ(r.result.toInt(), 4);
}

TEST_F(WorkerThreadTest, AWorkThatIgnoresTheRequestIsForcedDown) {
    std::atomic<bool> running{false};
    WorkerThread w([&] {
        running = true;
        // About ten seconds of work without a check, so asking alone can't end it early.
        for (int i = 0; i < 1000; ++i)
            QThread::msleep(10);  // never checks
        return 1;
    });
    Reports r(w);
    w.start();
    ASSERT_TRUE(loomset::testing::wait_until([&] { return running.load(); }));
    w.terminate();
    // Holds without processing events in between: terminate() itself waits until the thread is
    // down.
    EXPECT_FALSE(w.isRunning());
    // Waits for two reports of whatever kind, since only their counts are tested here and not
    // their order.
    ASSERT_TRUE(loomset::testing::wait_until([&] { return r.events.size() >= 2; }));
    ASSERT_EQ(std::count(r.events.begin(), r.events.end(), "cancel"), 1);
    EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "done"), 0);
    EXPECT_EQ(errorKind(r.error), "TerminatedError");
    EXPECT_EQ(errorMessage(r.error), "Thread was forcibly terminated");
}

TEST_F(WorkerThreadTest, TerminateOnAThreadThatIsNotRunningReturnsAtOnce) {
    WorkerThread w([] {});
    Reports r(w);
    w.terminate();
    // Gives a wrongly queued signal the chance to arrive before the list is found empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(r.events.empty());
}

}  // namespace
}  // namespace loomset::worker
