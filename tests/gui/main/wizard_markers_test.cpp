// The wizard from the command line to the Markers page: the files named at start-up are
// listed there with their markers, and decisions survive a visit back to the Files page.

#include <gtest/gtest.h>

#include "gui/items/info_label.h"
#include "gui/model/project.h"
#include "gui/steps/filter/filter_item.h"
#include "gui/steps/filter/step_filter.h"
#include "gui/steps/input/step_input.h"
#include "tests/gui/support/wizard_test.h"

namespace loomset::gui::testing {
namespace {

class WizardMarkers : public WizardTest {
protected:
    void SetUp() override { open(); }
};

TEST_F(WizardMarkers, FilesOfTheCommandLineReachTheMarkersPage) {
    auto* input = step<StepInput>("input");
    auto* filter = step<StepFilter>("filter");
    ASSERT_EQ(input->data.files.size(), 3u);

    ASSERT_TRUE(next(filter));
    auto* list = filter->ui().list;
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(filter->ui().markers->value().toInt(), 4);
    auto* rag1 = static_cast<FilterItem*>(list->findItems("rag1", Qt::MatchExactly).value(0));
    ASSERT_TRUE(rag1);
    rag1->rename("RAG1");
    // The Files page's own record of the marker carries the decision.
    EXPECT_EQ(input->data.charsets().at("rag1")->translation, "RAG1");

    ASSERT_TRUE(back(input));
    ASSERT_TRUE(next(filter));
    EXPECT_EQ(filter->ui().count("renamed")->value().toInt(), 1);
    EXPECT_EQ(filter->project().translation, (model::Translation{{"rag1", "RAG1"}}));
}

}  // namespace
}  // namespace loomset::gui::testing
