#pragma once
// The base of the whole-wizard tests: the real window as a user starts it from the command
// line (on the example files examples/COI.fas, 16S.phy, nuclear.zip by default), shown and
// loaded, with the moves a user makes: press Next or Back and wait for a state, walk page by
// page to a state, look a step up by key.

#include <gtest/gtest.h>

#include <QAbstractState>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/widgets/navigation_footer.h"
#include "gui/machine/step_state_machine.h"
#include "gui/main/main_window.h"
#include "support/dialog_seam_guard.h"
#include "support/test_support.h"
#include "tests/gui/support/step_frame.h"

namespace loomset::gui::testing {

using loomset::testing::DialogSeamGuard;

class WizardTest : public ::testing::Test {
protected:
    void TearDown() override { close(); }

    // Opens the window on `names` in `folder` and waits until the Files step has loaded them
    // and Next is enabled; with no names, until the machine runs on the About page.
    void open(const std::vector<std::string>& names = example_names(),
              const std::filesystem::path& folder = examples_dir());
    // Stops any work and closes the window (a test may open another one after it).
    void close();

    template <class Step = StepState>
    Step* step(const char* key) const {
        return static_cast<Step*>(machine()->states.at(QString::fromLatin1(key)));
    }
    StepStateMachine* machine() const { return window->machine; }
    widgets::NavigationButton* button(const char* name) const { return window->footer->button(name); }
    // Whether `state` is in the machine's configuration.
    bool in(const QAbstractState* state) const;
    // The step whose page shows.
    StepState* currentStep() const;
    StepState* doneStep() const { return step("done"); }

    // Waits for Next to be enabled and presses it (a test failure when it stays disabled).
    void next();
    // Waits for Next to be enabled, presses it and waits until `to` is entered.
    bool next(const QAbstractState* to, int ms = 10000);
    // Waits for Back to be enabled, presses it and waits until `to` is entered.
    bool back(const QAbstractState* to, int ms = 10000);
    // Next (or Back, with NavigateAction::Back) one page at a time until `to` shows, each
    // press within `ms`.
    void walkTo(const QAbstractState* to, NavigateAction action = NavigateAction::Next, int ms = 10000);

    loomset::testing::TempDir dir;
    std::unique_ptr<Main> window;
};

}  // namespace loomset::gui::testing
