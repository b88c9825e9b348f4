/*
 * Wires the footer's buttons to navigation signals and chains the steps in the order they are
 * registered. A button press only emits navigateSignal; the transitions listening for its action
 * decide what happens. The project and the steps are reset together by clear(), which the
 * transition for New runs.
 */
#include "gui/machine/step_state_machine.h"

#include "common/widgets/navigation_footer.h"
#include "common/worker/worker_thread.h"
#include "gui/machine/step_state.h"
#include "gui/model/project.h"
#include "gui/step_progress_bar/step_progress_bar.h"

namespace loomset::gui {

// own_ is declared before project_ and so initialised first, which lets project_ take its pointer
// when no project is passed in.
StepStateMachine::StepStateMachine(QObject* window, StepProgressBar* stepProgressBar, widgets::Header* header,
                                   widgets::NavigationFooter* footer, QStackedLayout* stack,
                                   model::Project* project)
    : QStateMachine(window),
      stepProgressBar(stepProgressBar),
      header(header),
      footer(footer),
      stack(stack),
      final(new QFinalState(this)),
      own_(project ? nullptr : std::make_unique<model::Project>()),
      project_(project ? project : own_.get()) {
    using A = NavigateAction;
    // The action is captured by value because the returned function is called long after the
    // constructor has ended.
    const auto to = [this](A action) { return [this, action] { navigate(action); }; };
    footer->setButtonActions({{"next", to(A::Next)},
                              {"back", to(A::Back)},
                              {"exit", to(A::Exit)},
                              {"cancel", to(A::Cancel)},
                              {"new", to(A::New)}});
}

// Registering A, B, C makes A the initial state and links A with B and B with C in both
// directions. Names must be unique: clear() walks the map, where a repeated name would replace the
// earlier step.
void StepStateMachine::registerStep(StepState* step, const QString& text, int weight, bool visible) {
    if (steps.empty()) {
        setInitialState(step);
    } else {
        steps.back()->setNextState(step);
        step->setPrevState(steps.back());
    }
    stepProgressBar->addStep(step->name, text, weight, visible);
    states[step->name] = step;
    steps.push_back(step);
}

NavigateTransition* StepStateMachine::navigateTransition(NavigateAction action,
                                                         NavigateTransition::Filter filter,
                                                         NavigateTransition::Function function) {
    return new NavigateTransition(this, action, std::move(filter), std::move(function));
}

NavigateTransition* StepStateMachine::navigateTransitionClear() {
    return navigateTransition(NavigateAction::New, {}, [this] { clear(); });
}

void StepStateMachine::installWorker(worker::WorkerThread* worker) {
    // Installing the same worker twice would call its terminate() twice per signal.
    connect(this, &StepStateMachine::terminateSignal, worker, &worker::WorkerThread::terminate);
}

// Defined here because deleting own_ needs the complete Project type, which the header only
// declares.
StepStateMachine::~StepStateMachine() = default;

void StepStateMachine::clear() {
    // The project goes first, so each step's clear() finds it already emptied. Steps follow in
    // name order, not wizard order.
    project_->clear();
    for (auto& [name, step] : states)
        step->clear();
}

}  // namespace loomset::gui
