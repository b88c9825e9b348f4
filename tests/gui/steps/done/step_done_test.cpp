// The Done page on a real step machine after the real Files step: the confirmation line for the
// counts, trees, dropped markers and awkward target names; the footer; the validation block and
// its warning box; Back, Exit, and New starting over on an empty Files page.

#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <filesystem>

#include "common/widgets/header.h"
#include "common/widgets/navigation_footer.h"
#include "common/widgets/tool_dialog.h"
#include "gui/items/html_label.h"
#include "gui/items/info_label.h"
#include "gui/items/tree_widget.h"
#include "gui/machine/step_state_machine.h"
#include "gui/model/project.h"
#include "gui/step_progress_bar/step_progress_bar.h"
#include "gui/steps/done/step_done.h"
#include "gui/steps/input/step_input.h"
#include "gui/steps/wait/progress_bar.h"
#include "support/dialog_seam_guard.h"
#include "tests/gui/support/gui_app.h"
#include "tests/gui/support/step_frame.h"

namespace loomset::gui::testing {
namespace {

namespace fs = std::filesystem;
using loomset::testing::DialogSeamGuard;
using loomset::testing::gui_wait_until;
using model::ExportResult;
using model::ValidationCounts;

// A validation with these counts: the records not Info are warnings, titled "finding N".
model::Validation validationOf(const ValidationCounts& counts) {
    model::Validation validation;
    for (int i = 0; i < counts.records; ++i)
        validation.log.append(
            model::Record{i < counts.beyond_info ? model::RecordFlag::Warn : model::RecordFlag::Info,
                          "finding " + std::to_string(i + 1), "", nullptr});
    if (counts.report) validation.report = model::SummaryReport{};
    return validation;
}

// Stands in for the Export step: a plain step that notes when New clears it.
class ExportStandIn : public StepState {
public:
    using StepState::StepState;
    void clear() override { ++clears; }
    int clears = 0;
};

// The window frame around the Files step, an export stand-in and the Done step.
class DoneStep : public ::testing::Test, protected WindowFrame {
protected:
    void SetUp() override {
        input = machine->addStep<StepInput>(QStringLiteral("input"), QStringLiteral("Files"));
        exporter = machine->addStep<ExportStandIn>(QStringLiteral("export"), QStringLiteral("Export"));
        done = machine->addStep<StepDone>(QStringLiteral("done"), QStringLiteral("Done"), 1, false);
        ASSERT_TRUE(start(860, 600));
        ASSERT_TRUE(gui_wait_until([&] { return in(input); }));
    }
    void TearDown() override {
        machine->terminate();  // a load still running must not outlive the window
    }

    void load(const std::vector<std::string>& names) {
        QStringList paths;
        for (const auto& name : names)
            paths << QString::fromStdString((examples_dir() / name).string());
        QSignalSpy loaded(input, &StepInput::signalDone);
        input->handleAdd(paths);
        ASSERT_TRUE(loaded.count() > 0 || loaded.wait(20000));
        ASSERT_TRUE(gui_wait_until([&] { return !input->isBusy() && in(input); }));
    }
    void go(const char* button, QAbstractState* to) {
        ASSERT_TRUE(enabled(button)) << button;
        WindowFrame::go(button, to);
    }
    // From the Files page with files loaded, through the export stand-in, to the Done page.
    void toDone() {
        go("next", exporter);
        go("next", done);
    }
    QLabel* line() const { return done->confirmation()->label(); }
    // The confirmation as the user reads it, one entry per line.
    QStringList shownLines() const {
        QTextDocument document;
        document.setHtml(line()->text());
        return document.toPlainText().split(QChar('\n'));
    }
    // Whether every character of the first line is bold.
    bool firstLineBold() const {
        QTextDocument document;
        document.setHtml(line()->text());
        const auto length = static_cast<int>(shownLines().value(0).size());
        QTextCursor cursor(&document);
        for (int i = 1; i <= length; ++i) {
            cursor.setPosition(i);  // the format of the character before the cursor
            if (cursor.charFormat().fontWeight() != QFont::Bold) return false;
        }
        return length > 0;
    }
    QString summary(const char* name) const { return info_text(input->widget, name); }

