// The trim sets step on a real step machine and real files: the marker list and its marks,
// the Next check (uniform or aligned), a run with its log, done text and cache, the cache kept
// or discarded by what changed before the step, aligned markers read from the align cache,
// failures (an empty result, an unusable cache folder) and a confirmed or declined cancel.

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSemaphore>
#include <QTest>

#include "common/widgets/rich_radio_button.h"
#include "common/widgets/text_edit_logger.h"
#include "common/worker/worker_thread.h"
#include "gui/items/info_label.h"
#include "gui/items/tree_widget.h"
#include "gui/model/project.h"
#include "gui/steps/trim/step_trim_sets_edit.h"
#include "gui/steps/trim/trim_item.h"
#include "gui/steps/trim/trim_panels.h"
#include "gui/steps/wait/progress_bar.h"
#include "gui/steps/wait/step_wait_bar.h"
#include "library/readers/readers.h"
#include "support/dialog_seam_guard.h"
#include "support/test_support.h"
#include "tests/gui/steps/trim/trim_fixture.h"

namespace loomset::gui::testing {
namespace {

namespace fs = std::filesystem;
using loomset::testing::gui_wait_until;

const std::string kRow = "ACGTACGTACGTACGTACGTACGTACGTACGTACGTACGT";  // 40 columns
const QString kNotUniform =
    QStringLiteral("Cannot trim markers that are not \nof uniform length or aligned.");

std::string fasta(const std::vector<std::string>& rows) {
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i)
        text += ">s" + std::to_string(i + 1) + "\n" + rows[i] + "\n";
    return text;
}

// Ten sequences; columns 21 to 23 hold a gap in one of them: Gblocks drops just those.
std::vector<std::string> gappyRows() {
    std::vector<std::string> rows(10, kRow);
    rows[2].replace(20, 3, "---");
    return rows;
}
const std::string kMask = std::string(20, '#') + "..." + std::string(17, '#');

class TrimSetsStep : public TrimSteps {
protected:
    void SetUp() override {
        TrimSteps::SetUp();
        load({dir.write("COI.fas", fasta(gappyRows())),
              dir.write("ragged.fas", fasta({kRow, kRow.substr(5)})),
              dir.write("tiny.fas", fasta({"ACGT"}))});
        go("next", markers);
        go("next", options);
        options->gblocksButton->click();
        go("next", sets->edit());
    }

    TreeWidget* list() const { return sets->editPage()->ui().list; }
    TrimItem* row(const std::string& name) const {
        for (auto* item : sets->editPage()->items())
            if (item->charset()->name == name) return item;
        return nullptr;
    }
    int selected() const { return sets->editPage()->ui().count("selected")->value().toInt(); }
    void doubleClick(const std::string& name) {
        // The list has its geometry only once the page's layout has run.
        ASSERT_TRUE(gui_wait_until([&] { return !list()->visualItemRect(row(name)).isEmpty(); }));
        const QRect rect = list()->visualItemRect(row(name));
        loomset::testing::gui_double_click(list()->viewport(), rect.center());
    }
    QString progressText() const { return progress_text(sets->waitPage()); }
    QString log() const { return log_text(sets->waitPage()); }
    // Next on the edit page, refused with the message.
    void expectRefused(loomset::testing::DialogSeamGuard& seam) {
        const auto before = seam.shown().size();
        seam.answer(QMessageBox::Ok);
        footer->button("next")->click();
        ASSERT_TRUE(gui_wait_until([&] { return seam.shown().size() == before + 1; }));
        EXPECT_EQ(seam.shown().back().text, kNotUniform);
        EXPECT_EQ(seam.shown().back().title, "Loomset");
        settle();
        EXPECT_TRUE(in(sets->edit()));
    }
    void runToDone() {
        go("next", sets->done());
        ASSERT_TRUE(gui_wait_until([&] { return !sets->worker->isRunning(); }));
    }
    // Back to the options page and forward again to the edit page.
    void revisit() {
        go("back", options);
        go("next", sets->edit());
    }

