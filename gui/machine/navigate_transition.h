#pragma once
// A transition on the machine's navigation signal that reacts to one action, may be vetoed
// by a filter, and runs a function when it fires. Without a target it consumes the event and
// changes no state.

#include <QSignalTransition>
#include <functional>

#include "gui/machine/navigate_action.h"

namespace loomset::gui {

class StepStateMachine;

class NavigateTransition : public QSignalTransition {
    Q_OBJECT

public:
    using Filter = std::function<bool(QEvent*)>;
    using Function = std::function<void()>;

    NavigateTransition(StepStateMachine* machine, NavigateAction action, Filter filter = {},
                       Function function = {}, QState* source = nullptr);

    NavigateAction action;
    Filter filter;
    Function function;

protected:
    bool eventTest(QEvent* event) override;
    void onTransition(QEvent* event) override;
};

}  // namespace loomset::gui
