/*
 * Gives a step with work its four default pages, as child states that reach the page stack, the
 * worker and each other through that step. Constructors set the footer mode and step-bar status
 * that StepSubState::onEntry() applies later. The worker's run is tied to the wait state; done and
 * fail have no widget of their own.
 */
#include "gui/machine/step_tri_sub_states.h"

#include "common/worker/worker_thread.h"
#include "gui/machine/step_tri_state.h"

namespace loomset::gui {

using Mode = widgets::NavigationFooter::Mode;
using Status = StepProgressBar::Status;

// The step's stack of pages is made with the step's page, later: see pageStack().
StepTriSubState::StepTriSubState(StepTriState* step) : StepSubState(step, nullptr) {}

StepTriState* StepTriSubState::step() const {
    return static_cast<StepTriState*>(parentState());
}

QStackedLayout* StepTriSubState::pageStack() {
    // The stack is null until StepTriState::draw() has run.
    step()->ensureDrawn();
    return step()->pages;
}

StepTriStateEdit::StepTriStateEdit(StepTriState* step) : StepTriSubState(step) {
    navMode = Mode::Middle;
    progStatus = Status::Active;
}

StepTriStateWait::StepTriStateWait(StepTriState* step) : StepTriSubState(step) {
    navMode = Mode::Wait;
    progStatus = Status::Ongoing;
}

void StepTriStateWait::update(const QVariantList&, const QVariantMap&) {}

void StepTriStateWait::onEntry(QEvent* event) {
    ensureDrawn();  // the work writes to the page
    step()->worker->start();
    StepTriSubState::onEntry(event);
}

void StepTriStateWait::onExit(QEvent* event) {
    // Done and Fail pass here after the work has reported, Cancel after stopWork(); the step's
    // Exit transition can arrive with the work still running.
    step()->worker->terminate();
    StepTriSubState::onExit(event);
}

StepTriStateDone::StepTriStateDone(StepTriState* step) : StepTriSubState(step) {
    navMode = Mode::Middle;
    progStatus = Status::Complete;
}

QWidget* StepTriStateDone::page() {
    return step()->wait()->page();
}

StepTriStateFail::StepTriStateFail(StepTriState* step) : StepTriSubState(step) {
    navMode = Mode::Error;
    progStatus = Status::Failed;
}

QWidget* StepTriStateFail::page() {
    return step()->wait()->page();
}

}  // namespace loomset::gui
