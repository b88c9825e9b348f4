/*
 * Drives the real main window through its pages for tests. open() replaces any window already
 * there, waits for the machine and, when files are given, for their load. The moves then wait for
 * a button to be enabled, click it and, where a target is given, watch the machine's configuration
 * for it. Apart from open() and close(), the methods need an open window.
 */
#include "tests/gui/support/wizard_test.h"

#include <QPushButton>
#include <QSignalSpy>

#include "gui/steps/input/step_input.h"
#include "tests/gui/support/gui_app.h"

namespace loomset::gui::testing {

namespace fs = std::filesystem;
using loomset::testing::gui_wait_until;

void WizardTest::open(const std::vector<std::string>& names, const fs::path& folder) {
    loomset::testing::gui_app();
    close();
    QStringList paths;
    for (const auto& name : names)
        paths << QString::fromStdString((folder / name).string());
    window = std::make_unique<Main>(paths);
    // The machine starts with the event loop: the spy is in place before the load can end.
    QSignalSpy loaded(step<StepInput>("input"), &StepInput::signalDone);
    window->show();
    ASSERT_TRUE(gui_wait_until([this] { return machine()->isRunning(); }));
    if (paths.isEmpty()) return;
    // The load may end while the wait above runs the event loop, and wait() only sees a later
    // signal, so the count is checked first.
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(20000));
    ASSERT_TRUE(gui_wait_until([this] { return button("next")->isEnabled(); }));
}

void WizardTest::close() {
    if (!window) return;
    window->onReject();  // stops any work before the window goes
    window.reset();
}

bool WizardTest::in(const QAbstractState* state) const {
    return machine()->configuration().contains(const_cast<QAbstractState*>(state));
}

StepState* WizardTest::currentStep() const {
    for (auto* step : machine()->steps)
        if (in(step)) return step;
    return nullptr;
}

void WizardTest::next() {
    ASSERT_TRUE(gui_wait_until([this] { return button("next")->isEnabled(); })) << "Next stays disabled";
    button("next")->click();
}

bool WizardTest::next(const QAbstractState* to, int ms) {
    // ms bounds each of the two waits, so a call may take up to twice as long.
    if (!gui_wait_until([this] { return button("next")->isEnabled(); }, ms)) return false;
    button("next")->click();
    return gui_wait_until([this, to] { return in(to); }, ms);
}

bool WizardTest::back(const QAbstractState* to, int ms) {
    if (!gui_wait_until([this] { return button("back")->isEnabled(); }, ms)) return false;
    button("back")->click();
    return gui_wait_until([this, to] { return in(to); }, ms);
}

void WizardTest::walkTo(const QAbstractState* to, NavigateAction action, int ms) {
    // At most 12 presses, so a walk in the wrong direction ends in the assertion below.
    for (int i = 0; i < 12 && !in(to); ++i) {
        const auto before = machine()->configuration();
        // As a user goes: only while the button is there to press.
        const char* name = action == NavigateAction::Next ? "next" : "back";
        ASSERT_TRUE(gui_wait_until([&] { return button(name)->isEnabled(); }, ms))
            << name << " stays disabled";
        button(name)->click();
        // A timeout here is not a failure in itself: the next round tries again and the final
        // check decides.
        gui_wait_until([&] { return machine()->configuration() != before; }, ms);
    }
    ASSERT_TRUE(in(to));
}

}  // namespace loomset::gui::testing
