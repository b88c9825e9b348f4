/*
 * Holds the Codons step's data and passes it to its page: the inputs are set from outside, the
 * page works on `choices`, and skipWait() turns them into `metas` before moving on.
 */
#include "gui/steps/codons/step_codons.h"

namespace loomset::gui {

StepCodons::StepCodons(const QString& name, StepStateMachine* machine, QStackedLayout* stack)
    : StepTriState(name, machine, stack) {}

void StepCodons::setInput(const model::Concatenation* data, const StepSubState* markers) {
    data_ = data;
    markers_ = markers;
}

void StepCodons::setTrimmedCheck(std::function<bool(const model::Charset&)> trimmed) {
    trimmed_ = std::move(trimmed);
    // An inactive page needs no call, since its onEntry() refreshes the warning anyway.
    if (edit()->active()) editPage()->refreshTrimWarning();
}

StepSubState* StepCodons::makeEdit() {
    return new StepCodonsEdit(this);
}

StepCodonsEdit* StepCodons::editPage() const {
    return static_cast<StepCodonsEdit*>(edit());
}

void StepCodons::clear() {
    choices.clear();
    metas.clear();
    StepTriState::clear();
}

bool StepCodons::skipWait() {
    // Quick enough for the window's thread: one entry per subset marker.
    metas = choices.metas();
    return true;
}

}  // namespace loomset::gui
