// Steps with work: the wait page runs the work on the step's worker while the window's event
// loop keeps turning; done keeps the result, a failure leaves only Back, a confirmed cancel
// stops the worker and returns to the settings; the default work ends by the worker's exit code.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <chrono>
#include <thread>

#include "common/worker/errors.h"
#include "common/worker/worker_thread.h"
#include "machine_fixture.h"

namespace loomset::gui::testing {
namespace {

using A = NavigateAction;
using worker::WorkerThread;

class Work : public ::testing::Test, public MachineFixture {
protected:
    void SetUp() override {
        first = machine->addStep<JournalStep>("first", "First");
        work = machine->addStep<WorkStep>("work", "Work");
        after = machine->addStep<JournalStep>("after", "After");
        start();
        machine->navigate(A::Next);
        ASSERT_TRUE(waitIn(work->edit()));
    }

    JournalStep* first;
    WorkStep* work;
    JournalStep* after;
};

// Works until cancelled, checking often, as long work does.
QVariant untilCancelled(WorkStep&) {
    for (;;) {
        WorkerThread::check();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the work itself, not a wait
    }
}

TEST_F(Work, DoneKeepsTheResultAndBackRunsTheWorkAgain) {
    work->body = [](WorkStep& s) { return QVariant(s.runs.load() * 10); };
    QTest::mouseClick(button("next"), Qt::LeftButton);
    ASSERT_TRUE(waitIn(work->done()));
    EXPECT_EQ(work->done()->result.toInt(), 10);
    EXPECT_EQ(work->hooks, std::vector<std::string>{"done:10"});
    EXPECT_EQ(footer->mode(), Mode::Middle);
    EXPECT_EQ(bar->steps()[1].status, Status::Complete);
    // Done shows the very page of the wait state.
    EXPECT_EQ(stack->currentWidget(), work->widget);
    EXPECT_EQ(work->pages->currentWidget(), work->wait()->widget);

    machine->navigate(A::Back);
    ASSERT_TRUE(waitIn(work->edit()));
    EXPECT_EQ(bar->steps()[1].status, Status::Active);
    machine->navigate(A::Next);
    ASSERT_TRUE(waitIn(work->done()));
    EXPECT_EQ(work->runs, 2);
    EXPECT_EQ(work->done()->result.toInt(), 20);
    machine->navigate(A::Next);
    ASSERT_TRUE(waitIn(after));
}

TEST_F(Work, FailedRunShowsTheFailedMarkAndLeavesOnlyBack) {
    work->body = [](WorkStep&) -> QVariant { throw ValueError("bad marker"); };
    machine->navigate(A::Next);
    ASSERT_TRUE(waitIn(work->fail()));
    EXPECT_EQ(footer->mode(), Mode::Error);
    EXPECT_TRUE(enabled("back"));
    for (const char* name : {"next", "cancel"})
        EXPECT_FALSE(enabled(name)) << name;
    for (const char* name : {"exit", "new"})
        EXPECT_TRUE(hidden(name)) << name;
    EXPECT_EQ(bar->steps()[1].status, Status::Failed);
    EXPECT_FALSE(bar->animating());
    EXPECT_EQ(work->hooks, std::vector<std::string>{"fail"});
    EXPECT_TRUE(work->trace.contains("bad marker"));
    ASSERT_TRUE(work->fail()->exception);
    EXPECT_EQ(worker::errorMessage(work->fail()->exception), "bad marker");
    EXPECT_FALSE(work->done()->result.isValid());
    EXPECT_EQ(work->pages->currentWidget(), work->wait()->widget);  // the log stays on screen

    machine->navigate(A::Next);  // disabled, and refused by the machine as well
    settle();
    EXPECT_TRUE(in(work->fail()));
    machine->navigate(A::Back);
    ASSERT_TRUE(waitIn(work->edit()));
}

TEST_F(Work, CancelAsksTheStepAndConfirmedStopsTheWorker) {
    work->body = untilCancelled;
    machine->navigate(A::Next);
    ASSERT_TRUE(waitIn(work->wait()));
    ASSERT_TRUE(loomset::testing::gui_wait_until([&] { return work->worker->isRunning(); }));
    EXPECT_EQ(footer->mode(), Mode::Wait);
    EXPECT_TRUE(enabled("cancel"));
    for (const char* name : {"next", "back"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_EQ(bar->steps()[1].status, Status::Ongoing);
    EXPECT_TRUE(bar->animating());

    work->cancelAnswer = false;  // the user says No
    QTest::mouseClick(button("cancel"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(in(work->wait()));
    EXPECT_TRUE(work->worker->isRunning());

    work->cancelAnswer = true;
    QTest::mouseClick(button("cancel"), Qt::LeftButton);
    ASSERT_TRUE(waitIn(work->edit()));
    EXPECT_FALSE(work->worker->isRunning());
    EXPECT_EQ(footer->mode(), Mode::Middle);
    EXPECT_EQ(bar->steps()[1].status, Status::Active);
    EXPECT_FALSE(bar->animating());
    ASSERT_TRUE(loomset::testing::gui_wait_until([&] { return !work->hooks.empty(); }));
    EXPECT_EQ(work->hooks, std::vector<std::string>{"cancel"});
    EXPECT_EQ(worker::errorKind(work->cancelled), "CancelledError");
    settle();
    EXPECT_TRUE(in(work->edit()));  // no navigation follows a cancel
}

TEST_F(Work, WorkThatIgnoresTheCancelIsForcedDownAfterTheTimeOut) {
    std::atomic<bool> release{false};
    work->worker->timeout = 200;
    work->body = [&release](WorkStep&) {
        // Polls rather than waits on the flag: the sleep is a cancellation point, which the
        // forced stop needs to end the thread.
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return QVariant();
    };
    machine->navigate(A::Next);
    ASSERT_TRUE(loomset::testing::gui_wait_until([&] { return work->worker->isRunning(); }));
    QElapsedTimer clock;
    clock.start();
    machine->navigate(A::Cancel);
    ASSERT_TRUE(waitIn(work->edit()));
    EXPECT_LT(clock.elapsed(), 3000);
    ASSERT_TRUE(loomset::testing::gui_wait_until([&] { return !work->hooks.empty(); }));
    EXPECT_EQ(work->hooks, std::vector<std::string>{"cancel"});
    EXPECT_EQ(worker::errorKind(work->cancelled), "TerminatedError");
    release = true;
}

// Mend: a work that outlives even the forced stop is not reported cancelled while it runs; the
// wait page stays, says so, refuses another Cancel, and leaves once the work has ended.
TEST_F(Work, WorkThatOutlivesItsStopKeepsThePageWaitingUntilItEnds) {
    std::atomic<bool> release{false};
    work->worker->timeout = 50;
    work->body = [&release](WorkStep&) {
        // No cancellation point at all: the forced stop cannot end it either.
        while (!release.load()) {
        }
        return QVariant(1);
    };
    QSignalSpy updates(work, &StepTriState::updated);
    machine->navigate(A::Next);
    ASSERT_TRUE(loomset::testing::gui_wait_until([&] { return work->worker->isRunning(); }));
    machine->navigate(A::Cancel);
    ASSERT_TRUE(loomset::testing::gui_wait_until([&] { return work->worker->stopping(); }, 5000));
    settle();
    EXPECT_TRUE(in(work->wait()));
    EXPECT_TRUE(work->hooks.empty()) << "reported before the work ended";
    ASSERT_FALSE(updates.isEmpty());
    EXPECT_EQ(updates.last().at(1).toMap().value("text").toString(),
              "Stopping: waiting for the work to end...");
    // Asked again meanwhile: refused, nothing is asked.
    machine->navigate(A::Cancel);
    settle();
    EXPECT_TRUE(in(work->wait()));

    release = true;
    ASSERT_TRUE(waitIn(work->edit()));
    EXPECT_FALSE(work->worker->isRunning());
    EXPECT_EQ(work->hooks, std::vector<std::string>{"cancel"});
    EXPECT_EQ(worker::errorKind(work->cancelled), "TerminatedError");
    // The next run starts and ends as any other.
    work->body = [](WorkStep&) { return QVariant(2); };
    machine->navigate(A::Next);
    ASSERT_TRUE(waitIn(work->done()));
    EXPECT_EQ(work->hooks.back(), "done:2");
}

TEST_F(Work, EventLoopKeepsTurningWhileLongWorkRuns) {
    work->body = [](WorkStep&) {
        // Busy for half a second without yielding, as a real computation would be.
        QElapsedTimer t;
        t.start();
        volatile std::uint64_t x = 0;
        while (t.elapsed() < 500)
            x = x + 1;
        return QVariant(static_cast<qulonglong>(x));
    };
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    machine->navigate(A::Next);
    ASSERT_TRUE(waitIn(work->wait()));
    const int atStart = ticks;
    ASSERT_TRUE(waitIn(work->done()));
    // Half a second of work at 10 ms per tick: about 50 ticks when the window's thread is free
    // (a held thread would see one or two; the margin is for a loaded machine).
    EXPECT_GE(ticks - atStart, 10);
}

TEST_F(Work, UpdatesFromTheWorkReachTheWaitPageOnTheWindowThread) {
    struct Recorder : StepTriStateWait {
        using StepTriStateWait::StepTriStateWait;
        void update(const QVariantList& a, const QVariantMap& n) override {
            threads.push_back(QThread::currentThread());
            values.push_back(a.value(0).toInt());
            texts.push_back(n.value("text").toString());
        }
        std::vector<QThread*> threads;
        std::vector<int> values;
        std::vector<QString> texts;
    };
    struct Reporting : WorkStep {
        using WorkStep::WorkStep;
        StepTriStateWait* makeWait() override { return recorder = new Recorder(this); }
        Recorder* recorder = nullptr;
    };
    MachineFixture other;
    auto* step = other.machine->addStep<Reporting>("reporting");
    step->body = [](WorkStep& s) {
        for (int i = 1; i <= 3; ++i)
            s.update({i}, {{"text", QString("%1 of 3").arg(i)}});
        return QVariant();
    };
    other.start();
    other.machine->navigate(A::Next);
    ASSERT_TRUE(other.waitIn(step->done()));
    EXPECT_EQ(step->recorder->values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(step->recorder->texts.back(), "3 of 3");
    for (auto* thread : step->recorder->threads)
        EXPECT_EQ(thread, QApplication::instance()->thread());
}

TEST_F(Work, DefaultWorkEndsByTheWorkersExitCode) {
    // exit(0): an empty result; a positive code: failure; a negative one: cancellation.
    for (int code : {0, 3, -2}) {
        work->hooks.clear();
        work->body = [code](WorkStep& s) {
            // Called from inside the work, once its event loop turns.
            QTimer::singleShot(0, [&s, code] { s.worker->exit(code); });
            return s.defaultWork();
        };
        machine->navigate(A::Next);
        if (code == 0) {
            ASSERT_TRUE(waitIn(work->done()));
            EXPECT_EQ(work->hooks, std::vector<std::string>{"done:"});
            machine->navigate(A::Back);
        } else if (code > 0) {
            ASSERT_TRUE(waitIn(work->fail()));
            EXPECT_EQ(worker::errorMessage(work->fail()->exception), "Thread failed with code: 3");
            machine->navigate(A::Back);
        } else {
            ASSERT_TRUE(loomset::testing::gui_wait_until([&] { return !work->hooks.empty(); }));
            EXPECT_EQ(work->hooks, std::vector<std::string>{"cancel"});
            EXPECT_EQ(worker::errorMessage(work->cancelled), "Thread cancelled with code: -2");
            // No navigation follows a cancellation: the page stays until the user cancels.
            EXPECT_TRUE(in(work->wait()));
            machine->navigate(A::Cancel);
        }
        ASSERT_TRUE(waitIn(work->edit())) << code;
    }
}

TEST_F(Work, TerminateStopsEveryRunningWorker) {
    work->body = untilCancelled;
    machine->navigate(A::Next);
    ASSERT_TRUE(loomset::testing::gui_wait_until([&] { return work->worker->isRunning(); }));
    machine->terminate();
    EXPECT_FALSE(work->worker->isRunning());
    ASSERT_TRUE(loomset::testing::gui_wait_until([&] { return !work->hooks.empty(); }));
    EXPECT_EQ(work->hooks, std::vector<std::string>{"cancel"});
}

}  // namespace
}  // namespace loomset::gui::testing
