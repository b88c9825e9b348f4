// The window as the program opens it: the palette, the About page with the tool banner and
// its footer, and the quit question when the window is closed.

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QStackedLayout>
#include <filesystem>

#include "../machine/machine_fixture.h"
#include "common/widgets/navigation_footer.h"
#include "common/worker/worker_thread.h"
#include "gui/main/main_window.h"
#include "gui/main/palette.h"
#include "gui/steps/input/step_input.h"
#include "support/dialog_seam_guard.h"
#include "support/test_support.h"
#include "tests/gui/support/wizard_test.h"

namespace loomset::gui::testing {
namespace {

// Drives a real window, opened through WizardTest, and reads back what a user would see: header
// labels, footer buttons, colours, the current page. SetUp opens it with no paths, which lands on
// the About page, so the tests of this fixture start there; the paths test uses plain WizardTest
// and calls open itself. Questions are answered through DialogSeamGuard: the answer is set before
// the action that raises the dialog, and shown() is read after it. Waits go through the event
// loop, because state changes and worker starts arrive later than the call that asks for them.
class MainWindow : public WizardTest {
protected:
    void SetUp() override { open({}); }
    bool enabled(const char* name) const { return button(name)->isVisible() && button(name)->isEnabled(); }
    // Not the opposite of enabled(): a button that is visible but greyed out is neither enabled
    // nor hidden.
    bool hidden(const char* name) const { return !button(name)->isVisible(); }
    QLabel* label(const char* name) const { return window->header->findChild<QLabel*>(name); }
};

TEST_F(MainWindow, OpensOnTheAboutPageWithTheToolBanner) {
    EXPECT_EQ(window->windowTitle(), "Loomset");
    EXPECT_EQ(window->title(), "Loomset");
    auto* about = step("about");
    EXPECT_TRUE(in(about));
    EXPECT_EQ(window->body->currentWidget(), about->widget);
    EXPECT_TRUE(about->widget->findChild<QLabel*>("about")->text().contains("Loomset"));
    EXPECT_FALSE(about->widget->findChild<QLabel*>("cite")->text().isEmpty());

    EXPECT_TRUE(label("toolTitle")->isVisible());
    EXPECT_EQ(label("toolTitle")->text(), "Loomset");
    EXPECT_EQ(label("description")->text(), "Sequence alignment file manipulation");
    EXPECT_FALSE(label("taskTitle")->isVisible());

    EXPECT_TRUE(enabled("next"));
    EXPECT_FALSE(enabled("back"));
    EXPECT_FALSE(enabled("cancel"));
    EXPECT_TRUE(hidden("exit"));
    EXPECT_TRUE(hidden("new"));
    // For a top-level widget focusWidget() is the child that gets the focus once the window is
    // active, so this holds even if the window is not in front.
    EXPECT_EQ(window->focusWidget(), window->footer->button("next"));
}

TEST_F(MainWindow, InstallsThePaletteAndTheIconColourMaps) {
    const QPalette p = QApplication::palette();
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Highlight), QColor("#ee4e5f"));
    EXPECT_EQ(p.color(QPalette::Inactive, QPalette::Highlight), QColor("#ee4e5f"));
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Highlight), QColor("#eb9597"));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Window), QColor("#eff1ee"));
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Text), QColor("#8b8d8a"));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Shadow), QColor("#655c5d"));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Link), QColor("#da1025"));
    EXPECT_EQ(namedColor("orange"), QColor("#eb6a4a"));
    // An unknown name gives an invalid colour, not some default that could pass unnoticed.
    EXPECT_FALSE(namedColor("purple").isValid());
    // Fatal on purpose, since the lines below index into the map.
    ASSERT_EQ(window->colormap_icon.size(), 3u);
    // Each pair goes from the icon's colour to its replacement; here the replacement is the same
    // colour as the active Highlight above.
    EXPECT_EQ(window->colormap_icon[1], (std::pair<QString, QString>("#f00", "#ee4e5f")));
    EXPECT_EQ(window->colormap_icon_light[0], (std::pair<QString, QString>("#000", "#abaaa8")));
    EXPECT_FALSE(window->header->logoTool().isNull());
    EXPECT_FALSE(window->header->logoProject().isNull());
}

