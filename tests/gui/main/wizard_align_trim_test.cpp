// The align and trim steps together, with the real MAFFT: a ragged marker is aligned, then
// trimmed; a new strategy realigns it and trimming starts over on the new alignment; after
// "Skip alignment" the ragged marker no longer counts as aligned, so trimming refuses it
// instead of cutting every sequence to the shortest.

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>

#include "common/widgets/navigation_footer.h"
#include "common/widgets/rich_radio_button.h"
#include "common/widgets/text_edit_logger.h"
#include "gui/items/marker_list_page.h"
#include "gui/machine/step_state_machine.h"
#include "gui/main/main_window.h"
#include "gui/model/aligned.h"
#include "gui/steps/align/step_align_options.h"
#include "gui/steps/align/step_align_sets.h"
#include "gui/steps/align/step_align_sets_edit.h"
#include "gui/steps/input/step_input.h"
#include "gui/steps/trim/step_trim_options.h"
#include "gui/steps/trim/step_trim_sets.h"
#include "gui/steps/trim/step_trim_sets_edit.h"
#include "gui/steps/wait/progress_bar.h"
#include "gui/steps/wait/step_wait_bar.h"
#include "support/dialog_seam_guard.h"
#include "support/test_support.h"
#include "tests/gui/support/gui_app.h"
#include "tests/gui/support/wizard_test.h"

namespace loomset::gui::testing {
namespace {

using loomset::testing::gui_wait_until;

// Five copies of one random sequence, each missing one to five bases at another place.
std::string raggedFasta() {
    // A fixed seed gives the same sequence in every run. The unsigned arithmetic wraps at 32 bits,
    // which is well defined.
    std::uint32_t state = 12345;
    std::string base;
    for (int i = 0; i < 150; ++i) {
        state = state * 1103515245u + 12345u;
        // Bits 16 and 17 pick the base, as the lowest bits of such a generator repeat after a few
        // steps. The first state is 3554416254; shifted by 16 it is 54236, whose last two bits are
        // 0, so the sequence starts with A.
        base += "ACGT"[(state >> 16) & 3];
    }
    std::string fasta;
    for (int s = 0; s < 5; ++s) {
        std::string seq = base;
        // Sample 1 loses 1 base at 20 and sample 5 loses 5 at 120, so the lengths run from 149
        // down to 145 and no two are equal.
        seq.erase(static_cast<std::size_t>(20 + 25 * s), static_cast<std::size_t>(s + 1));
        fasta += ">sample" + std::to_string(s + 1) + "\n" + seq + "\n";
    }
    return fasta;
}

class WizardAlignTrim : public WizardTest {
protected:
    void SetUp() override {
        dir.write("ragged.fas", raggedFasta());
        ASSERT_NO_FATAL_FAILURE(open({"ragged.fas"}, dir.path()));
        input = step<StepInput>("input");
        alignOptions = step<StepAlignOptions>("align_options");
        align = step<StepAlignSets>("align_sets");
        trimOptions = step<StepTrimOptions>("trim_options");
        trim = step<StepTrimSets>("trim_sets");
    }

    // The work runs the real MAFFT: a page may take a while to come.
    bool next(QAbstractState* to) { return WizardTest::next(to, 60000); }
    // From the trim step's done page back to the align options page.
    bool backToAlignOptions() {
        walkTo(alignOptions, NavigateAction::Back);
        return in(alignOptions);
    }
    QString trimLog() const { return log_text(trim->waitPage()); }
    QString alignDoneText() const { return progress_text(align->waitBar()); }

    StepInput* input = nullptr;
    StepAlignOptions* alignOptions = nullptr;
    StepAlignSets* align = nullptr;
    StepTrimOptions* trimOptions = nullptr;
    StepTrimSets* trim = nullptr;
};

TEST_F(WizardAlignTrim, ANewAlignmentIsTrimmedAnewAndSkippingItRefusesTheRaggedMarker) {
    const auto marker = input->data.charsets().at("ragged");
    ASSERT_EQ(marker->uniform, "No");

    ASSERT_TRUE(next(step("filter")));
    ASSERT_TRUE(next(alignOptions));
    alignOptions->button("fftns1")->click();
    ASSERT_TRUE(next(align->edit()));
    align->editPage()->ui().button("alignAll")->click();
    ASSERT_TRUE(next(align->done()));
    EXPECT_EQ(alignDoneText(), "Successfully aligned 1 marker.");
    EXPECT_TRUE(model::is_aligned(*marker, align->skipped(), align->cache));

    ASSERT_TRUE(next(trimOptions));
    trimOptions->gblocksButton->click();
    ASSERT_TRUE(next(trim->edit()));
    trim->editPage()->ui().button("trimAll")->click();
    ASSERT_TRUE(next(trim->done()));
    EXPECT_TRUE(trimLog().contains("Starting trimming for 1 markers (0 already cached)..."))
        << trimLog().toStdString();
    EXPECT_TRUE(trim->cache.cached("ragged"));

    // Another strategy: the marker is aligned again, and trimming does not reuse its old result.
    ASSERT_TRUE(backToAlignOptions());
    alignOptions->button("ginsi")->click();
    ASSERT_TRUE(next(align->edit()));
    ASSERT_TRUE(next(align->done()));
    EXPECT_EQ(alignDoneText(), "Successfully aligned 1 marker.");
    ASSERT_TRUE(next(trimOptions));
    ASSERT_TRUE(next(trim->edit()));
    EXPECT_FALSE(trim->cache.cached("ragged"));
    ASSERT_TRUE(next(trim->done()));
    EXPECT_TRUE(trimLog().contains("Starting trimming for 1 markers (0 already cached)..."))
        << trimLog().toStdString();
    const auto trimmed = loomset::testing::read_file(trim->cache.path("ragged"));
    EXPECT_NE(trimmed.find(">sample5"), std::string::npos);

    // Skipping the alignment: the marks stay, but the ragged marker has no aligned form now.
    ASSERT_TRUE(backToAlignOptions());
    window->findChild<QAbstractButton*>("skipAlignment")->click();
    ASSERT_TRUE(next(trimOptions));
    EXPECT_TRUE(marker->aligned);
    EXPECT_FALSE(model::is_aligned(*marker, align->skipped(), align->cache));
    ASSERT_TRUE(next(trim->edit()));
    {
        loomset::testing::DialogSeamGuard seam;
        seam.answer(QMessageBox::Ok);
        button("next")->click();
        ASSERT_TRUE(gui_wait_until([&] { return !seam.shown().empty(); }));
        EXPECT_EQ(seam.shown().back().text,
                  "Cannot trim markers that are not \nof uniform length or aligned.");
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(in(trim->edit()));
    EXPECT_FALSE(trim->cache.cached("ragged"));
}

}  // namespace
}  // namespace loomset::gui::testing
