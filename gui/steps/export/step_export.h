#pragma once
// The Export step: the options page, then, on "Export", the destination dialog and the run on
// the step's worker thread, which assembles the markers in their most processed form (trimmed,
// aligned, loaded), applies the codon settings and the Markers page's renames and deletions,
// writes with the page's writer into a hidden sibling of the destination and moves it into
// place. On success the step hands over at once to the step after it.

#include <QVariant>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "gui/machine/step_state_machine.h"
#include "gui/machine/step_tri_state.h"
#include "gui/machine/step_tri_sub_states.h"
#include "gui/model/codon_choices.h"
#include "gui/model/concatenation.h"
#include "gui/model/diagnoser.h"
#include "gui/model/done_report.h"
#include "gui/model/export_result.h"
#include "gui/model/export_run.h"
#include "gui/model/marker_cache.h"
#include "gui/steps/cancel_question.h"
#include "gui/steps/child_run.h"

namespace loomset::widgets {
class ToolDialog;
}

namespace loomset::gui {

class StepExportEdit;
class StepWaitBar;

class StepExport : public StepTriState {
    Q_OBJECT

public:
    StepExport(const QString& name, StepStateMachine* machine, QStackedLayout* stack);

    std::optional<QString> title() const override { return QStringLiteral("Export Sequence Data"); }

    StepExportEdit* editPage() const;
    StepWaitBar* waitPage() const;

    // The last run: destination, markers written, markers the writer left out, trees.
    const model::ExportResult& result() const { return result_; }
    // The last run's validation, none before the first run.
    const model::Diagnoser* diagnoser() const { return diagnoser_.get(); }
    // What the last run's validation found: its tables and findings, made at the end of the run
    // (on the worker: they are summed over every row the export wrote), empty without validation.
    const model::Validation& validation() const { return validation_; }
    // True when the output is a folder: a folder scheme, or a single file with trees beside it.
    bool isTargetDir() const;
    // Process id of a FastTree child that runs now, else 0 (any thread).
    qint64 childProcessId() {
        const auto ids = children_.processIds();
        return ids.empty() ? 0 : ids.front();
    }

    bool filterNext(QEvent* event) override;
    bool filterCancel(QEvent* event) override;

protected:
    StepSubState* makeEdit() override;
    StepTriStateWait* makeWait() override;
    StepTriStateDone* makeDone() override;
    StepTriStateFail* makeFail() override;

    QVariant work() override;
    void onCancel(const std::exception_ptr& exception) override;

private:
    void chooseDestination();
    bool confirmReplace(const std::filesystem::path& path);
    void critical(const QString& text, const QString& informative = {});
    widgets::ToolDialog* window() const;

    // Taken on the window's thread before the run starts; the work reads no widget.
    model::ExportPlan plan_;
    model::ExportExtras extras_;           // the page's extras as confirmed (no diagnoser, no tree program)
    std::vector<std::string> phyloWords_;  // FastTree's settings for the child
    std::unique_ptr<model::Diagnoser> diagnoser_;
    ChildRuns children_;
    std::filesystem::path target_;
    // The project's record of the last export.
    model::ExportResult& result_;
    model::Validation& validation_;
    bool destinationChosen_ = false;
    CancelQuestion cancelQuestion_{this, QStringLiteral("Cancel file export?")};
};

// Never seen: it hands on to the next step at once.
class StepExportDone : public StepTriStateDone {
    Q_OBJECT
public:
    using StepTriStateDone::StepTriStateDone;

protected:
    void onEntry(QEvent* event) override;
};

class StepExportFail : public StepTriStateFail {
    Q_OBJECT
public:
    using StepTriStateFail::StepTriStateFail;
    std::optional<QString> description() const override { return QStringLiteral("Export failed"); }

protected:
    void onEntry(QEvent* event) override;
};

}  // namespace loomset::gui
