#include "gui/steps/codons/step_codons.h"

#include "gui/model/project.h"

namespace loomset::gui {

StepCodons::StepCodons(const QString& name, StepStateMachine* machine, QStackedLayout* stack)
    : StepTriState(name, machine, stack),
      metas(machine->project().codons),
      choices(machine->project().codon_choices) {}

StepSubState* StepCodons::makeEdit() {
    return new StepCodonsEdit(this);
}

StepCodonsEdit* StepCodons::editPage() const {
    return static_cast<StepCodonsEdit*>(edit());
}

void StepCodons::clear() {
    // The choices went with the project.
    StepTriState::clear();
}

bool StepCodons::skipWait() {
    // Quick enough for the window's thread: one entry per subset marker.
    metas = choices.metas();
    return true;
}

}  // namespace loomset::gui
