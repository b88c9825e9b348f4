// The wizard from the command line through trimming: the example files, the Markers page,
// Colsieve on the trim options page, every marker marked on the trim sets page; the log shows
// a mask per marker and the cache holds every trimmed marker.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include "common/widgets/push_button.h"
#include "common/widgets/rich_radio_button.h"
#include "common/widgets/text_edit_logger.h"
#include "gui/steps/filter/step_filter.h"
#include "gui/steps/trim/step_trim_options.h"
#include "gui/steps/trim/step_trim_sets.h"
#include "gui/steps/trim/step_trim_sets_edit.h"
#include "gui/steps/wait/progress_bar.h"
#include "gui/steps/wait/step_wait_bar.h"
#include "library/readers/readers.h"
#include "tests/gui/support/wizard_test.h"

namespace loomset::gui::testing {
namespace {

class WizardTrim : public WizardTest {
protected:
    void SetUp() override { open(); }
};

TEST_F(WizardTrim, ExamplesTrimmedWithColsieveIntoTheCache) {
    auto* options = step<StepTrimOptions>("trim_options");
    auto* sets = step<StepTrimSets>("trim_sets");
    ASSERT_TRUE(next(step("filter")));
    // The examples are aligned already: "Skip alignment" stays chosen, so the align sets step
    // is passed.
    ASSERT_TRUE(next(step("align_options")));
    ASSERT_TRUE(next(options));
    options->gblocksButton->click();
    ASSERT_TRUE(next(sets->edit()));
    sets->editPage()->ui().button("trimAll")->click();
    ASSERT_TRUE(next(sets->done()));

    const QString log = sets->waitPage()->log()->toPlainText();
    const std::vector<std::string> markers{"COI", "16S", "rag1", "tyr"};
    EXPECT_TRUE(log.contains("Starting trimming for 4 markers (0 already cached)..."));
    EXPECT_TRUE(log.contains("- BL1: 15"));
    for (const auto& name : markers) {
        SCOPED_TRACE(name);
        // One mask line per marker, of kept and dropped columns only.
        const QString prefix = QString::fromStdString(name) + ": ";
        const auto at = log.indexOf("\n" + prefix);
        ASSERT_GE(at, 0) << log.toStdString();
        const QString mask = log.mid(at + 1 + prefix.size()).section('\n', 0, 0);
        EXPECT_FALSE(mask.isEmpty());
        EXPECT_TRUE(QRegularExpression("^[#.]+$").match(mask).hasMatch()) << mask.toStdString();
        // The trimmed file holds as many columns as the mask keeps.
        ASSERT_TRUE(sets->cache.cached(name));
        for (const auto& gene : read_from_path(sets->cache.path(name)))
            for (std::size_t row = 0; row < gene.column().size(); ++row)
                EXPECT_EQ(gene.column().sequence(row)->size(), static_cast<std::size_t>(mask.count('#')));
    }
    EXPECT_EQ(sets->waitPage()->progress()->label()->text(), "Successfully trimmed 4 markers.");
}

}  // namespace
}  // namespace loomset::gui::testing