    StepInput* input = nullptr;
    ExportStandIn* exporter = nullptr;
    StepDone* done = nullptr;
    // What the Done page reads: the project's last export and its validation.
    ExportResult& result = machine->project().last_export;
};

// The confirmation line for the result of an export.
struct Confirmation {
    const char* name;
    ExportResult result;
    QStringList lines;  // as shown
};

class DoneConfirmation : public DoneStep, public ::testing::WithParamInterface<Confirmation> {};

TEST_P(DoneConfirmation, SaysWhatWasWrittenWhere) {
    load({"COI.fas"});
    result = GetParam().result;
    toDone();
    EXPECT_EQ(shownLines(), GetParam().lines);
    EXPECT_TRUE(firstLineBold());
    EXPECT_EQ(line()->textFormat(), Qt::RichText);
    EXPECT_TRUE(line()->textInteractionFlags() & Qt::TextSelectableByMouse);
    auto* full = done->confirmation()->bar();
    EXPECT_EQ(full->maximum(), 1);
    EXPECT_EQ(full->value(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Results, DoneConfirmation,
    ::testing::Values(Confirmation{"OneMarkerNoTrees",
                                   {"/tmp/study/out/one.fas", 1, {}, 0},
                                   {"Successfully exported 1 marker to \"one.fas\""}},
                      Confirmation{"TwelveMarkersTwoTrees",
                                   {"/tmp/study/dataset", 12, {}, 2},
                                   {"Successfully exported 12 markers and 2 trees to \"dataset\""}},
                      Confirmation{"OneTree",
                                   {"/tmp/d.zip", 3, {}, 1},
                                   {"Successfully exported 3 markers and 1 tree to \"d.zip\""}},
                      // Markers the writer left out are named on a line of their own and not counted.
                      Confirmation{"DroppedMarkersNamedNotCounted",
                                   {"/tmp/all.nex", 2, {"COI", "rag1"}, 0},
                                   {"Successfully exported 2 markers to \"all.nex\"",
                                    "Not exported (no sequence data left): COI, rag1"}},
                      Confirmation{"OneMarkerLeftOfThree",
                                   {"/tmp/all.nex", 1, {"16S", "tyr"}, 0},
                                   {"Successfully exported 1 marker to \"all.nex\"",
                                    "Not exported (no sequence data left): 16S, tyr"}},
                      // The line is rich text: a name is shown as it is, never read as markup.
                      Confirmation{"NamesThatLookLikeMarkup",
                                   {"/tmp/R&D <v2> \"b\".nex", 1, {"a<b>&c"}, 0},
                                   {"Successfully exported 1 marker to \"R&D <v2> \"b\".nex\"",
                                    "Not exported (no sequence data left): a<b>&c"}},
                      Confirmation{"FolderWithTrailingSeparator",
                                   {"/tmp/study/out/", 4, {}, 0},
                                   {"Successfully exported 4 markers to \"out\""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DoneStep, PageFooterAndHeader) {
    load({"COI.fas"});
    result = {"/tmp/x.fas", 1, {}, 0};
    toDone();
    EXPECT_EQ(header->findChild<QLabel*>("taskTitle")->text(), "Results exported successfully");
    EXPECT_EQ(header->findChild<QLabel*>("description")->text(), "Concatenation complete");
    EXPECT_EQ(footer->mode(), widgets::NavigationFooter::Mode::Final);
    EXPECT_TRUE(hidden("next"));
    EXPECT_TRUE(hidden("cancel"));
    EXPECT_TRUE(enabled("back"));
    EXPECT_TRUE(enabled("exit"));
    EXPECT_TRUE(enabled("new"));
    EXPECT_EQ(window.focusWidget(), footer->button("exit"));
    // Hidden on the step bar: the Export step stands for it.
    EXPECT_FALSE(bar->steps().back().visible);

    auto* docs = done->widget->findChild<HtmlLabel*>("doneDocs");
    ASSERT_NE(docs, nullptr);
    EXPECT_TRUE(docs->isVisible());
    EXPECT_TRUE(docs->openExternalLinks());
    EXPECT_EQ(docs->textInteractionFlags(), Qt::LinksAccessibleByMouse);  // links, no selection
    EXPECT_TRUE(docs->text().contains("<b>New</b>"));
    EXPECT_FALSE(done->validationBlock()->isVisible());
}

TEST_F(DoneStep, BackReturnsToThePreviousStepAndTheNextVisitShowsTheNewResult) {
    load({"COI.fas"});
    result = {"/tmp/first.nex", 2, {}, 0};
    toDone();
    EXPECT_EQ(shownLines(), QStringList{"Successfully exported 2 markers to \"first.nex\""});
    go("back", exporter);
    EXPECT_FALSE(in(done));
    result = {"/tmp/second.fas", 1, {"COI"}, 0};
    go("next", done);
    EXPECT_EQ(shownLines(), (QStringList{"Successfully exported 1 marker to \"second.fas\"",
                                         "Not exported (no sequence data left): COI"}));
}

TEST_F(DoneStep, ExitEndsTheMachine) {
    load({"COI.fas"});
    toDone();
    QSignalSpy finished(machine, &QStateMachine::finished);
    footer->button("exit")->click();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(5000));
    EXPECT_FALSE(machine->isRunning());
}

TEST_F(DoneStep, NewStartsOverOnAnEmptyFilesPage) {
    load({"COI.fas", "16S.phy", "nuclear.zip"});
    ASSERT_EQ(input->data.files.size(), 3u);
    result = {"/tmp/all.nex", 4, {}, 0};
    toDone();

    go("new", input);
    ASSERT_TRUE(gui_wait_until([&] { return !input->isBusy() && summary("files") == "Files: 0"; }));
    EXPECT_TRUE(input->data.files.empty());
    EXPECT_EQ(input->data.charset_count(), 0u);
    EXPECT_EQ(input->widget->findChild<TreeWidget*>("inputList")->topLevelItemCount(), 0);
    EXPECT_EQ(summary("markers"), "Markers: 0");
    EXPECT_EQ(summary("samples"), "Samples: 0");
    EXPECT_EQ(summary("nucleotides"), "Nucleotides: 0");
    EXPECT_TRUE(footer->button("next")->isVisible());
    EXPECT_FALSE(footer->button("next")->isEnabled());
    EXPECT_TRUE(hidden("new"));
    EXPECT_TRUE(hidden("exit"));
    // Every step was cleared, and the step bar shows Files as the current step again.
    EXPECT_EQ(exporter->clears, 1);
    EXPECT_TRUE(line()->text().isEmpty());
    EXPECT_EQ(bar->active(), 0);
    EXPECT_EQ(bar->steps()[0].status, StepProgressBar::Status::Active);
    EXPECT_NE(bar->steps()[1].status, StepProgressBar::Status::Complete);  // Export: ahead again

    // The wizard runs again from there.
    load({"16S.phy"});
    EXPECT_EQ(input->data.files.size(), 1u);
    EXPECT_EQ(summary("files"), "Files: 1");
    result = {"/tmp/again.fas", 1, {}, 0};
    toDone();
    EXPECT_EQ(shownLines(), QStringList{"Successfully exported 1 marker to \"again.fas\""});
}

// What the validation found: whether the block shows and whether the warning box comes up.
struct Findings {
    const char* name;
    ValidationCounts counts;  // records, of which not Info, and whether there is a report
    bool shown;
    bool warns;
};

class DoneValidation : public DoneStep, public ::testing::WithParamInterface<Findings> {};

TEST_P(DoneValidation, ShowsTheBlockAndWarnsOnlyForPossibleProblems) {
    load({"COI.fas"});
    machine->project().validation = validationOf(GetParam().counts);
    DialogSeamGuard seam;  // any box not queued here fails the test
    if (GetParam().warns) seam.answer(QMessageBox::Ok);
    toDone();
    if (GetParam().warns) {
        ASSERT_TRUE(gui_wait_until([&] { return seam.shown().size() == 1u; }));
        EXPECT_EQ(seam.shown()[0].title, "Loomset");
        EXPECT_EQ(seam.shown()[0].text, "We detected some possible problems with the data set.");
        EXPECT_EQ(seam.shown()[0].informativeText, "Please click on the issued warnings for details.");
    }
    settle();
    EXPECT_EQ(seam.shown().size(), GetParam().warns ? 1u : 0u);
    EXPECT_EQ(done->validationBlock()->isVisible(), GetParam().shown);
    EXPECT_TRUE(in(done));
}

INSTANTIATE_TEST_SUITE_P(Findings, DoneValidation,
                         ::testing::Values(Findings{"NothingToShow", {0, 0, false}, false, false},
                                           Findings{"OnlyInfoFindings", {3, 0, false}, true, false},
                                           Findings{"OnlyReports", {0, 0, true}, true, false},
                                           Findings{"PossibleProblems", {4, 1, true}, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace loomset::gui::testing
