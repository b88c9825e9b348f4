#pragma once
// The trim sets step: the user marks the markers to trim, and the work trims each marked
// marker with the method of the trim options page, in its aligned form when the Align step
// aligned it, otherwise as loaded. Trimmed markers stay in a cache folder (one FASTA file per
// marker, named by key) across visits, until what they were made from changes.

#include <QVariant>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "gui/machine/step_state_machine.h"
#include "gui/machine/step_tri_state.h"
#include "gui/machine/step_tri_sub_states.h"
#include "gui/model/concatenation.h"
#include "gui/model/marker_cache.h"
#include "gui/model/trim_run.h"
#include "gui/steps/cancel_question.h"
#include "gui/steps/trim/step_trim_options.h"

namespace loomset::widgets {
class ToolDialog;
}

namespace loomset::gui {

class StepTrimSetsEdit;
class StepWaitBar;

class StepTrimSets : public StepTriState {
    Q_OBJECT

public:
    StepTrimSets(const QString& name, StepStateMachine* machine, QStackedLayout* stack);

    std::optional<QString> title() const override { return QStringLiteral("Trim Sequence Sites"); }

    void clear() override;

    // Marked for alignment, kept, alignment not skipped and aligned in the align cache.
    bool isAligned(const model::Charset& charset) const;
    StepTrimSetsEdit* editPage() const;
    StepWaitBar* waitPage() const;

    // The project's trimmed markers (the export reads them while trimming is not skipped).
    model::MarkerCache& cache;

    bool skipAll() override;
    bool skipWait() override;
    bool filterNext(QEvent* event) override;
    bool filterCancel(QEvent* event) override;

protected:
    StepSubState* makeEdit() override;
    StepTriStateWait* makeWait() override;
    StepTriStateDone* makeDone() override;
    StepTriStateFail* makeFail() override;

    void onEntry(QEvent* event) override;
    void onExit(QEvent* event) override;
    QVariant work() override;
    void onCancel(const std::exception_ptr& exception) override;

private:
    std::set<std::string> markedAndKept() const;
    void showNotUniform();
    widgets::ToolDialog* window() const;

    // What the running work does, taken on the window's thread before it starts.
    model::TrimRequest request_;
    CancelQuestion cancelQuestion_{this, QStringLiteral("Cancel trimming?")};
};

class StepTrimSetsDone : public StepTriStateDone {
    Q_OBJECT
public:
    using StepTriStateDone::StepTriStateDone;
    std::optional<QString> description() const override { return QStringLiteral("Trimming complete"); }

protected:
    void onEntry(QEvent* event) override;
};

class StepTrimSetsFail : public StepTriStateFail {
    Q_OBJECT
public:
    using StepTriStateFail::StepTriStateFail;
    std::optional<QString> description() const override { return QStringLiteral("Trimming failed"); }

protected:
    void onEntry(QEvent* event) override;
};

}  // namespace loomset::gui
