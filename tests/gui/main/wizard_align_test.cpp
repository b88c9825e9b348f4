// The wizard from the command line through the align pages with the real MAFFT: the example
// files, FFT-NS-1, two markers marked by double-click, aligned into the cache.

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "common/widgets/navigation_footer.h"
#include "common/widgets/text_edit_logger.h"
#include "gui/items/info_label.h"
#include "gui/items/tree_widget.h"
#include "gui/machine/step_state_machine.h"
#include "gui/main/main_window.h"
#include "gui/model/aligned.h"
#include "gui/steps/align/align_item.h"
#include "gui/steps/align/step_align_sets.h"
#include "gui/steps/align/step_align_sets_edit.h"
#include "gui/steps/input/step_input.h"
#include "gui/steps/wait/progress_bar.h"
#include "gui/steps/wait/step_wait_bar.h"
#include "support/test_support.h"
#include "tests/engines/alnbridge/random_alignment.h"
#include "tests/gui/support/gui_app.h"
#include "tests/gui/support/wizard_test.h"

namespace loomset::gui::testing {
namespace {

namespace fs = std::filesystem;
using loomset::testing::gui_wait_until;

// Walks the wizard forward a page at a time, naming the state each next() must reach, then checks
// the outcome in three places: the wait page's text and log, model::is_aligned, and the FASTA
// files in the step's cache. SetUp opens the window with the default arguments, and the test
// relies on these loading the example markers. The steps are fatal assertions because each page
// depends on the one before: the strategy is chosen before the marker list is reached, and the
// marks are set before the work starts.
class WizardAlign : public WizardTest {
protected:
    void SetUp() override { open(); }
};

TEST_F(WizardAlign, ExamplesAlignedWithFftNs1) {
    auto* input = step<StepInput>("input");
    auto* options = step<StepAlignOptions>("align_options");
    auto* sets = step<StepAlignSets>("align_sets");
    ASSERT_TRUE(next(step("filter"), 60000));
    ASSERT_TRUE(next(options, 60000));
    options->button("fftns1")->click();
    ASSERT_TRUE(next(sets->edit(), 60000));

    // activateWindow() only asks for activation; the wait makes sure it has happened before mouse
    // events are sent.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* list = sets->editPage()->ui().list;
    ASSERT_EQ(list->topLevelItemCount(), 4);
    for (const char* name : {"COI", "rag1"}) {
        // value(0) gives null for an empty result, so a missing marker fails the assertion below
        // instead of reading past the list.
        auto* item = list->findItems(name, Qt::MatchExactly).value(0);
        ASSERT_TRUE(item) << name;
        // As the system delivers a double-click: press, release, double-click, release.
        const QPoint at = list->visualItemRect(item).center();
        // Sent to the viewport because visualItemRect() is in viewport coordinates.
        loomset::testing::gui_double_click(list->viewport(), at);
    }
    // Two double-clicks, two marks: a double-click that toggled its marker twice would leave 0
    // here.
    EXPECT_EQ(sets->editPage()->ui().count("selected")->value().toInt(), 2);

    ASSERT_TRUE(next(sets->done(), 60000));
    const QString log = sets->waitBar()->log()->toPlainText();
    EXPECT_EQ(sets->waitBar()->progress()->label()->text(), "Successfully aligned 2 markers.");
    EXPECT_TRUE(log.contains("Aligned rag1")) << log.toStdString();
    // Trimmed first, as a trailing line break would defeat endsWith.
    EXPECT_TRUE(log.trimmed().endsWith("Completed sequence alignment!")) << log.toStdString();

    const auto charsets = input->data.charsets();
    for (const auto& [name, count] :
         std::vector<std::pair<std::string, std::size_t>>{{"COI", 6}, {"rag1", 0}}) {
        EXPECT_TRUE(model::is_aligned(*charsets.at(name), sets->skipped(), sets->cache)) << name;
        auto records = loomset::testing::parse_fasta(loomset::testing::read_file(sets->cache.path(name)));
        // Guards records[0] below, and a single record would make the equal length check pass
        // trivially.
        ASSERT_GE(records.size(), 2u) << name;
        // A count of 0 means the exact number is not checked: COI must have 6 records, rag1 just
        // the 2 or more required above.
        if (count) {
            EXPECT_EQ(records.size(), count);
        }
        for (const auto& r : records)
            EXPECT_EQ(r.sequence.size(), records[0].sequence.size()) << name << " " << r.name;
    }
    // 16S was not marked, so it must not have been aligned along with the others.
    EXPECT_FALSE(model::is_aligned(*charsets.at("16S"), sets->skipped(), sets->cache));
}

}  // namespace
}  // namespace loomset::gui::testing
