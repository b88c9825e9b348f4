#pragma once
// The wizard's steps in order, and where the machine starts.

#include <QStringList>

namespace loomset::gui {

class StepStateMachine;

// Adds the wizard's steps to `machine`, in wizard order, with their step-bar texts.
void registerSteps(StepStateMachine& machine);

// Before the machine starts: with command-line paths, start on the Files step, loading them.
void startWithFiles(StepStateMachine& machine, const QStringList& files);

}  // namespace loomset::gui
