#pragma once
// The align sets step: the user marks markers on the edit page, and the work aligns every
// marked marker that is not aligned yet with MAFFT, one child process per marker, into a
// cache folder that lives across visits. The trim step and the export read the cache
// (model::is_aligned tells which markers they take from it).
//
// The step touches the project's "aligned" stage whenever what it hands on changes: a fresh
// cache (on entry after the files or the options changed), a run that aligned at least one
// marker, and leaving with another set of marked markers. So a strategy change, or skipping
// alignment after aligning, always reaches the steps after it.

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "gui/machine/step_state_machine.h"
#include "gui/machine/step_tri_state.h"
#include "gui/model/align_plan.h"
#include "gui/model/concatenation.h"
#include "gui/model/marker_cache.h"
#include "gui/steps/align/step_align_options.h"
#include "gui/steps/cancel_question.h"
#include "gui/steps/child_run.h"

namespace loomset {
class TemporaryDirectory;
}
namespace loomset::widgets {
class ToolDialog;
}

namespace loomset::gui {

class StepAlignSetsEdit;
class StepWaitBar;

class StepAlignSets : public StepTriState {
    Q_OBJECT

public:
    StepAlignSets(const QString& name, StepStateMachine* machine, QStackedLayout* stack);
    ~StepAlignSets() override;

    std::optional<QString> title() const override { return QStringLiteral("Align Sequences"); }

    // The options page's choice of skipping alignment (as of its last exit).
    bool skipped() const;
    StepAlignSetsEdit* editPage() const;
    // Process id of a MAFFT child that runs now, else 0 (any thread).
    qint64 childProcessId();
    // Process ids of every MAFFT child that runs now (any thread).
    std::vector<qint64> childProcessIds();
    StepWaitBar* waitBar() const;
    void clear() override;

    // The project's cache: one FASTA file per aligned marker, named by the marker's key; a
    // marker is in it once MAFFT's result was copied completely.
    model::MarkerCache& cache;

protected:
    StepSubState* makeEdit() override;
    StepTriStateWait* makeWait() override;
    StepTriStateDone* makeDone() override;
    StepTriStateFail* makeFail() override;

    void onEntry(QEvent* event) override;
    void onExit(QEvent* event) override;
    QVariant work() override;
    void onDone(const QVariant& result) override;
    void onFail(const std::exception_ptr& exception, const QString& trace) override;
    void onCancel(const std::exception_ptr& exception) override;
    bool skipAll() override { return skipped(); }
    bool skipWait() override;
    bool filterCancel(QEvent* event) override;
    // Forgets a Cancel answered for an earlier run.
    bool filterNext(QEvent* event) override;

private:
    // Runs MAFFT on `input` in a child process, the result to `output`, its messages to `log`;
    // raises its error.
    void alignOne(const QString& input, const QString& output, const QString& strategy,
                  std::shared_ptr<OutputSink> log);
    // Kills every running MAFFT child at once (any thread).
    void stopProcess();
    widgets::ToolDialog* window() const;

    // The preparation folder of the last run; each run makes a new one.
    std::unique_ptr<TemporaryDirectory> temp_prep_;
    ChildRuns children_;
    // "Parallel jobs" as of the Next that started the run (read on the window's thread).
    int jobs_ = 1;
    CancelQuestion cancelQuestion_{this, QStringLiteral("Cancel alignment?")};
};

}  // namespace loomset::gui
