// Pages are built when first shown, not at start-up: a state's widget stays null until the
// state is entered (or its page is asked for), and the window starts with the About page only.

#include <gtest/gtest.h>

#include <QStackedLayout>

#include "gui/main/main_window.h"
#include "gui/steps/export/step_export.h"
#include "gui/steps/export/step_export_edit.h"
#include "machine_fixture.h"

namespace loomset::gui::testing {
namespace {

using A = NavigateAction;

TEST(LazyPages, AStepsPageIsBuiltWhenItsStateIsFirstEntered) {
    MachineFixture f;
    auto* first = f.machine->addStep<JournalStep>("first", "First");
    auto* work = f.machine->addStep<WorkStep>("work", "Work");
    auto* last = f.machine->addStep<JournalStep>("last", "Last");
    for (StepSubState* state : {static_cast<StepSubState*>(first), static_cast<StepSubState*>(work),
                                static_cast<StepSubState*>(last)})
        EXPECT_EQ(state->widget, nullptr);
    EXPECT_EQ(f.stack->count(), 0);

    f.start();
    EXPECT_NE(first->widget, nullptr);
    EXPECT_EQ(f.stack->currentWidget(), first->widget);
    EXPECT_EQ(work->widget, nullptr);
    EXPECT_EQ(work->states.at("edit")->widget, nullptr);
    EXPECT_EQ(work->states.at("wait")->widget, nullptr);
    EXPECT_EQ(last->widget, nullptr);
    EXPECT_EQ(f.stack->count(), 1);

    f.machine->navigate(A::Next);
    ASSERT_TRUE(f.waitIn(work->states.at("edit")));
    EXPECT_NE(work->widget, nullptr);
    EXPECT_EQ(f.stack->currentWidget(), work->widget);
    // The wait page too: its entry starts the work, which writes to it.
    for (const char* key : {"edit", "wait", "done", "fail"})
        EXPECT_TRUE(work->states.at(key)->drawn()) << key;
    EXPECT_EQ(work->pages->currentWidget(), work->states.at("edit")->widget);
    EXPECT_EQ(last->widget, nullptr);
    EXPECT_EQ(f.stack->count(), 2);
}

TEST(LazyPages, AnEditPageAskedForBeforeItsStepIsShownIsBuiltOnce) {
    MachineFixture f;
    f.machine->addStep<JournalStep>("first", "First");
    auto* work = f.machine->addStep<WorkStep>("work", "Work");
    f.start();
    auto* page = work->edit()->widget;
    ASSERT_NE(page, nullptr);
    EXPECT_NE(work->widget, nullptr);  // the edit page lives inside its step's page
    EXPECT_EQ(work->edit()->widget, page);

    f.machine->navigate(A::Next);
    ASSERT_TRUE(f.waitIn(work->edit()));
    EXPECT_EQ(work->edit()->widget, page);
    EXPECT_EQ(f.stack->count(), 2);
    EXPECT_EQ(work->pages->count(), 2);  // edit and wait; done and fail show the wait page
}

TEST(LazyPages, TheWindowStartsWithTheAboutPageOnly) {
    Main window;
    window.show();
    ASSERT_TRUE(loomset::testing::gui_wait_until([&] { return window.machine->isRunning(); }));
    auto* about = window.machine->states.at("about");
    EXPECT_EQ(window.body->count(), 1);
    EXPECT_EQ(window.body->currentWidget(), about->widget);
    for (auto* step : window.machine->steps)
        EXPECT_EQ(step->widget != nullptr, step == about) << step->name.toStdString();

    // New with pages never shown resets the project and builds nothing.
    window.machine->clear();
    EXPECT_EQ(window.body->count(), 1);

    // Whoever reads a page's widgets early gets it built.
    auto* exportStep = static_cast<StepExport*>(window.machine->states.at("export"));
    EXPECT_NE(exportStep->editPage()->widget, nullptr);
    EXPECT_EQ(window.body->count(), 2);
}

}  // namespace
}  // namespace loomset::gui::testing
