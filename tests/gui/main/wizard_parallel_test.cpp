// The whole wizard with Parallel jobs set: the examples aligned with the real MAFFT, trimmed,
// and exported with a tree per marker by the real FastTree give the same files with two jobs as
// with one.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSpinBox>
#include <filesystem>
#include <map>

#include "common/widgets/rich_radio_button.h"
#include "gui/items/marker_list_page.h"
#include "gui/steps/align/step_align_options.h"
#include "gui/steps/align/step_align_sets.h"
#include "gui/steps/align/step_align_sets_edit.h"
#include "gui/steps/export/step_export.h"
#include "gui/steps/export/step_export_edit.h"
#include "gui/steps/trim/step_trim_options.h"
#include "gui/steps/trim/step_trim_sets.h"
#include "gui/steps/trim/step_trim_sets_edit.h"
#include "support/dialog_seam_guard.h"
#include "support/test_support.h"
#include "tests/gui/support/gui_app.h"
#include "tests/gui/support/wizard_test.h"

namespace loomset::gui::testing {
namespace {

namespace fs = std::filesystem;
using loomset::testing::gui_wait_until;

class WizardParallel : public WizardTest {
protected:
    // Every page of the wizard with `jobs`; the files written, by name.
    std::map<std::string, std::string> exportWith(int jobs) {
        std::map<std::string, std::string> files;
        open();
        auto* alignOptions = step<StepAlignOptions>("align_options");
        auto* align = step<StepAlignSets>("align_sets");
        auto* trimOptions = step<StepTrimOptions>("trim_options");
        auto* trim = step<StepTrimSets>("trim_sets");
        auto* exporter = step<StepExport>("export");
        if (!next(step("filter")) || !next(alignOptions)) return files;
        alignOptions->jobsBox()->setValue(jobs);
        alignOptions->button("fftns1")->click();
        if (!next(align->edit())) return files;
        align->editPage()->ui().button("alignAll")->click();
        if (!next(align->done(), 60000) || !next(trimOptions)) return files;
        trimOptions->gblocksButton->click();
        if (!next(trim->edit())) return files;
        trim->editPage()->ui().button("trimAll")->click();
        if (!next(trim->done(), 60000)) return files;
        walkTo(exporter->edit());
        auto* page = exporter->editPage();
        page->timestamp->setChecked(false);
        page->phyloAll->setChecked(true);
        const fs::path target = dir / ("jobs" + std::to_string(jobs) + ".nex");
        {
            loomset::testing::DialogSeamGuard seam;
            seam.fileName(QString::fromStdString(target.string()));
            button("next")->click();
            EXPECT_TRUE(gui_wait_until([&] { return in(doneStep()) || in(exporter->fail()); }, 120000));
        }
        EXPECT_TRUE(in(doneStep()));
        for (const auto& entry : fs::directory_iterator(target))
            files[entry.path().filename().string()] = loomset::testing::read_file(entry.path());
        close();
        return files;
    }
};

TEST_F(WizardParallel, TwoJobsWriteTheFilesOfOne) {
    const auto one = exportWith(1);
    const auto two = exportWith(2);
    // The alignment and a tree per marker.
    EXPECT_EQ(one.size(), 5U);
    EXPECT_EQ(one, two);
}

}  // namespace
}  // namespace loomset::gui::testing
