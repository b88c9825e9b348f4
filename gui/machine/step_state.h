#pragma once
// A plain step of the wizard: Next and Back lead to the neighbouring steps; Exit ends the
// machine, but only on the last step (elsewhere it does nothing).

#include <map>

#include "gui/machine/navigate_action.h"
#include "gui/machine/step_sub_state.h"

namespace loomset::gui {

class NavigateTransition;

class StepState : public StepSubState {
    Q_OBJECT

public:
    StepState(const QString& name, StepStateMachine* machine, QStackedLayout* stack);

    void build() override;
    // Builds the transitions "next", "back" and "exit". A step may replace it (to filter
    // Next) or extend it, calling the base first.
    virtual void cog();
    virtual void setNextState(StepState* state);
    virtual void setPrevState(StepState* state);

    const QString name;
    StepState* nextState = nullptr;
    StepState* prevState = nullptr;
    std::map<QString, NavigateTransition*> transitions;

protected:
    void onEntry(QEvent* event) override;
    // The step's own entry: footer mode by its neighbours, the step bar on this step.
    void enterStep(QEvent* event);
    NavigateTransition* addNavigation(const QString& name, NavigateAction action, QState* source,
                                      QAbstractState* target = nullptr,
                                      std::function<bool(QEvent*)> filter = {});
};

}  // namespace loomset::gui
