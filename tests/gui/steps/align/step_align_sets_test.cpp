// The align pages on a real step machine with the real MAFFT on small markers: marking rows,
// the work's log and pages, the cache across visits and strategy changes, skipping, marker
// names that are no file names, cancelling a long alignment, and the faults of the engine.

#include <gtest/gtest.h>

#include <signal.h>
#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QSemaphore>
#include <QStackedLayout>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include "common/widgets/header.h"
#include "common/widgets/navigation_footer.h"
#include "common/widgets/push_button.h"
#include "common/widgets/text_edit_logger.h"
#include "common/widgets/tool_dialog.h"
#include "common/worker/worker_thread.h"
#include "gui/items/info_label.h"
#include "gui/items/tree_widget.h"
#include "gui/machine/step_state_machine.h"
#include "gui/model/aligned.h"
#include "gui/model/file_info.h"
#include "gui/model/project.h"
#include "gui/step_progress_bar/step_progress_bar.h"
#include "gui/steps/align/align_item.h"
#include "gui/steps/align/step_align_sets.h"
#include "gui/steps/align/step_align_sets_edit.h"
#include "gui/steps/filter/step_filter.h"
#include "gui/steps/wait/progress_bar.h"
#include "gui/steps/wait/step_wait_bar.h"
#include "support/dialog_seam_guard.h"
#include "support/test_support.h"
#include "tests/engines/alnbridge/random_alignment.h"
#include "tests/gui/support/gui_app.h"
#include "tests/gui/support/step_frame.h"

namespace loomset::gui::testing {
namespace {

namespace fs = std::filesystem;
using loomset::testing::DialogSeamGuard;
using loomset::testing::gui_wait_until;
using loomset::testing::parse_fasta;
using loomset::testing::read_file;
using loomset::testing::related_sequences;
using loomset::testing::TempDir;
using loomset::testing::to_fasta;

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

// Files, Markers, the two align steps and a plain step after them, in a window frame.
class AlignSteps : public ::testing::Test, protected StepFrame {
protected:
    void SetUp() override {
        filter = machine->addStep<StepFilter>(QStringLiteral("filter"), QStringLiteral("Markers"));
        options =
            machine->addStep<StepAlignOptions>(QStringLiteral("align_options"), QStringLiteral("Align"));
        sets = addSets();
        after = machine->addStep<StepState>(QStringLiteral("trim_options"), QStringLiteral("Trim"));
        ASSERT_TRUE(start());
    }
    void TearDown() override { machine->stop(); }
    // The align sets step; a test may add a subclass instead.
    virtual StepAlignSets* addSets() {
        return machine->addStep<StepAlignSets>(QStringLiteral("align_sets"), QString(), 1, false);
    }

    // Small related markers, one FASTA file each, named after the marker.
    void loadMarkers(const std::vector<std::pair<std::string, int>>& markers, int length = 120) {
        unsigned seed = 1;
        for (const auto& [name, count] : markers)
            load(dir.write(name + ".fas", to_fasta(related_sequences(count, length, seed++))));
    }
    void load(const fs::path& path) { StepFrame::load({path}); }
    // From the Files stand-in to the align sets page with `strategy` chosen.
    void toAlignSets(const std::string& strategy) {
        go("next", filter);
        go("next", options);
        options->button(strategy)->click();
        go("next", sets->edit());
    }
    // From the align sets page (or the step after it) back to the options page.
    void backToOptions() {
        if (in(after)) go("back", sets->edit());
        go("back", options);
    }
    void mark(const std::vector<std::string>& names) {
        for (const auto& name : names) {
            auto* item = row(name);
            ASSERT_TRUE(item) << name;
            if (!item->marked()) item->setMarked(true);
        }
    }
    // Next on the edit page; waits for the done or fail page.
    bool run() {
        footer->button("next")->click();
        return gui_wait_until([&] { return in(sets->done()) || in(sets->fail()); }, 120000);
    }

