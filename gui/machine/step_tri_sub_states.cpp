/*
 * Gives each page of a step with work its footer mode and step-bar status, both set once in its
 * constructor, and ties the step's worker to the wait page. Entering that page starts the worker
 * before the base class handles the entry; leaving it terminates the worker first.
 */
#include "gui/machine/step_tri_sub_states.h"

#include "common/worker/worker_thread.h"
#include "gui/machine/step_tri_state.h"

namespace loomset::gui {

using Mode = widgets::NavigationFooter::Mode;
using Status = StepProgressBar::Status;

StepTriSubState::StepTriSubState(StepTriState* step) : StepSubState(step, step->pages) {}

// The cast relies on the constructor, which takes a StepTriState as parent; under any other parent
// state it would be undefined behaviour.
StepTriState* StepTriSubState::step() const {
    return static_cast<StepTriState*>(parentState());
}

StepTriStateEdit::StepTriStateEdit(StepTriState* step) : StepTriSubState(step) {
    navMode = Mode::Middle;
    progStatus = Status::Active;
}

StepTriStateWait::StepTriStateWait(StepTriState* step) : StepTriSubState(step) {
    navMode = Mode::Wait;
    progStatus = Status::Ongoing;
}

// Progress is ignored unless a subclass overrides this.
void StepTriStateWait::update(const QVariantList&, const QVariantMap&) {}

void StepTriStateWait::onEntry(QEvent* event) {
    step()->worker->start();
    StepTriSubState::onEntry(event);
}

void StepTriStateWait::onExit(QEvent* event) {
    step()->worker->terminate();
    StepTriSubState::onExit(event);
}

StepTriStateDone::StepTriStateDone(StepTriState* step) : StepTriSubState(step) {
    navMode = Mode::Middle;
    progStatus = Status::Complete;
}

// Asks the step on each call, so a wait page of the step's own is shown here too.
QWidget* StepTriStateDone::page() const {
    return step()->wait()->page();
}

StepTriStateFail::StepTriStateFail(StepTriState* step) : StepTriSubState(step) {
    navMode = Mode::Error;
    progStatus = Status::Failed;
}

QWidget* StepTriStateFail::page() const {
    return step()->wait()->page();
}

}  // namespace loomset::gui
