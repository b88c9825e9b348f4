/*
 * Narrows the machine's shared navigation signal to one action. The filter is asked only once the
 * action matches, and the function runs before the target state is entered.
 */
#include "gui/machine/navigate_transition.h"

#include "gui/machine/step_state_machine.h"

namespace loomset::gui {

NavigateTransition::NavigateTransition(StepStateMachine* machine, NavigateAction action, Filter filter,
                                       Function function, QState* source)
    : QSignalTransition(machine, &StepStateMachine::navigateSignal, source),
      action(action),
      filter(std::move(filter)),
      function(std::move(function)) {}

bool NavigateTransition::eventTest(QEvent* event) {
    if (!QSignalTransition::eventTest(event)) return false;
    if (NavigateEvent(event).action() != action) return false;
    // A veto leaves the event free for another transition of this state or of a parent state.
    return !filter || filter(event);
}

void NavigateTransition::onTransition(QEvent* event) {
    if (function) function();
    QSignalTransition::onTransition(event);
}

}  // namespace loomset::gui
