/*
 * Runs the whole wizard window for a test and turns its asynchronous steps into blocking calls
 * that report success as a bool. The constructor shows the window and waits for loading; next()
 * and back() then click a footer button and poll the machine's configuration through in().
 */
#include "tests/gui/support/example_wizard.h"

#include <QPushButton>
#include <QSignalSpy>

#include "common/widgets/navigation_footer.h"
#include "gui/steps/input/step_input.h"
#include "tests/gui/support/gui_app.h"

namespace loomset::gui::testing {

namespace fs = std::filesystem;
using loomset::testing::gui_wait_until;

fs::path examples_dir() {
    // Strips two levels, so root/tests/data gives root; a trailing slash would use up one of them.
    return fs::path(LOOMSET_TEST_DATA_DIR).parent_path().parent_path() / "examples";
}

QStringList example_paths() {
    QStringList paths;
    for (const char* name : {"COI.fas", "16S.phy", "nuclear.zip"})
        paths << QString::fromStdString((examples_dir() / name).string());
    return paths;
}

ExampleWizard::ExampleWizard(const QStringList& paths) : window(paths) {
    auto* input = step<StepInput>("input");
    QSignalSpy done(input, &StepInput::signalDone);
    window.show();
    // An empty list skips the 20-second wait; if that wait fails, Next is not looked at.
    loaded = (paths.isEmpty() || done.wait(20000)) &&
             gui_wait_until([this] { return window.footer->button("next")->isEnabled(); });
}

bool ExampleWizard::in(const QAbstractState* state) const {
    return window.machine->configuration().contains(const_cast<QAbstractState*>(state));
}

bool ExampleWizard::next(const QAbstractState* to, int ms) {
    // Each of the two waits gets the full ms, so a call can take twice that.
    if (!gui_wait_until([this] { return window.footer->button("next")->isEnabled(); }, ms)) return false;
    window.footer->button("next")->click();
    return gui_wait_until([this, to] { return in(to); }, ms);
}

bool ExampleWizard::back(const QAbstractState* to, int ms) {
    // A disabled button ignores click(), so the wait then runs out.
    window.footer->button("back")->click();
    return gui_wait_until([this, to] { return in(to); }, ms);
}

}  // namespace loomset::gui::testing
