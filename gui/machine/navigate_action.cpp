/*
 * Unpacks a state machine signal whose first argument is a NavigateAction into that action and the
 * arguments after it; any other event, or null, leaves both empty.
 */
#include "gui/machine/navigate_action.h"

#include <QStateMachine>

namespace loomset::gui {

NavigateEvent::NavigateEvent(const QEvent* event) {
    if (!event || event->type() != QEvent::StateMachineSignal) return;
    auto arguments = static_cast<const QStateMachine::SignalEvent*>(event)->arguments();
    if (arguments.isEmpty() || arguments.front().metaType() != QMetaType::fromType<NavigateAction>()) return;
    action_ = arguments.front().value<NavigateAction>();
    arguments.removeFirst();
    arguments_ = std::move(arguments);
}

}  // namespace loomset::gui