    loomset::testing::TempDir dir;
    // The align step's part of the project.
    model::MarkerCache& alignCache = machine->project().align_cache;
    bool& alignmentSkipped = machine->project().align.skip;
};

TEST_F(TrimSetsStep, KeptMarkersListedAndMarkedByDoubleClickAndButtons) {
    EXPECT_EQ(sets->title(), "Trim Sequence Sites");
    ASSERT_EQ(list()->topLevelItemCount(), 3);
    EXPECT_EQ(sets->editPage()->ui().markers->value().toInt(), 3);
    EXPECT_EQ(list()->columnCount(), 7);
    EXPECT_EQ(list()->headerItem()->text(6), "Aligned");
    EXPECT_EQ(list()->headerItem()->toolTip(6), "Were the sequences aligned with MAFFT?");
    EXPECT_EQ(list()->headerItem()->toolTip(4), "Proportion of missing data");
    auto* coi = row("COI");
    EXPECT_EQ(coi->text(1), "-");
    EXPECT_EQ(coi->text(2), "10");
    EXPECT_EQ(coi->text(5), "Yes");
    EXPECT_EQ(row("ragged")->text(5), "No");
    EXPECT_EQ(coi->text(6), "No");
    EXPECT_EQ(selected(), 0);

    doubleClick("COI");
    EXPECT_EQ(coi->text(1), "Trim");
    EXPECT_TRUE(coi->font(0).bold());
    EXPECT_TRUE(marker("COI")->trimmed);
    EXPECT_EQ(selected(), 1);
    doubleClick("COI");
    EXPECT_EQ(coi->text(1), "-");
    EXPECT_FALSE(coi->font(0).bold());
    EXPECT_EQ(selected(), 0);

    sets->editPage()->ui().button("trimAll")->click();
    EXPECT_EQ(selected(), 3);
    list()->clearSelection();
    row("tiny")->setSelected(true);
    sets->editPage()->ui().button("clear")->click();
    EXPECT_EQ(selected(), 2);
    EXPECT_FALSE(marker("tiny")->trimmed);
    sets->editPage()->ui().button("trim")->click();
    EXPECT_EQ(selected(), 3);

    // Deleted on the Markers page: gone from the list on the next visit, its mark kept aside.
    marker("tiny")->translation.reset();
    machine->project().revisions.touch(model::Stage::Markers);
    revisit();
    EXPECT_EQ(list()->topLevelItemCount(), 2);
    EXPECT_EQ(selected(), 2);
}

TEST_F(TrimSetsStep, NextRefusedForAMarkedMarkerNeitherUniformNorAligned) {
    loomset::testing::DialogSeamGuard seam;
    doubleClick("ragged");
    expectRefused(seam);

    // Marked for alignment but with alignment skipped: still not aligned.
    marker("ragged")->aligned = true;
    loomset::testing::write_file(alignCache.path("ragged"), fasta({kRow, kRow}));
    alignCache.add("ragged");
    alignmentSkipped = true;
    revisit();
    EXPECT_EQ(row("ragged")->text(6), "No");
    expectRefused(seam);

    // Aligned: trimmed in its aligned form.
    alignmentSkipped = false;
    revisit();
    EXPECT_EQ(row("ragged")->text(6), "Yes");
    runToDone();
    EXPECT_EQ(progressText(), "Successfully trimmed 1 marker.");
    std::vector<std::string> back;
    for (const auto& gene : read_from_path(sets->cache.path("ragged")))
        for (std::size_t i = 0; i < gene.column().size(); ++i)
            back.emplace_back(*gene.column().sequence(i));
    EXPECT_EQ(back, (std::vector<std::string>{kRow, kRow}));
}

TEST_F(TrimSetsStep, ADeletedRaggedMarkerNoLongerBlocksNext) {
    loomset::testing::DialogSeamGuard seam;
    doubleClick("ragged");
    expectRefused(seam);
    marker("ragged")->translation.reset();
    machine->project().revisions.touch(model::Stage::Markers);
    revisit();
    // Nothing marked is left: Next passes on without work.
    go("next", after);
    EXPECT_EQ(sets->worker->isRunning(), false);
}

TEST_F(TrimSetsStep, ARunLogsTheMaskCachesTheMarkerAndIsNotRepeated) {
    doubleClick("COI");
    runToDone();
    EXPECT_EQ(progressText(), "Successfully trimmed 1 marker.");
    EXPECT_TRUE(log().contains(QString::fromStdString("COI: " + kMask)));
    EXPECT_TRUE(log().contains("Selected toolkit: Colsieve"));
    EXPECT_TRUE(log().contains("Completed site trimming!"));
    EXPECT_EQ(sets->waitPage()->log()->wordWrapMode(), QTextOption::WrapAnywhere);
    EXPECT_TRUE(sets->cache.cached("COI"));
    EXPECT_TRUE(fs::is_regular_file(sets->cache.path("COI")));

    // Back and Next again: nothing left to trim.
    go("back", sets->edit());
    runToDone();
    EXPECT_EQ(progressText(), "Successfully trimmed sequences.");
    EXPECT_TRUE(log().contains("Starting trimming for 0 markers (1 already cached)..."));

    // Leaving the step records the marked set (the export compares with it); passing the
    // options page again without a change keeps the cache.
    go("back", sets->edit());
    const int before = machine->project().revisions.revision(model::Stage::Trimmed);
    revisit();
    EXPECT_EQ(sets->project().trim_marked, (std::set<std::string>{"COI"}));
    EXPECT_GT(machine->project().revisions.revision(model::Stage::Trimmed), before);
    EXPECT_TRUE(sets->cache.cached("COI"));
    const int recorded = machine->project().revisions.revision(model::Stage::Trimmed);
    revisit();
    EXPECT_EQ(machine->project().revisions.revision(model::Stage::Trimmed), recorded);
}

TEST_F(TrimSetsStep, ChangedOptionsOrANewAlignmentDiscardTheCache) {
    doubleClick("COI");
    runToDone();
    ASSERT_TRUE(sets->cache.cached("COI"));
    const auto firstFolder = sets->cache.directory();

    go("back", sets->edit());
    go("back", options);
    options->gblocks->cp->setText("9");
    go("next", sets->edit());
    EXPECT_FALSE(sets->cache.cached("COI"));
    EXPECT_FALSE(fs::exists(firstFolder));
    runToDone();
    EXPECT_EQ(progressText(), "Successfully trimmed 1 marker.");

    // A new alignment (the align sets step moved on) is trimmed anew.
    machine->project().revisions.touch(model::Stage::Aligned);
    go("back", sets->edit());
    revisit();
    EXPECT_FALSE(sets->cache.cached("COI"));
}

TEST_F(TrimSetsStep, AMarkerTrimmedToNothingFailsTheStepByName) {
    loomset::testing::DialogSeamGuard seam;
    doubleClick("tiny");
    seam.answer(QMessageBox::Ok);
    go("next", sets->fail());
    EXPECT_EQ(progressText(), "Position trimming failed: EmptyTrimError");
    EXPECT_EQ(sets->fail()->description(), "Trimming failed");
    EXPECT_EQ(sets->done()->description(), "Trimming complete");
    EXPECT_EQ(sets->edit()->description(), "Select which markers to trim");
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.shown()[0].text, "EmptyTrimError");
    EXPECT_TRUE(seam.shown()[0].informativeText.contains("'tiny'"));
    EXPECT_TRUE(log().contains("tiny: every column was rejected"));
    EXPECT_TRUE(gui_wait_until(
        [&] { return log().contains("\nEmptyTrimError: Trimming left nothing of marker 'tiny'"); }));
    EXPECT_FALSE(sets->cache.cached("tiny"));
    EXPECT_FALSE(fs::exists(sets->cache.path("tiny")));
    EXPECT_FALSE(footer->button("next")->isEnabled());
    go("back", sets->edit());
}

