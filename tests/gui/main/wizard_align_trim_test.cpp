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

namespace loomset::gui::testing {
namespace {

using loomset::testing::gui_wait_until;

// Five copies of one random sequence, each missing one to five bases at another place.
std::string raggedFasta() {
    std::uint32_t state = 12345;
    std::string base;
    for (int i = 0; i < 150; ++i) {
        state = state * 1103515245u + 12345u;
        base += "ACGT"[(state >> 16) & 3];
    }
    std::string fasta;
    for (int s = 0; s < 5; ++s) {
        std::string seq = base;
        seq.erase(static_cast<std::size_t>(20 + 25 * s), static_cast<std::size_t>(s + 1));
        fasta += ">sample" + std::to_string(s + 1) + "\n" + seq + "\n";
    }
    return fasta;
}

class WizardAlignTrim : public ::testing::Test {
protected:
    void SetUp() override {
        loomset::testing::gui_app();
        const auto path = dir_.write("ragged.fas", raggedFasta());
        window_ = std::make_unique<Main>(QStringList{QString::fromStdString(path.string())});
        machine = window_->machine;
        input = static_cast<StepInput*>(machine->states.at("input"));
        alignOptions = static_cast<StepAlignOptions*>(machine->states.at("align_options"));
        align = static_cast<StepAlignSets*>(machine->states.at("align_sets"));
        trimOptions = static_cast<StepTrimOptions*>(machine->states.at("trim_options"));
        trim = static_cast<StepTrimSets*>(machine->states.at("trim_sets"));
        QSignalSpy loaded(input, &StepInput::signalDone);
        window_->show();
        ASSERT_TRUE(loaded.wait(20000));
    }
    void TearDown() override { window_->onReject(); }

    bool in(QAbstractState* state) const { return machine->configuration().contains(state); }
    bool press(const char* button, QAbstractState* to) {
        if (!gui_wait_until([&] { return window_->footer->button(button)->isEnabled(); })) return false;
        window_->footer->button(button)->click();
        return gui_wait_until([&] { return in(to); }, 60000);
    }
    // From the trim step's done page back to the align options page.
    bool backToAlignOptions() {
        for (int i = 0; i < 8 && !in(alignOptions); ++i) {
            if (!gui_wait_until([&] { return window_->footer->button("back")->isEnabled(); })) return false;
            window_->footer->button("back")->click();
            QCoreApplication::processEvents();
        }
        return gui_wait_until([&] { return in(alignOptions); });
    }
    QString trimLog() const { return trim->waitPage()->log()->toPlainText(); }
    QString alignDoneText() const { return align->waitBar()->progress()->label()->text(); }

    loomset::testing::TempDir dir_;
    std::unique_ptr<Main> window_;
    StepStateMachine* machine = nullptr;
    StepInput* input = nullptr;
    StepAlignOptions* alignOptions = nullptr;
    StepAlignSets* align = nullptr;
    StepTrimOptions* trimOptions = nullptr;
    StepTrimSets* trim = nullptr;
};

TEST_F(WizardAlignTrim, ANewAlignmentIsTrimmedAnewAndSkippingItRefusesTheRaggedMarker) {
    const auto marker = input->data.charsets().at("ragged");
    ASSERT_EQ(marker->uniform, "No");

    ASSERT_TRUE(press("next", machine->states.at("filter")));
    ASSERT_TRUE(press("next", alignOptions));
    alignOptions->button("fftns1")->click();
    ASSERT_TRUE(press("next", align->edit()));
    align->editPage()->ui().button("alignAll")->click();
    ASSERT_TRUE(press("next", align->done()));
    EXPECT_EQ(alignDoneText(), "Successfully aligned 1 marker.");
    EXPECT_TRUE(model::is_aligned(*marker, align->skipped(), align->cache));

    ASSERT_TRUE(press("next", trimOptions));
    trimOptions->gblocksButton->click();
    ASSERT_TRUE(press("next", trim->edit()));
    trim->editPage()->ui().button("trimAll")->click();
    ASSERT_TRUE(press("next", trim->done()));
    EXPECT_TRUE(trimLog().contains("Starting trimming for 1 markers (0 already cached)..."))
        << trimLog().toStdString();
    EXPECT_TRUE(trim->cache.cached("ragged"));

    // Another strategy: the marker is aligned again, and trimming does not reuse its old result.
    ASSERT_TRUE(backToAlignOptions());
    alignOptions->button("ginsi")->click();
    ASSERT_TRUE(press("next", align->edit()));
    ASSERT_TRUE(press("next", align->done()));
    EXPECT_EQ(alignDoneText(), "Successfully aligned 1 marker.");
    ASSERT_TRUE(press("next", trimOptions));
    ASSERT_TRUE(press("next", trim->edit()));
    EXPECT_FALSE(trim->cache.cached("ragged"));
    ASSERT_TRUE(press("next", trim->done()));
    EXPECT_TRUE(trimLog().contains("Starting trimming for 1 markers (0 already cached)..."))
        << trimLog().toStdString();
    const auto trimmed = loomset::testing::read_file(trim->cache.path("ragged"));
    EXPECT_NE(trimmed.find(">sample5"), std::string::npos);

    // Skipping the alignment: the marks stay, but the ragged marker has no aligned form now.
    ASSERT_TRUE(backToAlignOptions());
    window_->findChild<QAbstractButton*>("skipAlignment")->click();
    ASSERT_TRUE(press("next", trimOptions));
    EXPECT_TRUE(marker->aligned);
    EXPECT_FALSE(model::is_aligned(*marker, align->skipped(), align->cache));
    ASSERT_TRUE(press("next", trim->edit()));
    {
        loomset::testing::DialogSeamGuard seam;
        seam.answer(QMessageBox::Ok);
        window_->footer->button("next")->click();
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
