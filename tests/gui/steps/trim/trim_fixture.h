#pragma once
// A window frame around a machine with the steps the trim pages sit between: a stand-in for
// the Files step that owns the model, one for the Markers step (its timestamp is what the trim
// sets page rebuilds on), the trim options page, the trim sets step and a step after them.

#include <gtest/gtest.h>

#include <QStackedLayout>
#include <QVBoxLayout>
#include <filesystem>

#include "common/widgets/header.h"
#include "common/widgets/navigation_footer.h"
#include "common/widgets/push_button.h"
#include "common/widgets/tool_dialog.h"
#include "gui/machine/step_state_machine.h"
#include "gui/model/file_info.h"
#include "gui/step_progress_bar/step_progress_bar.h"
#include "gui/steps/trim/step_trim_options.h"
#include "gui/steps/trim/step_trim_sets.h"
#include "tests/gui/support/gui_app.h"

namespace loomset::gui::testing {

class FilesStandIn : public StepState {
public:
    using StepState::StepState;
    model::Concatenation data;
};

class TrimSteps : public ::testing::Test {
protected:
    void SetUp() override {
        window.setTitle(QStringLiteral("Loomset"));
        auto* layout = new QVBoxLayout(&window);
        header = new widgets::Header;
        bar = new StepProgressBar;
        footer = new widgets::NavigationFooter;
        auto* body = new QWidget;
        stack = new QStackedLayout(body);
        layout->addWidget(header);
        layout->addWidget(bar);
        layout->addWidget(body, 1);
        layout->addWidget(footer);
        machine = new StepStateMachine(&window, bar, header, footer, stack);
        input = machine->addStep<FilesStandIn>(QStringLiteral("input"), QStringLiteral("Files"));
        markers = machine->addStep<StepState>(QStringLiteral("filter"), QStringLiteral("Markers"));
        sets = addTrim();
        options = static_cast<StepTrimOptions*>(machine->states.at(QStringLiteral("trim_options")));
        after = machine->addStep<StepState>(QStringLiteral("codons"), QStringLiteral("Codons"));
        window.resize(900, 700);
        window.show();
        machine->start();
        ASSERT_TRUE(loomset::testing::gui_wait_until([&] { return in(input); }));
    }
    // The trim steps; a test may add a subclass of the trim sets step instead.
    virtual StepTrimSets* addTrim() { return addStepsTrim(*machine, input, markers); }

    void TearDown() override {
        machine->terminate();
        machine->stop();
    }

    // What the Files and Markers steps do after a load: the files join the model, then both
    // timestamps move on.
    void load(const std::vector<std::filesystem::path>& paths) {
        for (const auto& path : paths)
            input->data.add_file(model::file_info_from_path(path, input->data.samples));
        input->timestamp_set();
        markers->timestamp_set();
    }
    std::shared_ptr<model::Charset> marker(const std::string& name) const {
        return input->data.charsets().at(name);
    }

    bool in(QAbstractState* state) const { return machine->configuration().contains(state); }
    void go(const char* button, QAbstractState* to) {
        footer->button(button)->click();
        ASSERT_TRUE(loomset::testing::gui_wait_until([&] { return in(to); })) << button;
    }
    // Lets queued boxes and navigation run.
    void settle() {
        loomset::testing::gui_wait_until([] { return false; }, 50);
    }

    widgets::ToolDialog window;
    widgets::Header* header = nullptr;
    StepProgressBar* bar = nullptr;
    widgets::NavigationFooter* footer = nullptr;
    StepStateMachine* machine = nullptr;
    FilesStandIn* input = nullptr;
    StepState* markers = nullptr;
    StepTrimOptions* options = nullptr;
    StepTrimSets* sets = nullptr;
    StepState* after = nullptr;
    QStackedLayout* stack = nullptr;
};

}  // namespace loomset::gui::testing
