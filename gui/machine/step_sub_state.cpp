#include "gui/machine/step_sub_state.h"

#include <QStackedLayout>
#include <QWidget>

#include "common/widgets/header.h"
#include "gui/machine/step_state_machine.h"
#include "gui/model/project.h"

namespace loomset::gui {

StepSubState::StepSubState(QState* parent, QStackedLayout* stack) : QState(parent), stack(stack) {}

void StepSubState::build() {
    // Every state's texts pass through the header once, before the machine starts, so the
    // header is wide enough for all of them and never jumps between steps.
    header()->showTask(title(), description());
    header()->updateLabelWidth();
}

QWidget* StepSubState::ensureDrawn() {
    if (drawn_) return widget;
    drawn_ = true;  // first: a draw() that asks for its own page must not draw it twice
    widget = draw();
    if (widget) pageStack()->addWidget(widget);
    return widget;
}

QWidget* StepSubState::draw() {
    return new QWidget;
}

StepStateMachine* StepSubState::stateMachine() const {
    // machine() walks up the parents, so this also works for pages nested in a step. The cast is
    // unchecked.
    return static_cast<StepStateMachine*>(machine());
}

model::Project& StepSubState::project() const {
    return stateMachine()->project();
}

StepProgressBar* StepSubState::stepProgressBar() const {
    return stateMachine()->stepProgressBar;
}

widgets::Header* StepSubState::header() const {
    return stateMachine()->header;
}

widgets::NavigationFooter* StepSubState::footer() const {
    return stateMachine()->footer;
}

int StepSubState::timestamp_set() {
    timestamp_ = stateMachine()->timestamp_next();
    return timestamp_;
}

void StepSubState::onEntry(QEvent* event) {
    const bool backwards = NavigateEvent(event).backwards();
    ensureDrawn();
    if (auto* shown = page()) pageStack()->setCurrentWidget(shown);
    const auto title = this->title();
    const auto description = this->description();
    if (!title && !description)
        header()->showTool();
    else
        header()->showTask(title, description);
    if (navMode) footer()->setMode(*navMode, backwards);
    if (progStatus) stepProgressBar()->setStatus(*progStatus);
}

}  // namespace loomset::gui
