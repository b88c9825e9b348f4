/*
 * Links a plain step to its neighbours by retargeting transitions that already exist. build()
 * makes the page and then the transitions; setNextState() and setPrevState() fill in their targets
 * later, and each entry picks the footer's mode from the neighbours known by then.
 */
#include "gui/machine/step_state.h"

#include "gui/machine/step_state_machine.h"

namespace loomset::gui {

using Mode = widgets::NavigationFooter::Mode;

StepState::StepState(const QString& name, StepStateMachine* machine, QStackedLayout* stack)
    : StepSubState(machine, stack), name(name) {
    progStatus = StepProgressBar::Status::Active;
}

void StepState::build() {
    StepSubState::build();
    cog();
}

NavigateTransition* StepState::addNavigation(const QString& name, NavigateAction action, QState* source,
                                             QAbstractState* target, std::function<bool(QEvent*)> filter) {
    // Being a child of `source` is what adds the transition to that state, so no addTransition()
    // follows; the map merely finds it again by name.
    auto* transition = new NavigateTransition(stateMachine(), action, std::move(filter), {}, source);
    if (target) transition->setTargetState(target);
    transitions[name] = transition;
    return transition;
}

void StepState::cog() {
    addNavigation("next", NavigateAction::Next, this);
    addNavigation("back", NavigateAction::Back, this);
    addNavigation("exit", NavigateAction::Exit, this, stateMachine()->final);
}

void StepState::setNextState(StepState* state) {
    transitions.at("next")->setTargetState(state);
    // Exit ends the wizard from the last step only.
    transitions.at("exit")->setTargetState(nullptr);
    nextState = state;
}

void StepState::setPrevState(StepState* state) {
    transitions.at("back")->setTargetState(state);
    prevState = state;
}

void StepState::enterStep(QEvent* event) {
    Mode mode = Mode::Final;
    if (nextState) mode = prevState ? Mode::Middle : Mode::First;
    footer()->setMode(mode, NavigateEvent(event).backwards());
    stepProgressBar()->activateKey(name);
}

void StepState::onEntry(QEvent* event) {
    // Goes first so that a navMode set on this state, applied in the base's onEntry(), overrides
    // the mode chosen from the neighbours.
    enterStep(event);
    StepSubState::onEntry(event);
}

}  // namespace loomset::gui