    // As the system delivers a double-click: press, release, double-click, release.
    void doubleClick(QTreeWidgetItem* item) {
        ASSERT_NO_FATAL_FAILURE(activate());
        const QPoint at = list()->visualItemRect(item).center();
        loomset::testing::gui_double_click(list()->viewport(), at);
    }
    TreeWidget* list() const { return sets->editPage()->ui().list; }
    AlignItem* row(const std::string& name) const { return marker_row<AlignItem>(list(), name); }
    int revision(model::Stage stage) const { return machine->project().revisions.revision(stage); }
    model::Charset& marker(const std::string& name) const { return *input->data.charsets().at(name); }
    bool aligned(const std::string& name) const {
        return model::is_aligned(marker(name), sets->skipped(), sets->cache);
    }
    QString progressText() const { return progress_text(sets->waitBar()); }
    QString log() const { return log_text(sets->waitBar()); }
    // Equal lengths, as many sequences as the input.
    void expectAlignedFile(const std::string& name, std::size_t sequences) {
        ASSERT_TRUE(sets->cache.cached(name)) << name;
        const fs::path path = sets->cache.path(name);
        EXPECT_EQ(path.parent_path(), sets->cache.directory());
        auto records = parse_fasta(read_file(path));
        ASSERT_EQ(records.size(), sequences) << name;
        for (const auto& r : records)
            EXPECT_EQ(r.sequence.size(), records[0].sequence.size()) << name;
    }
    std::vector<std::string> cacheFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(sets->cache.directory()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
    StepFilter* filter = nullptr;
    StepAlignOptions* options = nullptr;
    StepAlignSets* sets = nullptr;
    StepState* after = nullptr;
};

TEST_F(AlignSteps, OptionsPageOffersTheStrategiesAndStartsOnSkip) {
    loadMarkers({{"COI", 3}});
    go("next", filter);
    go("next", options);
    EXPECT_TRUE(options->skipButton()->isChecked());
    EXPECT_EQ(options->get_strategy(), std::nullopt);
    for (const auto& [key, text] : std::vector<std::pair<std::string, QString>>{
             {"auto", "Auto"}, {"fftns1", "FFT-NS-1"}, {"ginsi", "G-INS-i"}}) {
        ASSERT_TRUE(options->button(key)) << key;
        EXPECT_EQ(options->button(key)->text(), text);
        options->button(key)->click();
        EXPECT_EQ(options->get_strategy(), key);
        EXPECT_FALSE(options->skipButton()->isChecked());
    }
    EXPECT_EQ(header->findChild<QLabel*>("taskTitle")->text(), "Align Sequences");
    EXPECT_FALSE(options->project().align.skip);  // until the page is first left
    // Skip: straight on to the step after the align sets page.
    options->skipButton()->click();
    const int before = revision(model::Stage::AlignOptions);
    go("next", after);
    EXPECT_TRUE(options->project().align.skip);
    EXPECT_EQ(revision(model::Stage::AlignOptions), before);  // the strategy (none) did not change
}

TEST_F(AlignSteps, RowsToggleTheirMarkAndTheSummaryFollows) {
    loadMarkers({{"COI", 4}, {"16S", 4}, {"rag1", 4}});
    marker("16S").translation.reset();  // deleted on the Markers page: not listed
    marker("rag1").aligned = true;      // marked on an earlier visit
    toAlignSets("fftns1");
    ASSERT_EQ(list()->topLevelItemCount(), 2);
    EXPECT_EQ(sets->editPage()->ui().markers->value().toInt(), 2);
    EXPECT_EQ(sets->editPage()->ui().count("selected")->value().toInt(), 1);
    EXPECT_EQ(row("rag1")->text(1), "Align");
    EXPECT_EQ(list()->headerItem()->toolTip(0), "Marker name");

    auto* coi = row("COI");
    EXPECT_EQ(coi->text(1), "-");
    EXPECT_FALSE(coi->font(0).bold());
    doubleClick(coi);
    EXPECT_EQ(coi->text(1), "Align");
    EXPECT_TRUE(coi->font(0).bold());
    EXPECT_TRUE(marker("COI").aligned);
    EXPECT_EQ(sets->editPage()->ui().count("selected")->value().toInt(), 2);
    doubleClick(coi);
    EXPECT_EQ(coi->text(1), "-");
    EXPECT_FALSE(coi->font(0).bold());
    EXPECT_EQ(sets->editPage()->ui().count("selected")->value().toInt(), 1);

    // Clear unmarks the selected rows, Align All marks every row.
    list()->clearSelection();
    row("rag1")->setSelected(true);
    sets->editPage()->ui().button("clear")->click();
    EXPECT_EQ(sets->editPage()->ui().count("selected")->value().toInt(), 0);
    sets->editPage()->ui().button("alignAll")->click();
    EXPECT_EQ(sets->editPage()->ui().count("selected")->value().toInt(), 2);
    EXPECT_EQ(list()->selectedItems().size(), 2);

    // Marks survive a rebuild after the Markers page changed something.
    go("back", options);
    go("back", filter);
    marker("COI").translation = "cox1";
    go("next", options);
    go("next", sets->edit());
    EXPECT_EQ(row("COI")->text(0), "cox1");
    EXPECT_EQ(sets->editPage()->ui().count("selected")->value().toInt(), 2);
}

TEST_F(AlignSteps, NothingMarkedPassesOnWithoutWork) {
    loadMarkers({{"COI", 4}});
    toAlignSets("fftns1");
    go("next", after);
    EXPECT_TRUE(sets->cache.charsets_cached().empty());
}

// Mends: a new strategy realigns every marked marker, the same one realigns nothing; and the
// step's timestamp moves with its cache, so the later steps notice.
TEST_F(AlignSteps, AStrategyChangeRealignsAndTheSameStrategyDoesNot) {
    loadMarkers({{"COI", 5}, {"16S", 4}, {"rag1", 3}});
    toAlignSets("fftns1");
    mark({"COI", "16S"});
    marker("rag1").aligned = false;
    ASSERT_TRUE(run());
    ASSERT_TRUE(in(sets->done())) << log().toStdString();
    EXPECT_EQ(progressText(), "Successfully aligned 2 markers.");
    EXPECT_EQ(header->findChild<QLabel*>("description")->text(), "Alignment complete");
    expectAlignedFile("COI", 5);
    expectAlignedFile("16S", 4);
    EXPECT_TRUE(aligned("COI"));
    EXPECT_FALSE(aligned("rag1"));
    // Each marker's log is cleared when it is done: the last one's lines remain.
    EXPECT_TRUE(log().contains("Aligned 16S")) << log().toStdString();
    EXPECT_TRUE(log().contains("Completed sequence alignment!"));
    EXPECT_TRUE(log().contains(QString(20, '-')));
    go("next", after);
    const int firstRun = revision(model::Stage::Aligned);
    const auto coiFile = read_file(sets->cache.path("COI"));

    // Same strategy: nothing is aligned again, the cache is kept.
    backToOptions();
    go("next", sets->edit());
    ASSERT_TRUE(run());
    EXPECT_EQ(progressText(), "Successfully aligned sequences.");
    go("next", after);
    EXPECT_EQ(revision(model::Stage::Aligned), firstRun);
    EXPECT_EQ(read_file(sets->cache.path("COI")), coiFile);

    // Unmarking and marking again aligns nothing either.
    go("back", sets->edit());
    row("COI")->toggle();
    row("COI")->toggle();
    ASSERT_TRUE(run());
    EXPECT_EQ(progressText(), "Successfully aligned sequences.");
    EXPECT_TRUE(aligned("COI"));
    go("next", after);

    // Another strategy: a fresh cache on entry, every marked marker aligned again.
    backToOptions();
    options->button("ginsi")->click();
    go("next", sets->edit());
    EXPECT_GT(revision(model::Stage::Aligned), firstRun);
    EXPECT_TRUE(sets->cache.charsets_cached().empty());
    EXPECT_FALSE(aligned("COI"));
    const int fresh = revision(model::Stage::Aligned);
    ASSERT_TRUE(run());
    EXPECT_EQ(progressText(), "Successfully aligned 2 markers.");
    EXPECT_GT(revision(model::Stage::Aligned), fresh);
    expectAlignedFile("COI", 5);
    expectAlignedFile("16S", 4);
}

// Mend: with "Skip alignment" after aligning, the marks stay, the cache is empty and no marker
// counts as aligned.
TEST_F(AlignSteps, SkippingAfterAligningEmptiesTheCache) {
    loadMarkers({{"COI", 4}});
    toAlignSets("fftns1");
    mark({"COI"});
    ASSERT_TRUE(run());
    ASSERT_TRUE(aligned("COI"));
    go("next", after);
    const int before = revision(model::Stage::Aligned);

    backToOptions();
    options->skipButton()->click();
    go("next", after);  // the align sets page is passed over
    EXPECT_TRUE(sets->skipped());
    EXPECT_TRUE(marker("COI").aligned);
    EXPECT_FALSE(aligned("COI"));
    EXPECT_TRUE(sets->cache.charsets_cached().empty());
    EXPECT_TRUE(cacheFiles().empty());
    EXPECT_GT(revision(model::Stage::Aligned), before);
    // Back passes over it too.
    go("back", options);
}

// Mend: cache files are named by key, so names that are no file names neither fail nor leave
// the folder, and names differing in case only keep separate files.
TEST_F(AlignSteps, MarkerNamesThatAreNoFileNames) {
    std::string table = "seqid\tsequence_ND5/ND6\tsequence_../x\tsequence_COI\tsequence_coi\n";
    const auto a = related_sequences(4, 60, 7), b = related_sequences(4, 60, 8);
    for (int i = 0; i < 4; ++i)
        table += "s" + std::to_string(i) + "\t" + a[i].sequence + "\t" + b[i].sequence + "\t" +
                 a[i].sequence + "\t" + b[i].sequence + "\n";
    load(dir.write("odd.tsv", table));
    toAlignSets("fftns1");
    mark({"ND5/ND6", "../x", "COI", "coi"});
    ASSERT_TRUE(run());
    ASSERT_TRUE(in(sets->done())) << log().toStdString();
    EXPECT_EQ(progressText(), "Successfully aligned 4 markers.");
    for (const char* name : {"ND5/ND6", "../x", "COI", "coi"}) {
        expectAlignedFile(name, 4);
        EXPECT_TRUE(aligned(name)) << name;
    }
    EXPECT_EQ(cacheFiles().size(), 4u);
    EXPECT_FALSE(fs::exists(sets->cache.directory().parent_path() / "x.fas"));
    EXPECT_NE(read_file(sets->cache.path("COI")), read_file(sets->cache.path("coi")));
}

TEST_F(AlignSteps, CancellingKillsTheChildAndLeavesNoFolderNorPartialFile) {
    TempDir tmp;
    ScopedEnv tmpdir("TMPDIR", QByteArray::fromStdString(tmp.path().string()));
    loadMarkers({{"big", 150}}, 700);
    toAlignSets("ginsi");
    mark({"big"});
    DialogSeamGuard seam;
    footer->button("next")->click();
    ASSERT_TRUE(gui_wait_until([&] { return log().contains("All-to-all") || log().contains("STEP"); }, 60000))
        << log().toStdString();
    const qint64 child = sets->childProcessId();
    ASSERT_NE(child, 0);
    // "No" keeps it running.
    seam.answer(QMessageBox::No);
    footer->button("cancel")->click();
    EXPECT_TRUE(in(sets->wait()));
    EXPECT_EQ(::kill(static_cast<pid_t>(child), 0), 0);
    seam.answer(QMessageBox::Yes);
    footer->button("cancel")->click();
    ASSERT_TRUE(gui_wait_until([&] { return in(sets->edit()); }));
    ASSERT_EQ(seam.shown().size(), 2u);
    EXPECT_EQ(seam.shown()[1].text, "Cancel alignment?");
    ASSERT_TRUE(gui_wait_until([&] { return !sets->worker->isRunning(); }, 5000));
    // The whole group is gone (a zombie would still answer kill(pid, 0) until reaped).
    EXPECT_TRUE(gui_wait_until([&] { return ::kill(-static_cast<pid_t>(child), 0) != 0; }, 3000));
    EXPECT_FALSE(sets->cache.cached("big"));
    EXPECT_TRUE(cacheFiles().empty());
    // Only the step's own folders remain: no working folder of MAFFT or of the child.
    for (const auto& entry : fs::directory_iterator(tmp.path())) {
        const auto name = entry.path().filename().string();
        EXPECT_TRUE(name.rfind("concat_mafft_", 0) == 0) << name;
    }
}

// With two jobs, Cancel kills both running children's process groups at once and leaves no
// partial file.
TEST_F(AlignSteps, CancellingTwoJobsLeavesNoChild) {
    loadMarkers({{"big1", 150}, {"big2", 150}, {"big3", 150}}, 700);
    machine->project().jobs = 2;
    toAlignSets("ginsi");
    mark({"big1", "big2", "big3"});
    DialogSeamGuard seam;
    footer->button("next")->click();
    ASSERT_TRUE(gui_wait_until([&] { return sets->childProcessIds().size() == 2; }, 60000));
    const auto children = sets->childProcessIds();
    seam.answer(QMessageBox::Yes);
    footer->button("cancel")->click();
    ASSERT_TRUE(gui_wait_until([&] { return in(sets->edit()); }));
    ASSERT_TRUE(gui_wait_until([&] { return !sets->worker->isRunning(); }, 5000));
    for (const qint64 child : children)
        EXPECT_TRUE(gui_wait_until([&] { return ::kill(-static_cast<pid_t>(child), 0) != 0; }, 3000))
            << child;
    EXPECT_TRUE(sets->childProcessIds().empty());
    EXPECT_TRUE(sets->cache.charsets_cached().empty());
    EXPECT_TRUE(cacheFiles().empty());
}

// Held until released, so that the run is still going when the question opens.
class HeldAlignSets : public StepAlignSets {
public:
    using StepAlignSets::StepAlignSets;
    QSemaphore release;

protected:
    QVariant work() override {
        while (!release.tryAcquire(1, 10))
            worker::WorkerThread::check();
        return StepAlignSets::work();
    }
};

class HeldAlignSteps : public AlignSteps {
protected:
    StepAlignSets* addSets() override {
        return machine->addStep<HeldAlignSets>(QStringLiteral("align_sets"), QString(), 1, false);
    }
    HeldAlignSets* held() const { return static_cast<HeldAlignSets*>(sets); }
};

// Mend: the question is asked after the machine's event test, not inside it, so a run that ends
// while it is open is kept, and the user's late Yes cancels nothing.
TEST_F(HeldAlignSteps, ARunThatEndsWhileTheCancelQuestionIsOpenKeepsItsResult) {
    loadMarkers({{"COI", 4}});
    toAlignSets("fftns1");
    mark({"COI"});
    footer->button("next")->click();
    ASSERT_TRUE(gui_wait_until([&] { return in(sets->wait()); }));
    bool answered = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->text() != "Cancel alignment?") return;
        // The box is open: the run goes on to its end, and only then does the user answer.
        held()->release.release();
        if (!in(sets->done())) return;
        poll.stop();
        box->button(QMessageBox::Yes)->click();
        answered = true;
    });
    poll.start();
    footer->button("cancel")->click();
    ASSERT_TRUE(gui_wait_until([&] { return answered; }, 60000));
    settle();
    EXPECT_TRUE(in(sets->done()));
    EXPECT_TRUE(sets->cache.cached("COI"));
    EXPECT_EQ(progressText(), "Successfully aligned 1 marker.");
}

