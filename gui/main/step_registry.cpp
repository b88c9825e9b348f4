#include "gui/main/step_registry.h"

#include "gui/machine/step_state_machine.h"
#include "gui/steps/about/step_about.h"
#include "gui/steps/codons/step_codons.h"
#include "gui/steps/filter/step_filter.h"
#include "gui/steps/input/step_input.h"

namespace loomset::gui {

// Key, step-bar text, weight, shown on the bar. Each step is added here once its page exists:
// align_options "Align", align_sets (hidden), trim_options "Trim", trim_sets (hidden),
// codons "Codons", export "Export", done "Done" (hidden).
void registerSteps(StepStateMachine& machine) {
    machine.addStep<StepAbout>(QStringLiteral("about"), QStringLiteral("About"), 1, false);
    auto* input = machine.addStep<StepInput>(QStringLiteral("input"), QStringLiteral("Files"), 1, true);
    // The Markers step reads the model the Files step owns.
    auto* filter = addStepFilter(machine, input);
    // Codon choices follow the Markers step's decisions, by the markers' names as read.
    addStepCodons(machine, input, filter);
}

void startWithFiles(StepStateMachine& machine, const QStringList& files) {
    if (files.isEmpty()) return;
    auto* input = static_cast<StepInput*>(machine.states.at(QStringLiteral("input")));
    machine.setInitialState(input);
    // As soon as the machine runs, the Files page loads them as if they had been dropped.
    QObject::connect(
        &machine, &QStateMachine::started, input, [input, files] { input->handleAdd(files); },
        Qt::SingleShotConnection);
}

}  // namespace loomset::gui
