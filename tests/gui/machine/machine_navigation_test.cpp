// The step machine's navigation: footer modes by neighbours, Exit only on the last step,
// steps that pass themselves over in both directions, a skipped wait, queued navigation,
// header texts, timestamps and New clearing every step.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "machine_fixture.h"

namespace loomset::gui::testing {
namespace {

using A = NavigateAction;

// Walks a real machine through four steps, plain, work, work and plain, and checks which state it
// rests in, what the footer and header show and which entries the journal holds. Actions are
// queued, so a test waits with waitIn() for a state it expects and uses settle() where nothing
// should change. A work step is entered at its edit page; Next runs the work and leads to the done
// page, and a further Next leaves the step. The skip answers shorten that path. Tests add
// transitions or texts before start() and clear the journal just before the part they measure.
class Navigation : public ::testing::Test, public MachineFixture {
protected:
    void SetUp() override {
        first = machine->addStep<JournalStep>("first", "First");
        work = machine->addStep<WorkStep>("work", "Work");
        skipper = machine->addStep<WorkStep>("skipper", "Skipper");
        last = machine->addStep<JournalStep>("last", "Last", 1, false);
        for (auto* s : {first, last})
            s->journal = &journal;
        for (auto* s : {work, skipper})
            s->journal = &journal;
        // Both bodies return at once, so the wait page soon gives way to the done page. Without a
        // body the default work would keep the worker's event loop running until told to exit.
        work->body = [](WorkStep&) { return QVariant(QStringLiteral("ok")); };
        skipper->body = [](WorkStep&) { return QVariant(); };
    }
    // Runs `work` to its done page.
    void runWork() {
        // The machine must be on the edit page of `work` here. A fatal failure below leaves only
        // this helper, and the calling test carries on.
        machine->navigate(A::Next);
        ASSERT_TRUE(waitIn(work->done()));
    }

