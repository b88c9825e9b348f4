// The wizard from the command line to an export with its extras: the example files exported
// with the summary report, outlier detection, sample exclusion and both kinds of trees (real
// FastTree in a child), the records opened on the Done page and one saved; Cancel while a tree
// is computed stops the child and leaves nothing at the destination.

#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "common/widgets/navigation_footer.h"
#include "common/worker/worker_thread.h"
#include "gui/model/diagnoser.h"
#include "gui/records/record_dialog.h"
#include "gui/records/record_log_view.h"
#include "gui/records/summary_report_view.h"
#include "gui/steps/done/step_done.h"
#include "gui/steps/export/step_export.h"
#include "gui/steps/export/step_export_edit.h"
#include "support/dialog_seam_guard.h"
#include "support/test_support.h"
#include "tests/gui/support/gui_app.h"
#include "tests/gui/support/wizard_test.h"

namespace loomset::gui::testing {
namespace {

namespace fs = std::filesystem;
using loomset::testing::entries;
using loomset::testing::gui_wait_until;
using loomset::testing::read_file;

class WizardExtras : public WizardTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(open());
        exporter = step<StepExport>("export");
        done = step<StepDone>("done");
        for (const char* key : {"filter", "align_options", "trim_options", "codons"})
            ASSERT_TRUE(next(step(key))) << key;
        ASSERT_TRUE(next(exporter->edit()));
        page = exporter->editPage();
        // The examples are aligned: trees may be asked for.
        ASSERT_TRUE(page->phyloAvailable);
    }

    std::vector<RecordDialog*> openDialogs() const {
        std::vector<RecordDialog*> dialogs;
        for (auto* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<RecordDialog*>(widget); dialog && dialog->isVisible())
                dialogs.push_back(dialog);
        return dialogs;
    }

    StepExport* exporter = nullptr;
    StepDone* done = nullptr;
    StepExportEdit* page = nullptr;
};

TEST_F(WizardExtras, ReportExclusionAndTreesReachTheDestinationAndTheDonePage) {
    page->diagnoserParams.outliers = true;
    page->exclusionParams.by_site = true;
    page->phyloConcat->setChecked(true);
    page->phyloAll->setChecked(true);
    const fs::path target = dir / "out.nex";
    DialogSeamGuard seam;
    seam.fileName(QString::fromStdString(target.string()));
    seam.answer(QMessageBox::Ok);  // the warning about the findings
    button("next")->click();
    ASSERT_TRUE(gui_wait_until([&] { return in(done) || in(exporter->fail()); }, 120000));
    ASSERT_TRUE(in(done));
    ASSERT_TRUE(gui_wait_until([&] { return seam.shown().size() == 2u; }));  // file dialog, warning
    EXPECT_EQ(seam.shown()[1].text, "We detected some possible problems with the data set.");

    // The single NEXUS file became a folder beside its trees.
    const std::string base = page->infer_base_name();
    EXPECT_EQ(entries(target), (std::set<std::string>{base + ".nex", base + ".tre", "COI.tre", "16S.tre",
                                                      "rag1.tre", "tyr.tre"}));
    EXPECT_EQ(exporter->result().trees, 5);
    for (const auto& name : entries(target))
        if (name.ends_with(".tre")) {
            EXPECT_EQ(read_file(target / name).back(), '\n') << name;
        }

    // The report links and the findings; each record opens, the per-sample table is saved.
    const auto* diagnoser = exporter->diagnoser();
    ASSERT_NE(diagnoser, nullptr);
    const auto log = diagnoser->get_record_log();
    EXPECT_TRUE(done->validationBlock()->isVisible());
    EXPECT_TRUE(done->reportView()->isVisible());
    ASSERT_EQ(done->logView()->model()->rowCount(), static_cast<int>(log.size()));
    for (const auto& record : log.sorted()) {
        emit done->logView()->link_clicked(record);
        ASSERT_TRUE(gui_wait_until([&] { return openDialogs().size() == 1u; })) << record.title;
        EXPECT_EQ(openDialogs()[0]->record().title, record.title);
        openDialogs()[0]->close();
        ASSERT_TRUE(gui_wait_until([&] { return openDialogs().empty(); }));
    }
    QLabel* perSample = nullptr;
    for (auto* label : done->reportView()->findChildren<QLabel*>())
        if (label->text() == "per sample") perSample = label;
    ASSERT_NE(perSample, nullptr);
    QTest::mouseClick(perSample, Qt::LeftButton);
    ASSERT_TRUE(gui_wait_until([&] { return openDialogs().size() == 1u; }));
    QPushButton* save = nullptr;
    for (auto* button : openDialogs()[0]->findChildren<QPushButton*>())
        if (button->text().remove('&') == "Save") save = button;
    ASSERT_NE(save, nullptr);
    seam.fileName(QString::fromStdString((dir / "samples.tsv").string()));
    save->click();
    ASSERT_TRUE(gui_wait_until([&] { return openDialogs().empty(); }));
    const std::string table = read_file(dir / "samples.tsv");
    EXPECT_EQ(table.rfind("taxon name\t", 0), 0u) << table;
    // The save dialog proposed the table's name after the export's.
    const auto& dialog = seam.shown().back();
    EXPECT_EQ(dialog.kind, "file");
    EXPECT_TRUE(dialog.directory.endsWith(QString::fromStdString("/out_summary_per_sample.tsv")))
        << dialog.directory.toStdString();
}

