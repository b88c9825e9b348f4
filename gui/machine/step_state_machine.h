#pragma once
// The wizard's state machine: one state per step, added in wizard order. Every navigation,
// from the footer or from the steps, goes through navigate(); an action raised while a
// transition is being processed waits until that transition has completed.

#include <QFinalState>
#include <QStateMachine>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "common/widgets/vector_pixmap.h"
#include "gui/machine/navigate_transition.h"

class QStackedLayout;

namespace loomset::worker {
class WorkerThread;
}

namespace loomset::widgets {
class Header;
class NavigationFooter;
}  // namespace loomset::widgets

namespace loomset::gui::model {
class Project;
}

namespace loomset::gui {

class StepProgressBar;
class StepState;

class StepStateMachine : public QStateMachine {
    Q_OBJECT

public:
    // Every step reads and writes `project` (the window's, which outlives the machine); without
    // one the machine keeps its own.
    StepStateMachine(QObject* window, StepProgressBar* stepProgressBar, widgets::Header* header,
                     widgets::NavigationFooter* footer, QStackedLayout* stack,
                     model::Project* project = nullptr);
    ~StepStateMachine() override;

    // Creates the step `T(name, machine, stack)`, links it after the previous step, registers
    // it on the step bar and returns it. The first step added is where the machine starts.
    template <class T = StepState>
    T* addStep(const QString& name, const std::optional<QString>& text = std::nullopt, int weight = 1,
               bool visible = true) {
        auto* step = new T(name, this, stack);
        step->build();
        registerStep(step, text.value_or(name), weight, visible);
        return step;
    }

    void navigate(NavigateAction action) { emit navigateSignal(action); }
    NavigateTransition* navigateTransition(NavigateAction action, NavigateTransition::Filter filter = {},
                                           NavigateTransition::Function function = {});
    // What the wizard has loaded and decided.
    model::Project& project() const { return *project_; }
    // The colours of the pages' icons (the search field's).
    widgets::ColorMap iconColors;

    // On New: clears every step and the project (target it where the wizard starts again).
    NavigateTransition* navigateTransitionClear();

    // Hands out 0, 1, 2, ...: timestamps order every change made while the program runs.
    int timestamp_next() { return ++timestamp_; }

    // Every step that owns a worker installs it, so terminate() reaches it.
    void installWorker(worker::WorkerThread* worker);
    // Asks every installed worker to stop (each is forced down after its time-out).
    void terminate() { emit terminateSignal(); }
    void clear();

    StepProgressBar* const stepProgressBar;
    widgets::Header* const header;
    widgets::NavigationFooter* const footer;
    QStackedLayout* const stack;
    std::map<QString, StepState*> states;
    QFinalState* const final;
    std::vector<StepState*> steps;

signals:
    void navigateSignal(loomset::gui::NavigateAction action);
    void terminateSignal();

private:
    void registerStep(StepState* step, const QString& text, int weight, bool visible);

    int timestamp_ = -1;
    std::unique_ptr<model::Project> own_;
    model::Project* project_;
};

}  // namespace loomset::gui
