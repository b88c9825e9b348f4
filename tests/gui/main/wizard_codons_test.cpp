// The wizard from the command line to the Codons page, as a user goes: the example files are
// loaded, COI is renamed on the Markers page, COI and rag1 are aligned with G-INS-i (the real
// MAFFT), every marker is trimmed with Colsieve, and COI gets the vertebrate mitochondrial code
// and frame +1 through the list's cell editor; the page warns that trimming touched the subset
// marker, and Next hands the choice on in `metas`, under the name as read.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "common/widgets/navigation_footer.h"
#include "common/widgets/rich_radio_button.h"
#include "gui/items/marker_list_page.h"
#include "gui/machine/step_state_machine.h"
#include "gui/main/main_window.h"
#include "gui/model/aligned.h"
#include "gui/steps/align/step_align_options.h"
#include "gui/steps/align/step_align_sets.h"
#include "gui/steps/align/step_align_sets_edit.h"
#include "gui/steps/codons/codon_item.h"
#include "gui/steps/codons/codon_list.h"
#include "gui/steps/codons/step_codons.h"
#include "gui/steps/filter/filter_item.h"
#include "gui/steps/filter/step_filter.h"
#include "gui/steps/input/step_input.h"
#include "gui/steps/trim/step_trim_options.h"
#include "gui/steps/trim/step_trim_sets.h"
#include "gui/steps/trim/step_trim_sets_edit.h"
#include "tests/gui/support/gui_app.h"
#include "tests/gui/support/wizard_test.h"

namespace loomset::gui::testing {
namespace {

namespace fs = std::filesystem;
using loomset::testing::gui_wait_until;

class WizardCodons : public WizardTest {
protected:
    void SetUp() override { open(); }
};

TEST_F(WizardCodons, ExamplesToCodonsWithTheVertebrateMitochondrialCode) {
    auto* input = step<StepInput>("input");
    auto* filter = step<StepFilter>("filter");
    auto* codons = step<StepCodons>("codons");
    ASSERT_TRUE(next(filter));
    // Renamed on the way: the choice still reaches the export under the name as read.
    auto* coiMarker =
        static_cast<FilterItem*>(filter->ui().list->findItems("COI", Qt::MatchExactly).value(0));
    ASSERT_TRUE(coiMarker);
    coiMarker->rename("COX1");

    auto* alignOptions = step<StepAlignOptions>("align_options");
    auto* align = step<StepAlignSets>("align_sets");
    ASSERT_TRUE(next(alignOptions));
    alignOptions->button("ginsi")->click();
    ASSERT_TRUE(next(align->edit()));
    auto* alignList = align->editPage()->ui().list;
    for (const char* name : {"COX1", "rag1"})
        alignList->findItems(name, Qt::MatchExactly).value(0)->setSelected(true);
    align->editPage()->ui().button("align")->click();
    button("next")->click();
    ASSERT_TRUE(gui_wait_until([&] { return in(align->done()); }, 60000));
    for (const char* name : {"COI", "rag1"})
        EXPECT_TRUE(model::is_aligned(*input->data.charsets().at(name), align->skipped(), align->cache))
            << name;

    auto* trimOptions = step<StepTrimOptions>("trim_options");
    auto* trim = step<StepTrimSets>("trim_sets");
    ASSERT_TRUE(next(trimOptions));
    trimOptions->gblocksButton->click();
    ASSERT_TRUE(next(trim->edit()));
    trim->editPage()->ui().button("trimAll")->click();
    ASSERT_TRUE(next(trim->done()));
    EXPECT_TRUE(trim->cache.cached("COI"));
    ASSERT_TRUE(next(codons->edit()));

    auto* list = codons->editPage()->ui().list;
    auto* coi = dynamic_cast<CodonItem*>(list->findItems("COX1", Qt::MatchExactly).value(0));
    ASSERT_TRUE(coi);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const auto doubleClickCode = [&] {
        loomset::testing::gui_double_click(list->viewport(),
                                           list->visualRect(list->indexFromItem(coi, 2)).center());
    };
    // The first double-click subsets the marker, the second opens the code list.
    doubleClickCode();
    ASSERT_TRUE(coi->isSubset());
    doubleClickCode();
    QComboBox* box = nullptr;
    ASSERT_TRUE(gui_wait_until([&] {
        box = list->findChild<QComboBox*>();
        return box && box->view()->isVisible();
    }));
    box->view()->setCurrentIndex(box->view()->model()->index(box->findData(2), 0));
    QTest::keyClick(box->view(), Qt::Key_Return);
    ASSERT_TRUE(gui_wait_until([&] { return coi->text(2) == "SGC1"; }));
    EXPECT_EQ(coi->text(3), "+1");

    auto* warning = codons->editPage()->trimWarning();
    EXPECT_TRUE(warning->isVisible());
    EXPECT_TRUE(warning->text().contains("COX1")) << warning->text().toStdString();

    // The last step so far: Next gathers the choices and has nowhere further to go.
    button("next")->click();
    ASSERT_TRUE(gui_wait_until([&] { return !codons->metas.empty(); }));
    EXPECT_EQ(
        codons->metas,
        (model::CodonMetas{{"COI", {GeneticCode(2), ReadingFrame::P1, {"**_1st", "**_2nd", "**_3rd"}}}}));
    EXPECT_TRUE(input->data.charsets().at("COI")->split);
}

}  // namespace
}  // namespace loomset::gui::testing