TEST_F(WizardExtras, CancelWhileATreeIsComputedStopsTheChildAndLeavesNothing) {
    // A FastTree that never finishes on its own.
    const auto slow = dir.write("slow-fasttree", "#!/bin/sh\nexec sleep 60\n");
    fs::permissions(slow, fs::perms::owner_all);
    qputenv("LOOMSET_FASTTREE", QByteArray::fromStdString(slow.string()));
    page->phyloAll->setChecked(true);
    DialogSeamGuard seam;
    seam.fileName(QString::fromStdString((dir / "out").string()));
    button("next")->click();
    qint64 child = 0;
    ASSERT_TRUE(gui_wait_until([&] { return (child = exporter->childProcessId()) != 0; }, 60000));
    seam.answer(QMessageBox::Yes);
    button("cancel")->click();
    ASSERT_TRUE(gui_wait_until([&] { return in(exporter->edit()); }, 20000));
    ASSERT_TRUE(gui_wait_until([&] { return !exporter->worker->isRunning(); }, 20000));
    qunsetenv("LOOMSET_FASTTREE");
    EXPECT_EQ(seam.shown().back().text, "Cancel file export?");
    // The child's whole group is gone, and the destination never appeared.
    EXPECT_NE(::kill(static_cast<pid_t>(-child), 0), 0);
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"slow-fasttree"});
}

// FastTree that cannot run: missing, or dying of a signal.
struct TreeFault {
    const char* name;
    const char* script;  // the program's text; none: no program at all
};

class WizardTreeFault : public WizardExtras, public ::testing::WithParamInterface<TreeFault> {};

TEST_P(WizardTreeFault, FailsTheExportWithAMessageAndWritesNothing) {
    fs::path program = "/nonexistent/fasttree";
    if (GetParam().script) {
        program = dir.write("fasttree", GetParam().script);
        fs::permissions(program, fs::perms::owner_all);
    }
    qputenv("LOOMSET_FASTTREE", QByteArray::fromStdString(program.string()));
    page->phyloConcat->setChecked(true);
    DialogSeamGuard seam;
    seam.fileName(QString::fromStdString((dir / "out").string()));
    seam.answer(QMessageBox::Ok);  // the failure
    button("next")->click();
    const bool failed = gui_wait_until([&] { return in(exporter->fail()); }, 60000);
    qunsetenv("LOOMSET_FASTTREE");
    ASSERT_TRUE(failed);
    ASSERT_TRUE(gui_wait_until([&] { return seam.shown().size() == 2u; }));
    EXPECT_FALSE(seam.shown()[1].informativeText.isEmpty());
    // Nothing at the destination: only the fake program, if any.
    EXPECT_FALSE(fs::exists(dir / "out"));
}

INSTANTIATE_TEST_SUITE_P(Programs, WizardTreeFault,
                         ::testing::Values(TreeFault{"Missing", nullptr},
                                           TreeFault{"Crashing", "#!/bin/sh\nkill -SEGV $$\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace loomset::gui::testing
