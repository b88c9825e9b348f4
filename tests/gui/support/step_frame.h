#pragma once
// The frame the step tests drive their steps in: a tool dialog titled "Loomset" with the
// header, the step bar, the page stack and the footer around a StepStateMachine. A fixture adds
// its steps, then start()s. StepFrame's first step stands in for the Files step.

#include <QAbstractState>
#include <QStackedLayout>
#include <filesystem>
#include <vector>

#include "common/widgets/header.h"
#include "common/widgets/navigation_footer.h"
#include "common/widgets/tool_dialog.h"
#include "gui/machine/step_state.h"
#include "gui/machine/step_state_machine.h"
#include "gui/model/concatenation.h"
#include "gui/step_progress_bar/step_progress_bar.h"

namespace loomset::gui::testing {

// Stands in for the Files step: a plain step over the project's inputs; a test changes them and
// touches the files stage as the Files step does after a load or a removal.
class FilesStandIn : public StepState {
public:
    FilesStandIn(const QString& name, StepStateMachine* machine, QStackedLayout* stack);
    model::Concatenation& data;
    void touch();
};

class WindowFrame {
public:
    WindowFrame();
    WindowFrame(const WindowFrame&) = delete;
    WindowFrame& operator=(const WindowFrame&) = delete;

    // Shows the window at the given size, starts the machine and waits until it runs.
    bool start(int width = 900, int height = 700);

    bool in(const QAbstractState* state) const;
    // Presses a footer button and waits until `to` is entered (a test failure when it is not).
    void go(const char* button, const QAbstractState* to, int ms = 10000);
    // Lets queued boxes and navigation run.
    void settle();

    widgets::ToolDialog window;
    widgets::Header* header = nullptr;
    StepProgressBar* bar = nullptr;
    widgets::NavigationFooter* footer = nullptr;
    QStackedLayout* stack = nullptr;
    StepStateMachine* machine = nullptr;
};

class StepFrame : public WindowFrame {
public:
    StepFrame();

    // Shows the window, starts the machine and waits for the Files stand-in.
    bool start(int width = 900, int height = 700);
    // What the Files step does after a load: the files join the model, then the files stage moves on.
    void load(const std::vector<std::filesystem::path>& paths);

    FilesStandIn* input = nullptr;
};

}  // namespace loomset::gui::testing