TEST_F(TrimSetsStep, AnUnusableCacheFolderFailsTheRunAndCachesNothing) {
    loomset::testing::DialogSeamGuard seam;
    doubleClick("COI");
    // Where the folder was, a file now stands: the writer cannot put anything there.
    const auto folder = sets->cache.directory();
    fs::remove_all(folder);
    loomset::testing::write_file(folder, "not a folder");
    seam.answer(QMessageBox::Ok);
    go("next", sets->fail());
    EXPECT_EQ(progressText(), "Position trimming failed: OSError");
    EXPECT_FALSE(sets->cache.cached("COI"));
    // The error's trace follows the log's last lines.
    EXPECT_TRUE(gui_wait_until([&] { return log().contains("\nOSError: "); })) << log().toStdString();
    fs::remove(folder);
}

// The trim sets step whose work first waits until the test lets it go, answering a cancel
// request meanwhile as the real work does between markers.
class HeldTrimSets : public StepTrimSets {
public:
    using StepTrimSets::StepTrimSets;
    QSemaphore release;

protected:
    QVariant work() override {
        while (!release.tryAcquire(1, 10))
            worker::WorkerThread::check();
        return StepTrimSets::work();
    }
};

class TrimSetsCancel : public TrimSetsStep {
protected:
    StepTrimSets* addTrim() override {
        machine->addStep<StepTrimOptions>(QStringLiteral("trim_options"), QStringLiteral("Trim"));
        return machine->addStep<HeldTrimSets>(QStringLiteral("trim_sets"), QString(), 1, false);
    }
    HeldTrimSets* held() const { return static_cast<HeldTrimSets*>(sets); }
};

TEST_F(TrimSetsCancel, CancelAsksAndOnlyYesStopsTheRun) {
    loomset::testing::DialogSeamGuard seam;
    doubleClick("COI");
    go("next", sets->wait());

    seam.answer(QMessageBox::No);
    footer->button("cancel")->click();
    ASSERT_TRUE(gui_wait_until([&] { return seam.shown().size() == 1u; }));
    EXPECT_EQ(seam.shown()[0].text, "Cancel trimming?");
    settle();
    EXPECT_TRUE(in(sets->wait()));
    EXPECT_TRUE(sets->worker->isRunning());

    seam.answer(QMessageBox::Yes);
    footer->button("cancel")->click();
    ASSERT_TRUE(gui_wait_until([&] { return in(sets->edit()); }));
    ASSERT_TRUE(gui_wait_until([&] { return !sets->worker->isRunning(); }));
    EXPECT_EQ(seam.shown().size(), 2u);
    EXPECT_FALSE(sets->cache.cached("COI"));
    EXPECT_TRUE(fs::is_empty(sets->cache.directory()));

    // The settings are as they were: the next run trims the marker.
    held()->release.release();
    runToDone();
    EXPECT_EQ(progressText(), "Successfully trimmed 1 marker.");
}

}  // namespace
}  // namespace loomset::gui::testing
