/*
 * Fills the step machine with the wizard's steps and moves its starting point when there are input
 * paths. Main::cog() calls registerSteps() first, because startWithFiles() looks a step up by key,
 * and starts the machine last, so that the new initial state and the started handler are already
 * in place.
 */
#include "gui/main/step_registry.h"

#include "gui/machine/step_state_machine.h"
#include "gui/steps/about/step_about.h"
#include "gui/steps/align/step_align_options.h"
#include "gui/steps/align/step_align_sets.h"
#include "gui/steps/codons/step_codons.h"
#include "gui/steps/done/step_done.h"
#include "gui/steps/export/step_export.h"
#include "gui/steps/filter/step_filter.h"
#include "gui/steps/input/step_input.h"
#include "gui/steps/trim/step_trim_options.h"
#include "gui/steps/trim/step_trim_sets.h"

namespace loomset::gui {

// The wizard's steps in order. Each reads and writes the machine's project; none hands state to
// another.
void registerSteps(StepStateMachine& machine) {
    machine.addStep<StepAbout>(QStringLiteral("about"), QStringLiteral("About"), 1, false);
    machine.addStep<StepInput>(QStringLiteral("input"), QStringLiteral("Files"), 1, true);
    machine.addStep<StepFilter>(QStringLiteral("filter"), QStringLiteral("Markers"));
    machine.addStep<StepAlignOptions>(QStringLiteral("align_options"), QStringLiteral("Align"));
    machine.addStep<StepAlignSets>(QStringLiteral("align_sets"), QString(), 1, false);
    machine.addStep<StepTrimOptions>(QStringLiteral("trim_options"), QStringLiteral("Trim"));
    machine.addStep<StepTrimSets>(QStringLiteral("trim_sets"), QString(), 1, false);
    machine.addStep<StepCodons>(QStringLiteral("codons"), QStringLiteral("Codons"));
    machine.addStep<StepExport>(QStringLiteral("export"), QStringLiteral("Export"));
    machine.addStep<StepDone>(QStringLiteral("done"), QStringLiteral("Done"), 1, false);
}

// The handler serves the first start only: Main::machineFinished() starts the machine again after
// a declined quit, and a lasting connection would add the same files again. It keeps its own copy
// of the list, as it runs after this function returns.
void startWithFiles(StepStateMachine& machine, const QStringList& files) {
    if (files.isEmpty()) return;
    // The cast is unchecked, so this key must stay registered as a StepInput.
    auto* input = static_cast<StepInput*>(machine.states.at(QStringLiteral("input")));
    machine.setInitialState(input);
    // As soon as the machine runs, the Files page loads them as if they had been dropped.
    QObject::connect(
        &machine, &QStateMachine::started, input, [input, files] { input->handleAdd(files); },
        Qt::SingleShotConnection);
}

}  // namespace loomset::gui
