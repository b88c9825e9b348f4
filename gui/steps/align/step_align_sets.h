#pragma once
// The align sets step: the user marks markers on the edit page, and the work aligns every
// marked marker that is not aligned yet with MAFFT, one child process per marker, into a
// cache folder that lives across visits. The trim step and the export read the cache
// (model::is_aligned tells which markers they take from it).
//
// The step's timestamp moves whenever what it hands on changes: a fresh cache (on entry after
// the Files step or the options changed), a run that aligned at least one marker, and leaving
// with another set of marked markers. So a strategy change, or skipping alignment after
// aligning, always reaches the steps after it.

#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "gui/machine/step_state_machine.h"
#include "gui/machine/step_tri_state.h"
#include "gui/model/align_plan.h"
#include "gui/model/concatenation.h"
#include "gui/model/marker_cache.h"
#include "gui/steps/align/step_align_options.h"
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

    // What the step reads: the Files step's model and timestamp, the Markers step's timestamp
    // and the options page. All outlive this step.
    void setInput(const model::Concatenation* data, const StepSubState* files, const StepSubState* markers,
                  const StepAlignOptions* options);
    const model::Concatenation* data() const { return data_; }
    const StepSubState* markersStep() const { return markers_; }

    // The options page's choice of skipping alignment (as of its last exit).
    bool skipped() const;
    StepAlignSetsEdit* editPage() const;
    // Process id of the MAFFT child that runs now, else 0 (any thread).
    qint64 childProcessId();
    StepWaitBar* waitBar() const;
    void clear() override;

    // One FASTA file per aligned marker, named by the marker's key; a marker is in it once
    // MAFFT's result was copied completely.
    model::MarkerCache cache{"concat_mafft_cache_"};
    // The marked-and-kept markers as of the last exit.
    std::set<std::string> charsets_last;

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

private:
    void work_prep(const model::AlignPlan& plan);
    void work_align(const model::AlignPlan& plan, const std::string& strategy);
    // Runs MAFFT on `input` in a child process, the result to `output`; raises its error.
    void alignOne(const QString& input, const QString& output, const QString& strategy);
    // Kills the running MAFFT child, if any (any thread).
    void stopProcess();
    widgets::ToolDialog* window() const;

    const model::Concatenation* data_ = nullptr;
    const StepSubState* files_ = nullptr;
    const StepSubState* markers_ = nullptr;
    const StepAlignOptions* options_ = nullptr;
    // The preparation folder of the last run; each run makes a new one.
    std::unique_ptr<TemporaryDirectory> temp_prep_;
    ChildRun child_;
};

// Adds the align options and align sets steps after `markers` (the Markers step). `files` is
// the step that owns the wizard's model in its field `data` (the Files step).
template <class Files>
StepAlignSets* addStepsAlign(StepStateMachine& machine, Files* files, const StepSubState* markers) {
    auto* options =
        machine.addStep<StepAlignOptions>(QStringLiteral("align_options"), QStringLiteral("Align"));
    auto* sets = machine.addStep<StepAlignSets>(QStringLiteral("align_sets"), QString(), 1, false);
    sets->setInput(&files->data, files, markers, options);
    return sets;
}

}  // namespace loomset::gui
