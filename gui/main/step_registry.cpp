#include "gui/main/step_registry.h"

#include <cstdio>

#include "gui/machine/step_state_machine.h"
#include "gui/steps/about/step_about.h"

namespace loomset::gui {

// Key, step-bar text, weight, shown on the bar. Each step is added here once its page exists:
// input "Files", filter "Markers", align_options "Align", align_sets (hidden), trim_options
// "Trim", trim_sets (hidden), codons "Codons", export "Export", done "Done" (hidden).
void registerSteps(StepStateMachine& machine) {
    machine.addStep<StepAbout>(QStringLiteral("about"), QStringLiteral("About"), 1, false);
}

void startWithFiles(StepStateMachine& machine, const QStringList& files) {
    if (files.isEmpty()) return;
    if (!machine.states.contains(QStringLiteral("input"))) {
        // No Files page to load them into yet: the window opens on About, and says why.
        std::fprintf(stderr, "loomset: the Files page is not in this build yet; not loading %s\n",
                     qPrintable(files.join(QStringLiteral(", "))));
        return;
    }
}

}  // namespace loomset::gui
