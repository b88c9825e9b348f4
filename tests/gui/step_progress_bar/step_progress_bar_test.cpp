// The step bar through the wizard's own steps: which marks show on the About page, on an
// unshown page, on the last page, while a step works or has failed, and where the free width
// goes.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "gui/step_progress_bar/step_progress_bar.h"
#include "tests/gui/support/gui_app.h"

namespace loomset::gui {
namespace {

using Status = StepProgressBar::Status;

// The wizard's steps, in order: About, Files, Markers, Align, (align sets), Trim, (trim
// sets), Codons, Export, (Done).
void addWizardSteps(StepProgressBar& bar) {
    bar.addStep("about", "About", 1, false);
    bar.addStep("input", "Files");
    bar.addStep("filter", "Markers");
    bar.addStep("align_options", "Align");
    bar.addStep("align_sets", "", 1, false);
    bar.addStep("trim_options", "Trim");
    bar.addStep("trim_sets", "", 1, false);
    bar.addStep("codons", "Codons");
    bar.addStep("export", "Export");
    bar.addStep("done", "Done", 1, false);
}

std::vector<Status> shownStatuses(const StepProgressBar& bar) {
    std::vector<Status> out;
    for (const auto& step : bar.steps())
        if (step.visible) out.push_back(step.status);
    return out;
}

class StepProgressBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        addWizardSteps(bar);
        bar.resize(bar.sizeHint().width() + 300, bar.sizeHint().height() + 10);
    }
    StepProgressBar bar;
};

TEST_F(StepProgressBarTest, AboutPageHasNoCurrentStepOnlyMilestonesAndThinLines) {
    bar.activateKey("about");
    EXPECT_EQ(shownStatuses(bar), (std::vector<Status>{Status::Milestone, Status::Pending, Status::Pending,
                                                       Status::Pending, Status::Pending, Status::Milestone}));
    for (const auto& line : bar.layoutSteps().lines)
        EXPECT_FALSE(line.complete);
}

TEST_F(StepProgressBarTest, UnshownPageLetsTheShownStepBeforeItStandForIt) {
    bar.activateKey("align_sets");
    EXPECT_EQ(shownStatuses(bar), (std::vector<Status>{Status::Complete, Status::Complete, Status::Active,
                                                       Status::Pending, Status::Pending, Status::Milestone}));
    // Lines up to the one ending before "Align" are done; the rest are not.
    const auto g = bar.layoutSteps();
    ASSERT_EQ(g.lines.size(), 5u);
    EXPECT_TRUE(g.lines[0].complete);
    EXPECT_TRUE(g.lines[1].complete);
    EXPECT_FALSE(g.lines[2].complete);
    EXPECT_FALSE(g.lines[4].complete);
    // The status follows the page: working, then failed.
    bar.setStatus(Status::Ongoing);
    EXPECT_EQ(bar.steps()[3].status, Status::Ongoing);
    EXPECT_EQ(bar.steps()[4].status, Status::Pending);  // the unshown page itself is untouched
}

TEST_F(StepProgressBarTest, LastUnshownPageKeepsEveryShownStepCompleteAndEveryLineThick) {
    bar.activateKey("done");
    EXPECT_EQ(shownStatuses(bar), std::vector<Status>(6, Status::Complete));
    bar.setStatus(Status::Failed);
    bar.setStatus(Status::Ongoing);
    EXPECT_EQ(shownStatuses(bar), std::vector<Status>(6, Status::Complete));
    EXPECT_FALSE(bar.animating());
    for (const auto& line : bar.layoutSteps().lines)
        EXPECT_TRUE(line.complete);
}

TEST_F(StepProgressBarTest, WorkingMarkRotatesByTheClockAndStopsWhenTheWorkFails) {
    bar.activateKey("codons");
    EXPECT_FALSE(bar.animating());
    bar.setStatus(Status::Ongoing);
    EXPECT_TRUE(bar.animating());
    bar.setStatus(Status::Failed);
    EXPECT_FALSE(bar.animating());
    EXPECT_EQ(bar.steps()[7].status, Status::Failed);

    // One clockwise turn (decreasing angles) every two seconds, whatever the time of the tick.
    const qint64 ms = 1'000'000;
    EXPECT_DOUBLE_EQ(StepProgressBar::ongoingAngle(0), 0.0);
    EXPECT_DOUBLE_EQ(StepProgressBar::ongoingAngle(500 * ms), -90.0);
    EXPECT_DOUBLE_EQ(StepProgressBar::ongoingAngle(1500 * ms), -270.0);
    EXPECT_DOUBLE_EQ(StepProgressBar::ongoingAngle(2500 * ms), -90.0);
    EXPECT_DOUBLE_EQ(StepProgressBar::ongoingAngle(1'765'000'000'000 * ms + 1000 * ms), -180.0);
}

