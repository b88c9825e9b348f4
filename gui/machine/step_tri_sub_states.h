#pragma once
// The default pages of a step with work. Steps replace them with subclasses of their own.

#include <QVariant>
#include <exception>
#include <string>

#include "gui/machine/step_sub_state.h"

namespace loomset::gui {

class StepTriState;

// A page of a step with work: knows its step.
class StepTriSubState : public StepSubState {
    Q_OBJECT

public:
    explicit StepTriSubState(StepTriState* step);
    StepTriState* step() const;

protected:
    // The step's own stack of pages, which exists once the step's page is drawn.
    QStackedLayout* pageStack() override;
};

class StepTriStateEdit : public StepTriSubState {
    Q_OBJECT

public:
    explicit StepTriStateEdit(StepTriState* step);
};

// Entering starts the step's worker; leaving, for whatever reason, stops it.
class StepTriStateWait : public StepTriSubState {
    Q_OBJECT

public:
    explicit StepTriStateWait(StepTriState* step);
    // Progress from the work, on the window's thread.
    virtual void update(const QVariantList& arguments, const QVariantMap& named);
    // Adds text to the page's log, where it has one.
    virtual void appendLog(const std::string&) {}

protected:
    void onEntry(QEvent* event) override;
    void onExit(QEvent* event) override;
};

// Done and fail show the wait page, so what the work printed stays on screen.
class StepTriStateDone : public StepTriSubState {
    Q_OBJECT

public:
    explicit StepTriStateDone(StepTriState* step);
    QWidget* page() override;
    QVariant result;

protected:
    QWidget* draw() override { return nullptr; }
};

class StepTriStateFail : public StepTriSubState {
    Q_OBJECT

public:
    explicit StepTriStateFail(StepTriState* step);
    QWidget* page() override;
    std::exception_ptr exception;

protected:
    QWidget* draw() override { return nullptr; }
};

}  // namespace loomset::gui
