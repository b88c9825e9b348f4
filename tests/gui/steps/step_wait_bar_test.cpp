// The standard wait page: the work's progress and printed output land on it, the done and
// fail pages keep it, its bar ends grey after a failure and in the highlight colour after
// success, and a new run starts with an empty log.

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

#include "../machine/machine_fixture.h"
#include "common/widgets/text_edit_logger.h"
#include "gui/steps/wait/progress_bar.h"
#include "gui/steps/wait/step_wait_bar.h"
#include "library/util/error.h"
#include "library/util/output.h"

namespace loomset::gui::testing {
namespace {

using A = NavigateAction;

// A step with the standard wait page whose work prints through the program's output.
class PrintingStep : public WorkStep {
public:
    using WorkStep::WorkStep;
    // The cast relies on makeWait() below, which creates this step's wait page as a StepWaitBar.
    StepWaitBar* waitBar() const { return static_cast<StepWaitBar*>(wait()); }
    // The body reads this on each run, after its last update, so a test can switch it between runs
    // of the same step.
    bool failing = false;

protected:
    StepTriStateWait* makeWait() override { return new StepWaitBar(this); }
};

// Each test calls start() itself, after any setup that has to come first, and then runs the body
// installed here by navigating Next.
class WaitPage : public ::testing::Test, public MachineFixture {
protected:
    void SetUp() override {
        step = machine->addStep<PrintingStep>("work", "Work");
        step->body = [](WorkStep& s) -> QVariant {
            auto& self = static_cast<PrintingStep&>(s);
            // The redirect lasts as long as this object, so it has to stay a named local:
            // everything printed until the body returns or throws goes to the page's log.
            auto scope = self.waitBar()->redirect();
            // The run counter tells the runs apart: the first prints "run 1" and a repeat prints
            // "run 2".
            print("run " + std::to_string(s.runs.load()));
            for (int i = 1; i <= 4; ++i)
                s.update({i, 4, QString("marker %1 of 4").arg(i)});
            // Thrown only after the fourth update, so a failed run also leaves the bar at 4 of 4
            // and chunkColour() has a filled part to sample.
            if (self.failing) throw ValueError("broken");
            return {};
        };
    }
    QString logText() const { return step->waitBar()->log()->toPlainText(); }
    QProgressBar* bar() const { return step->waitBar()->progress()->bar(); }
    QColor chunkColour() {
        // The filled part of the bar, as drawn.
        QImage image(bar()->size(), QImage::Format_ARGB32);
        bar()->render(&image);
        // The centre pixel lies in the filled part only when the bar is more than half full; both
        // callers sample it at 4 of 4.
        return image.pixelColor(bar()->width() / 2, bar()->height() / 2);
    }

    PrintingStep* step;
};

TEST_F(WaitPage, ShowsProgressAndPrintedOutputAndKeepsThemOnTheDonePage) {
    start();
    EXPECT_EQ(step->waitBar()->progress()->label()->text(), "No task");
    EXPECT_EQ(step->waitBar()->description(), "Please wait...");
    machine->navigate(A::Next);
    ASSERT_TRUE(waitIn(step->done()));
    // Printed text may reach the log later than the done page appears, so the test polls for it
    // before comparing the whole text.
    ASSERT_TRUE(loomset::testing::gui_wait_until([&] { return logText().contains("run 1"); }));
    EXPECT_EQ(logText(), "run 1\n");
    EXPECT_EQ(step->waitBar()->progress()->label()->text(), "marker 4 of 4");
    EXPECT_EQ(bar()->value(), 4);
    EXPECT_EQ(bar()->maximum(), 4);
    EXPECT_EQ(step->pages->currentWidget(), step->waitBar()->widget);
    EXPECT_TRUE(bar()->isEnabled());
    EXPECT_EQ(chunkColour(), QApplication::palette().color(QPalette::Active, QPalette::Highlight));
}

TEST_F(WaitPage, ShowsTheStepsTitleWithItsOwnDescription) {
    // Atomic because the body polls it on another thread while the test sets it.
    std::atomic<bool> release{false};
    step->titleText = "Work title";
    start();
    // This replaces the body from SetUp with one that holds the run open, so the wait page can be
    // examined before the step moves on to done.
    step->body = [&release](WorkStep&) {
        while (!release)
            QThread::msleep(2);
        return QVariant();
    };
    machine->navigate(A::Next);
    ASSERT_TRUE(waitIn(step->wait()));
    EXPECT_TRUE(labelShown("taskTitle"));
    EXPECT_EQ(label("taskTitle"), "Work title");
    EXPECT_EQ(label("description"), "Please wait...");
    release = true;
    ASSERT_TRUE(waitIn(step->done()));
}

TEST_F(WaitPage, FailedRunLeavesTheBarGrey) {
    start();
    step->failing = true;
    machine->navigate(A::Next);
    ASSERT_TRUE(waitIn(step->fail()));
    EXPECT_FALSE(bar()->isEnabled());
    EXPECT_EQ(chunkColour(), QApplication::palette().color(QPalette::Disabled, QPalette::Mid));
    // Back and a successful run: the bar is enabled again.
    step->failing = false;
    machine->navigate(A::Back);
    ASSERT_TRUE(waitIn(step->edit()));
    machine->navigate(A::Next);
    ASSERT_TRUE(waitIn(step->done()));
    EXPECT_TRUE(bar()->isEnabled());
}

TEST_F(WaitPage, EnteringAgainClearsTheLogOfThePreviousRun) {
    start();
    machine->navigate(A::Next);
    ASSERT_TRUE(waitIn(step->done()));
    // The first run's line must have arrived before the second run starts; otherwise a late "run
    // 1" could land in the new log.
    ASSERT_TRUE(loomset::testing::gui_wait_until([&] { return logText() == "run 1\n"; }));
    machine->navigate(A::Back);
    ASSERT_TRUE(waitIn(step->edit()));
    machine->navigate(A::Next);
    ASSERT_TRUE(waitIn(step->done()));
    ASSERT_TRUE(loomset::testing::gui_wait_until([&] { return logText().contains("run 2"); }));
    // The full comparison is what shows the clearing: a log that was kept would read "run 1", then
    // "run 2".
    EXPECT_EQ(logText(), "run 2\n");
}

TEST_F(WaitPage, MaximumZeroShowsTheBusyIndicatorUntilARealMaximumComes) {
    start();
    auto* page = step->waitBar();
    // No run is started here; the page is updated directly, with no value and a maximum of zero.
    page->update(std::nullopt, 0, QStringLiteral("Reading"));
    EXPECT_EQ(bar()->minimum(), 0);
    EXPECT_EQ(bar()->maximum(), 0);  // the toolkit's busy mode
    EXPECT_EQ(page->progress()->label()->text(), "Reading");
    page->update(QVariantList{}, QVariantMap{{"value", 3}, {"maximum", 10}});
    EXPECT_EQ(bar()->maximum(), 10);
    EXPECT_EQ(bar()->value(), 3);
    EXPECT_EQ(page->progress()->label()->text(), "Reading");  // what is not given stays
}

}  // namespace
}  // namespace loomset::gui::testing