TEST_F(StepProgressBarTest, ExtraWidthGoesToTheLinesByWeight) {
    // Equal weights: equal gaps between neighbouring titles, whatever the width.
    bar.activateKey("input");
    for (int extra : {0, 300, 1001}) {
        bar.resize(bar.minimumWidth() + extra, bar.height());
        const auto g = bar.layoutSteps();
        std::vector<double> gaps;
        for (std::size_t k = 0; k + 1 < g.shown.size(); ++k) {
            const auto& l = bar.steps()[g.shown[k]];
            const auto& r = bar.steps()[g.shown[k + 1]];
            gaps.push_back((r.pos - r.width / 2.0) - (l.pos + l.width / 2.0));
        }
        for (double gap : gaps)
            EXPECT_NEAR(gap, gaps.front(), 2.0) << extra;
        EXPECT_NEAR(gaps.front(), StepProgressBar::textPadding + extra / 5.0, 2.0);
    }

    // Weights 3 and 1: the first gap takes three quarters of the extra width.
    StepProgressBar weighted;
    weighted.addStep("a", "First", 3);
    weighted.addStep("b", "Second", 1);
    weighted.addStep("c", "Third", 1);
    weighted.resize(weighted.minimumWidth() + 400, weighted.minimumHeight());
    weighted.layoutSteps();
    const auto& s = weighted.steps();
    const double gap1 = (s[1].pos - s[1].width / 2.0) - (s[0].pos + s[0].width / 2.0);
    const double gap2 = (s[2].pos - s[2].width / 2.0) - (s[1].pos + s[1].width / 2.0);
    EXPECT_NEAR(gap1, 20 + 300, 2.0);
    EXPECT_NEAR(gap2, 20 + 100, 2.0);
}

TEST_F(StepProgressBarTest, SizeFollowsTheShownTitlesAndTheFont) {
    const int before = bar.minimumWidth();
    QFontMetrics m(bar.font());
    int texts = 0;
    for (const char* t : {"Files", "Markers", "Align", "Trim", "Codons", "Export"})
        texts += m.horizontalAdvance(t);
    EXPECT_EQ(before, texts + 20 * 7);
    EXPECT_EQ(bar.minimumHeight(), m.height() + 20 + 12);
    EXPECT_EQ(bar.sizeHint(), QSize(bar.minimumWidth(), bar.minimumHeight()));

    QFont big = bar.font();
    big.setPixelSize(40);
    bar.setFont(big);
    EXPECT_GT(bar.minimumWidth(), before);
    EXPECT_EQ(bar.steps()[1].width, QFontMetrics(big).horizontalAdvance("Files"));
}

TEST_F(StepProgressBarTest, PaintsCompleteLinesBoldAndPendingOnesInTheBaseColour) {
    QPalette palette;
    palette.setColor(QPalette::Shadow, QColor("#655c5d"));
    palette.setColor(QPalette::Dark, QColor("#8b8d8a"));
    palette.setColor(QPalette::Window, Qt::white);
    bar.setPalette(palette);
    bar.activateKey("trim_options");
    QImage image(bar.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    bar.render(&image);
    const auto g = bar.layoutSteps();
    const auto middle = [](const StepProgressBar::Line& l) { return (l.x1 + l.x2) / 2; };
    // A 2 px line centred on lineY covers the row above it fully.
    EXPECT_EQ(image.pixelColor(middle(g.lines[0]), g.lineY - 1), QColor("#655c5d"));
    // A 1 px line is drawn in the base colour (antialiased over two rows), never in bold.
    const QColor thin = image.pixelColor(middle(g.lines[4]), g.lineY);
    EXPECT_NE(thin, QColor("#655c5d"));
    EXPECT_NE(thin, QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(middle(g.lines[4]), g.lineY - 2), QColor(Qt::white));
}

}  // namespace
}  // namespace loomset::gui
