#include "gui/steps/align/step_align_sets.h"

#include <QMessageBox>
#include <algorithm>

#include "common/widgets/text_edit_logger.h"
#include "common/widgets/tool_dialog.h"
#include "common/worker/worker_thread.h"
#include "engines/alnbridge/multiple_sequence_alignment.h"
#include "gui/model/align_run.h"
#include "gui/model/project.h"
#include "gui/steps/align/step_align_sets_edit.h"
#include "gui/steps/wait/step_wait_bar.h"
#include "library/util/output.h"
#include "library/util/temporary_directory.h"

namespace loomset::gui {

namespace {

namespace fs = std::filesystem;

class StepAlignSetsDone : public StepTriStateDone {
public:
    using StepTriStateDone::StepTriStateDone;
    std::optional<QString> description() const override { return QStringLiteral("Alignment complete"); }

protected:
    void onEntry(QEvent* event) override {
        StepTriStateDone::onEntry(event);
        // The result is the count returned by work(). Without a usable number it converts to 0,
        // which selects the sentence that names no count.
        const auto n = result.toLongLong();
        const QString text = n > 0 ? QStringLiteral("Successfully aligned %1 marker%2.")
                                         .arg(n)
                                         .arg(n > 1 ? QStringLiteral("s") : QString())
                                   : QStringLiteral("Successfully aligned sequences.");
        step()->update({}, {{QStringLiteral("text"), text}});
    }
};

class StepAlignSetsFail : public StepTriStateFail {
public:
    using StepTriStateFail::StepTriStateFail;
    std::optional<QString> description() const override { return QStringLiteral("Alignment failed"); }

protected:
    void onEntry(QEvent* event) override {
        StepTriStateFail::onEntry(event);
        const QString kind = QString::fromStdString(worker::errorKind(exception));
        step()->update({}, {{QStringLiteral("text"), QStringLiteral("Sequence alignment failed: ") + kind}});
    }
};

}  // namespace

StepAlignSets::StepAlignSets(const QString& name, StepStateMachine* machine, QStackedLayout* stack)
    : StepTriState(name, machine, stack), cache(machine->project().align_cache) {}

StepAlignSets::~StepAlignSets() {
    // The work may still use the cache and the preparation folder: stop it first.
    stopProcess();
    if (worker) worker->terminate();
}

bool StepAlignSets::skipped() const {
    return project().align.skip;
}

StepSubState* StepAlignSets::makeEdit() {
    return new StepAlignSetsEdit(this);
}
StepTriStateWait* StepAlignSets::makeWait() {
    return new StepWaitBar(this);
}
StepTriStateDone* StepAlignSets::makeDone() {
    return new StepAlignSetsDone(this);
}
StepTriStateFail* StepAlignSets::makeFail() {
    return new StepAlignSetsFail(this);
}

StepAlignSetsEdit* StepAlignSets::editPage() const {
    return static_cast<StepAlignSetsEdit*>(edit());
}

StepWaitBar* StepAlignSets::waitBar() const {
    return static_cast<StepWaitBar*>(wait());
}

// Null when the state machine's parent is not a ToolDialog; callers test for that before showing a
// message.
widgets::ToolDialog* StepAlignSets::window() const {
    return qobject_cast<widgets::ToolDialog*>(stateMachine()->parent());
}

void StepAlignSets::clear() {
    StepTriState::clear();
    // The cache and the marks went with the project.
    temp_prep_.reset();
}

void StepAlignSets::onEntry(QEvent* event) {
    StepTriState::onEntry(event);
    // Also when the step is passed through because alignment is skipped: skipping leaves an
    // empty cache, so no aligned file of an earlier strategy is used by mistake.
    auto& revisions = project().revisions;
    if (revisions.outdated(model::Stage::Aligned)) {
        cache.reset();
        revisions.touch(model::Stage::Aligned);
    }
}

void StepAlignSets::onExit(QEvent* event) {
    StepTriState::onExit(event);
    auto marked = model::marked_for_alignment(project().data);
    if (marked != project().align_marked) {
        project().align_marked = std::move(marked);
        project().revisions.touch(model::Stage::Aligned);
    }
}

bool StepAlignSets::skipWait() {
    return editPage()->selectedCount() == 0;
}

bool StepAlignSets::filterNext(QEvent*) {
    cancelQuestion_.reset();
    jobs_ = project().jobs;
    return true;
}

bool StepAlignSets::filterCancel(QEvent*) {
    // Asked after the machine's event test, as the other steps with work ask: an alignment that
    // ends while the question is open keeps its result.
    if (!cancelQuestion_.filter()) return false;
    // At once, not only when the worker gets to it.
    stopProcess();
    return true;
}

void StepAlignSets::onCancel(const std::exception_ptr&) {
    // The child writes straight to the marker's path in the cache, so it is stopped before partial
    // files are removed.
    stopProcess();
    cache.remove_partial();
}

void StepAlignSets::onDone(const QVariant& result) {
    // Newly aligned markers change what the later steps read.
    if (result.toLongLong() > 0) project().revisions.touch(model::Stage::Aligned);
}

void StepAlignSets::onFail(const std::exception_ptr& exception, const QString& trace) {
    cache.remove_partial();
    // Markers aligned before the failure are in the cache: the later steps may read them.
    project().revisions.touch(model::Stage::Aligned);
    StepTriState::onFail(exception, trace);
}

qint64 StepAlignSets::childProcessId() {
    const auto ids = children_.processIds();
    return ids.empty() ? 0 : ids.front();
}

std::vector<qint64> StepAlignSets::childProcessIds() {
    return children_.processIds();
}

void StepAlignSets::stopProcess() {
    children_.stop();
}

QVariant StepAlignSets::work() {
    // As stored by the options page's exit (its buttons are widgets: not for this thread).
    const auto& choice = project().align;
    const std::string strategy = choice.strategy ? *choice.strategy : "auto";
    const auto plan = model::align_plan(project().data, cache);
    temp_prep_.reset();
    temp_prep_ = std::make_unique<TemporaryDirectory>("concat_mafft_prep_");
    auto output = waitBar()->redirect();
    model::AlignHooks hooks;
    hooks.check = &worker::WorkerThread::check;
    hooks.update = [this](int value, int maximum, const std::string& text) {
        update({value, maximum, QString::fromStdString(text)});
    };
    hooks.align_one = [this](const fs::path& input, const fs::path& output, const std::string& strategy,
                             const std::shared_ptr<OutputSink>& log) {
        alignOne(QString::fromStdString(input.string()), QString::fromStdString(output.string()),
                 QString::fromStdString(strategy), log);
    };
    hooks.marker_done = [this] { waitBar()->reset(); };
    hooks.stop = [this] { stopProcess(); };
    children_.rearm();
    const auto aligned = model::run_align(plan, cache, strategy, temp_prep_->path(), hooks, jobs_);
    return QVariant::fromValue(qlonglong(aligned));
}

void StepAlignSets::alignOne(const QString& input, const QString& output, const QString& strategy,
                             std::shared_ptr<OutputSink> log) {
    if (!children_.run(QStringLiteral("work_mafft"), {input, output, strategy}, std::move(log)))
        throw engines::alnbridge::MafftError("MAFFT internal error, please check logs.");
}

}  // namespace loomset::gui
