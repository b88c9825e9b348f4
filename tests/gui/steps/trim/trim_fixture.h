#pragma once
// A window frame around a machine with the steps the trim pages sit between: a stand-in for
// the Files step that owns the model, one for the Markers step (its timestamp is what the trim
// sets page rebuilds on), the trim options page, the trim sets step and a step after them.

#include <gtest/gtest.h>

#include <filesystem>

#include "common/widgets/push_button.h"
#include "gui/model/project.h"
#include "gui/steps/trim/step_trim_options.h"
#include "gui/steps/trim/step_trim_sets.h"
#include "tests/gui/support/gui_app.h"
#include "tests/gui/support/step_frame.h"

namespace loomset::gui::testing {

class TrimSteps : public ::testing::Test, protected StepFrame {
protected:
    void SetUp() override {
        markers = machine->addStep<StepState>(QStringLiteral("filter"), QStringLiteral("Markers"));
        sets = addTrim();
        options = static_cast<StepTrimOptions*>(machine->states.at(QStringLiteral("trim_options")));
        after = machine->addStep<StepState>(QStringLiteral("codons"), QStringLiteral("Codons"));
        ASSERT_TRUE(start());
    }
    // The trim steps; a test may add a subclass of the trim sets step instead.
    virtual StepTrimSets* addTrim() {
        machine->addStep<StepTrimOptions>(QStringLiteral("trim_options"), QStringLiteral("Trim"));
        return machine->addStep<StepTrimSets>(QStringLiteral("trim_sets"), QString(), 1, false);
    }

    void TearDown() override {
        machine->terminate();
        machine->stop();
    }

    // What the Files and Markers steps do after a load: the files join the model, then both
    // stages move on.
    void load(const std::vector<std::filesystem::path>& paths) {
        StepFrame::load(paths);
        machine->project().revisions.touch(model::Stage::Markers);
    }
    std::shared_ptr<model::Charset> marker(const std::string& name) const {
        return input->data.charsets().at(name);
    }

    StepState* markers = nullptr;
    StepTrimOptions* options = nullptr;
    StepTrimSets* sets = nullptr;
    StepState* after = nullptr;
};

}  // namespace loomset::gui::testing