    JournalStep* first;
    WorkStep* work;
    WorkStep* skipper;
    JournalStep* last;
};

TEST_F(Navigation, ExitIsHiddenAndInertExceptOnTheLastStep) {
    // Lets a single Next lead from the done page of `work` to `last`.
    skipper->skipAllAnswer = true;
    start();
    ASSERT_TRUE(waitIn(first));
    EXPECT_EQ(footer->mode(), Mode::First);
    EXPECT_TRUE(enabled("next"));
    EXPECT_FALSE(enabled("back"));
    EXPECT_TRUE(hidden("exit"));
    EXPECT_TRUE(hidden("new"));

    QSignalSpy finished(machine, &QStateMachine::finished);
    machine->navigate(A::Exit);  // not a button the user sees here: nothing happens
    // An ignored action gives no signal to wait for, so the queue is given time to drain before
    // the state is checked.
    settle();
    EXPECT_TRUE(in(first));
    EXPECT_TRUE(machine->isRunning());

    QTest::mouseClick(button("next"), Qt::LeftButton);
    ASSERT_TRUE(waitIn(work->edit()));
    EXPECT_EQ(footer->mode(), Mode::Middle);
    EXPECT_TRUE(hidden("exit"));
    machine->navigate(A::Exit);
    settle();
    EXPECT_TRUE(in(work->edit()));

    runWork();
    machine->navigate(A::Next);  // through the skipped step to the last one
    ASSERT_TRUE(waitIn(last));
    EXPECT_EQ(footer->mode(), Mode::Final);
    EXPECT_TRUE(enabled("exit"));
    EXPECT_TRUE(hidden("next"));
    // The earlier Exit actions must not have ended the machine late either.
    EXPECT_EQ(finished.count(), 0);
    QTest::mouseClick(button("exit"), Qt::LeftButton);
    ASSERT_TRUE(loomset::testing::gui_wait_until([&] { return finished.count() == 1; }));
    EXPECT_FALSE(machine->isRunning());
}

TEST_F(Navigation, StepThatSkipsItselfIsPassedInTheDirectionOfTravel) {
    skipper->skipAllAnswer = true;
    start();
    machine->navigate(A::Next);
    ASSERT_TRUE(waitIn(work->edit()));
    runWork();
    // Drops the entries of `first` and `work`, so the comparison below covers this one move.
    journal.clear();
    machine->navigate(A::Next);
    ASSERT_TRUE(waitIn(last));
    settle();
    EXPECT_EQ(skipper->runs, 0);
    // The skipped step was fully entered before the re-raised action was handled.
    EXPECT_EQ(journal, (std::vector<std::string>{"skipper", "last"}));

    journal.clear();
    // Back enters `skipper`, which raises Back again rather than Next, so the machine ends on
    // `work` and does not bounce back to `last`.
    machine->navigate(A::Back);
    ASSERT_TRUE(waitIn(work->edit()));
    // An action raised once too often would still be queued and would move the machine on; this
    // gives it time to show.
    settle();
    EXPECT_TRUE(in(work->edit()));
    EXPECT_EQ(journal, (std::vector<std::string>{"skipper", "work"}));
    // Entered backwards: the footer's focus goes to Back.
    EXPECT_EQ(footer->mode(), Mode::Middle);
    EXPECT_EQ(window.focusWidget(), button("back"));
}

TEST_F(Navigation, SkippedWaitRunsNoWorkAndLandsOnTheNextStep) {
    start();
    machine->navigate(A::Next);
    ASSERT_TRUE(waitIn(work->edit()));
    // Skipping the wait is a request that filterSkip() can still refuse, so both answers are set.
    work->skipWaitAnswer = true;
    work->skipAnswer = false;  // the step refuses to be skipped: stays where it is
    machine->navigate(A::Next);
    settle();
    EXPECT_TRUE(in(work->edit()));

    work->skipAnswer = true;
    machine->navigate(A::Next);
    // The next step is entered at its own edit page, since `skipper` has no skip rule set in this
    // test.
    ASSERT_TRUE(waitIn(skipper->edit()));
    settle();
    EXPECT_EQ(work->runs, 0);
    EXPECT_FALSE(work->worker->isRunning());
    // Work that never ran reports no outcome: neither done, fail nor cancel is called.
    EXPECT_TRUE(work->hooks.empty());
}

TEST_F(Navigation, RefusedNextAndBackLeaveTheMachineWhereItWas) {
    start();
    machine->navigate(A::Next);
    ASSERT_TRUE(waitIn(work->edit()));
    work->nextAnswer = false;
    work->backAnswer = false;
    machine->navigate(A::Next);
    // Both actions are queued before either is handled, so one settle() covers both refusals.
    machine->navigate(A::Back);
    settle();
    EXPECT_TRUE(in(work->edit()));
    EXPECT_EQ(work->runs, 0);
    // Next stays refused; only Back is allowed again, which shows that the two filters answer
    // separately.
    work->backAnswer = true;
    machine->navigate(A::Back);
    ASSERT_TRUE(waitIn(first));
}

TEST_F(Navigation, ActionsRaisedDuringATransitionAreHandledAfterItInOrder) {
    start();
    machine->navigate(A::Next);
    ASSERT_TRUE(waitIn(work->edit()));
    journal.clear();
    // Entering `first` raises Next, Back, Next: each is handled after the entry that raised
    // it has completed, in the order raised (nested handling would log "work" first).
    first->onEntryNavigate = {A::Next, A::Back, A::Next};
    // Back logs "first" and queues the three actions. Next logs "work", Back logs "first" again,
    // and the last Next logs "work". The second entry of `first` raises nothing, because the list
    // was emptied by the first one.
    machine->navigate(A::Back);
    // The machine is still in `work` at this moment, so waiting for that state would succeed at
    // once; the count of entries tells when the moves are over.
    ASSERT_TRUE(loomset::testing::gui_wait_until([&] { return journal.size() >= 4; }));
    settle();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "work", "first", "work"}));
    EXPECT_TRUE(in(work->edit()));
}

