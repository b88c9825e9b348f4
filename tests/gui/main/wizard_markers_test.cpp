// The wizard from the command line to the Markers page: the files named at start-up are
// listed there with their markers, and decisions survive a visit back to the Files page.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <filesystem>

#include "common/widgets/navigation_footer.h"
#include "gui/items/info_label.h"
#include "gui/machine/step_state_machine.h"
#include "gui/main/main_window.h"
#include "gui/steps/filter/filter_item.h"
#include "gui/steps/filter/step_filter.h"
#include "gui/steps/input/step_input.h"
#include "tests/gui/support/gui_app.h"

namespace loomset::gui::testing {
namespace {

namespace fs = std::filesystem;
using loomset::testing::gui_wait_until;

TEST(WizardMarkers, FilesOfTheCommandLineReachTheMarkersPage) {
    const auto examples = fs::path(LOOMSET_TEST_DATA_DIR).parent_path().parent_path() / "examples";
    QStringList paths;
    for (const char* name : {"COI.fas", "16S.phy", "nuclear.zip"})
        paths << QString::fromStdString((examples / name).string());
    Main window(paths);
    auto* input = static_cast<StepInput*>(window.machine->states.at("input"));
    auto* filter = static_cast<StepFilter*>(window.machine->states.at("filter"));
    QSignalSpy done(input, &StepInput::signalDone);
    window.show();
    ASSERT_TRUE(done.wait(20000));
    ASSERT_TRUE(gui_wait_until([&] { return window.footer->button("next")->isEnabled(); }));
    ASSERT_EQ(input->data.files.size(), 3u);

    window.footer->button("next")->click();
    ASSERT_TRUE(gui_wait_until([&] { return window.machine->configuration().contains(filter); }));
    auto* list = filter->ui().list;
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(filter->ui().markers->value().toInt(), 4);
    auto* rag1 = static_cast<FilterItem*>(list->findItems("rag1", Qt::MatchExactly).value(0));
    ASSERT_TRUE(rag1);
    rag1->rename("RAG1");
    // The Files page's own record of the marker carries the decision.
    EXPECT_EQ(input->data.charsets().at("rag1")->translation, "RAG1");

    window.footer->button("back")->click();
    ASSERT_TRUE(gui_wait_until([&] { return window.machine->configuration().contains(input); }));
    window.footer->button("next")->click();
    ASSERT_TRUE(gui_wait_until([&] { return window.machine->configuration().contains(filter); }));
    EXPECT_EQ(filter->ui().renamed->value().toInt(), 1);
    EXPECT_EQ(filter->translation, (model::Translation{{"rag1", "RAG1"}}));
    window.onReject();
}

}  // namespace
}  // namespace loomset::gui::testing