struct Fault {
    const char* name;
    const char* env;    // the variable that brings the fault
    const char* value;  // "{worker}": a worker that dies of a signal; "{mafft}": MAFFT programs that do
    const char* kind;   // the error's kind; empty: any
    const char* message;
};

class AlignFaults : public AlignSteps, public ::testing::WithParamInterface<Fault> {};

// A fault of the engine fails the page with its message, keeps the log on screen, lets the
// user go back, loses nothing cached before it and leaves no partial file; the marker is
// aligned on the next run once the fault is gone.
TEST_P(AlignFaults, FailThePageAndKeepTheCache) {
    const Fault f = GetParam();
    loadMarkers({{"COI", 4}, {"16S", 3}});
    toAlignSets("fftns1");
    mark({"COI"});
    ASSERT_TRUE(run());
    ASSERT_TRUE(aligned("COI"));
    const auto coi = read_file(sets->cache.path("COI"));
    go("back", sets->edit());
    mark({"16S"});

    const fs::path worker = dir.write("worker.sh", "#!/bin/sh\nkill -SEGV $$\n");
    const fs::path mafft = dir.write("mafft/disttbfast", "#!/bin/sh\nkill -KILL $$\n");
    // The program that readies the input passes it on, so that the aligning one is killed.
    const fs::path replaceu = dir.write("mafft/replaceu", "#!/bin/sh\ncat \"$2\"\n");
    for (const auto& program : {worker, mafft, replaceu})
        fs::permissions(program, fs::perms::owner_all);
    const std::string value = f.value;
    std::optional<ScopedEnv> env;
    env.emplace(f.env, value == "{worker}"  ? QByteArray::fromStdString(worker.string())
                       : value == "{mafft}" ? QByteArray::fromStdString(mafft.parent_path().string())
                                            : QByteArray(f.value));
    DialogSeamGuard seam;
    seam.answer(QMessageBox::Ok);
    ASSERT_TRUE(run());
    ASSERT_TRUE(in(sets->fail())) << log().toStdString();
    ASSERT_EQ(seam.shown().size(), 1u);
    const auto& box = seam.shown()[0];
    EXPECT_EQ(box.title, "Loomset");
    if (*f.kind) {
        EXPECT_EQ(box.text, f.kind);
    }
    if (*f.message) {
        EXPECT_TRUE(box.informativeText.contains(f.message)) << box.informativeText.toStdString();
    }
    EXPECT_EQ(progressText(), "Sequence alignment failed: " + box.text);
    EXPECT_EQ(header->findChild<QLabel*>("description")->text(), "Alignment failed");
    // The trace follows in the log.
    EXPECT_TRUE(gui_wait_until([&] { return log().contains(box.text); }, 2000)) << log().toStdString();
    EXPECT_FALSE(sets->waitBar()->progress()->isEnabled());
    // Nothing cached before is lost; the failed marker left no file.
    EXPECT_EQ(read_file(sets->cache.path("COI")), coi);
    EXPECT_TRUE(aligned("COI"));
    EXPECT_FALSE(sets->cache.cached("16S"));
    EXPECT_EQ(cacheFiles().size(), 1u);

    go("back", sets->edit());
    env.reset();
    ASSERT_TRUE(run());
    EXPECT_EQ(progressText(), "Successfully aligned 1 marker.");
    expectAlignedFile("16S", 3);
    EXPECT_EQ(read_file(sets->cache.path("COI")), coi);
}

INSTANTIATE_TEST_SUITE_P(Cases, AlignFaults,
                         ::testing::Values(Fault{"mafft_missing", "MAFFT_BINARIES", "/nonexistent/mafft", "",
                                                 ""},
                                           Fault{"mafft_killed", "MAFFT_BINARIES", "{mafft}", "", ""},
                                           Fault{"worker_crashed", "LOOMSET_WORKER", "{worker}", "MafftError",
                                                 "MAFFT internal error, please check logs."}),
                         [](const auto& info) { return std::string(info.param.name); });

// MAFFT takes a marker of one sequence, and sequences without a residue, as they are.
TEST_F(AlignSteps, OneSequenceAndEmptySequencesAreAligned) {
    load(dir.write("one.fas", ">a\nACGTACGT\n"));
    load(dir.write("gappy.fas", ">a\nACGTACGTAA\n>b\n----\n>c\nACGTTCGTAA\n"));
    toAlignSets("fftns1");
    mark({"one", "gappy"});
    ASSERT_TRUE(run());
    ASSERT_TRUE(in(sets->done())) << log().toStdString();
    expectAlignedFile("one", 1);
    expectAlignedFile("gappy", 3);
}

}  // namespace
}  // namespace loomset::gui::testing