TEST_F(Navigation, HeaderShowsTheToolBannerOrTheTaskTexts) {
    // `first` is left without a title, which is what makes the header show the tool banner there.
    last->titleText = "Last title";
    last->descriptionText = "Last description";
    skipper->skipAllAnswer = true;
    start();
    ASSERT_TRUE(waitIn(first));
    EXPECT_TRUE(labelShown("toolTitle"));
    EXPECT_FALSE(labelShown("taskTitle"));
    EXPECT_EQ(label("toolTitle"), "Tool");
    EXPECT_EQ(label("description"), "does things");

    machine->navigate(A::Next);
    ASSERT_TRUE(waitIn(work->edit()));
    runWork();
    machine->navigate(A::Next);
    ASSERT_TRUE(waitIn(last));
    EXPECT_TRUE(labelShown("taskTitle"));
    EXPECT_FALSE(labelShown("toolTitle"));
    EXPECT_EQ(label("taskTitle"), "Last title");
    EXPECT_EQ(label("description"), "Last description");
}

// A step with a long title, known from construction on.
class WideStep : public JournalStep {
public:
    using JournalStep::JournalStep;
    // An override answers while addStep() is still running, whereas titleText can be filled only
    // through the pointer that addStep() returns.
    std::optional<QString> title() const override { return QString(60, 'W'); }
};

TEST_F(Navigation, HeaderIsMeasuredForEveryStateBeforeTheStartAndNeverNarrows) {
    // A machine of its own, holding just a short and a wide step, so no other step affects the
    // measured width.
    MachineFixture other;
    auto* shortStep = other.machine->addStep<JournalStep>("short");
    other.machine->addStep<WideStep>("wide");
    // Read before start(), when no step has been entered yet, so the width can only come from
    // adding the steps.
    const int wide = other.header->labelBlock()->minimumWidth();
    const QLabel* title = other.header->findChild<QLabel*>("taskTitle");
    EXPECT_GE(wide, title->fontMetrics().horizontalAdvance(QString(60, 'W')));
    other.start();
    ASSERT_TRUE(other.waitIn(shortStep));
    // The short step is on show now, yet the block keeps the width of the wide one, so the header
    // does not jump between steps.
    EXPECT_EQ(other.header->labelBlock()->minimumWidth(), wide);
}

TEST_F(Navigation, TimestampsStartAtZeroAndUnsetIsOlder) {
    EXPECT_EQ(first->timestamp_get(), -1);
    // All states draw from one counter, the edit page of a step included, so the numbers give the
    // order of the calls across the machine: 0, 1, 2, then 3 from the machine itself. An unset
    // state keeps -1 and compares as older than any of them.
    EXPECT_EQ(work->timestamp_set(), 0);
    EXPECT_EQ(first->timestamp_set(), 1);
    EXPECT_EQ(work->edit()->timestamp_set(), 2);
    EXPECT_EQ(machine->timestamp_next(), 3);
    EXPECT_EQ(last->timestamp_get(), -1);
    EXPECT_LT(last->timestamp_get(), work->timestamp_get());
}

TEST_F(Navigation, NewClearsEveryStepWhereAStepOffersIt) {
    auto* again = machine->navigateTransitionClear();
    // The transition starts at `last` only, so New has an effect on that step alone.
    last->addTransition(again);
    again->setTargetState(first);
    start();
    machine->navigate(A::New);  // no transition for New on the first step: ignored
    settle();
    EXPECT_EQ(first->clears, 0);

    machine->navigate(A::Next);
    ASSERT_TRUE(waitIn(work->edit()));
    runWork();
    machine->navigate(A::Next);
    ASSERT_TRUE(waitIn(skipper->edit()));
    // `skipper` then needs no run of its work: one Next leads from its edit page to `last`.
    skipper->skipWaitAnswer = true;
    machine->navigate(A::Next);
    ASSERT_TRUE(waitIn(last));
    EXPECT_TRUE(enabled("new"));
    QTest::mouseClick(button("new"), Qt::LeftButton);
    ASSERT_TRUE(waitIn(first));
    // `first` is cleared although the machine was on `last`, so clearing reaches beyond the step
    // being left, and it happens once.
    EXPECT_EQ(first->clears, 1);
    EXPECT_EQ(last->clears, 1);
}

}  // namespace
}  // namespace loomset::gui::testing