TEST_F(MainWindow, ClosingAsksAndNoLeavesRunningWorkAlone) {
    loomset::testing::DialogSeamGuard seam;
    // The loop has no end of its own, so if the work is found stopped, something stopped it.
    // check() is called about every 2 ms, which lets a stop request take effect quickly.
    worker::WorkerThread work([] {
        for (;;) {
            worker::WorkerThread::check();
            QThread::msleep(2);
        }
    });
    // Closing the window can only stop work the machine knows of. The machine gets a pointer to a
    // local, so the work has to be over before the test returns.
    window->machine->installWorker(&work);
    work.start();
    ASSERT_TRUE(loomset::testing::gui_wait_until([&] { return work.isRunning(); }));

    seam.answer(QMessageBox::No);
    // close() returns false when the close was refused, so the question has been asked and
    // answered by the time it returns.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(work.isRunning());
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.shown()[0].text, "Are you sure you want to quit?");
    EXPECT_EQ(seam.shown()[0].title, "Loomset");

    seam.answer(QMessageBox::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(work.isRunning());  // stopped before the window went
}

TEST_F(MainWindow, ExitOnTheLastStepAsksAndNoKeepsTheWizardGoing) {
    // Exit reaches the final state from the last step, the Done page after an export. The
    // Markers step lets Next pass only with a marker to keep: load one first.
    auto* input = step<StepInput>("input");
    machine()->navigate(NavigateAction::Next);
    ASSERT_TRUE(loomset::testing::gui_wait_until([&] { return in(input); }));
    // Made before handleAdd, so that the signal cannot be emitted unseen.
    QSignalSpy loaded(input, &StepInput::signalDone);
    input->handleAdd({QString::fromStdString((examples_dir() / "COI.fas").string())});
    ASSERT_TRUE(loaded.wait(20000));
    DialogSeamGuard seam;
    // The destination the export asks for on the way.
    seam.fileName(QString::fromStdString((dir.path() / "exit.nex").string()));
    auto* last = machine()->steps.back();
    // The condition also does the walking: each poll presses Next at most once and reports false,
    // as the new state is entered later. Testing for the last step first keeps Next from being
    // sent there.
    ASSERT_TRUE(loomset::testing::gui_wait_until(
        [&] {
            if (in(last)) return true;
            // As a user presses Next: only while the button is there to press.
            if (enabled("next")) machine()->navigate(NavigateAction::Next);
            return false;
        },
        30000));
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "exit.nex"));
    // The walk may have shown dialogs of its own, so the quit questions are counted from here.
    const auto before = seam.shown().size();
    QSignalSpy finished(machine(), &QStateMachine::finished);
    seam.answer(QMessageBox::No);
    machine()->navigate(NavigateAction::Exit);
    ASSERT_TRUE(loomset::testing::gui_wait_until([&] { return seam.shown().size() == before + 1; }));
    // The machine does reach its final state even though the answer is No; staying open means
    // starting it again, which the next wait looks for.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(seam.shown().back().text, "Are you sure you want to quit?");
    // Declined: the window stays and the machine runs again on the step it left.
    ASSERT_TRUE(loomset::testing::gui_wait_until([&] { return machine()->isRunning(); }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(in(last));

    seam.answer(QMessageBox::Yes);
    machine()->navigate(NavigateAction::Exit);
    ASSERT_TRUE(loomset::testing::gui_wait_until([&] { return !window->isVisible(); }));
    // One question for each Exit: with 0 dialogs before, 1 after the No and 2 after the Yes. The
    // closing that follows the Yes does not ask again.
    EXPECT_EQ(seam.shown().size(), before + 2);
}

using MainWindowFiles = WizardTest;

TEST_F(MainWindowFiles, PathsOpenTheFilesPage) {
    // A fatal failure inside open() only returns from open(), so the macro is needed to end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(open({"COI.fas"}));
    EXPECT_TRUE(in(step("input")));
    EXPECT_FALSE(in(step("about")));
    EXPECT_EQ(currentStep(), step("input"));
}

}  // namespace
}  // namespace loomset::gui::testing
