#pragma once
// The last step: confirms what the export wrote, shows what the validation found, and offers
// Exit and New. New clears every step and starts over on an empty Files page.

#include <functional>

#include "gui/machine/step_state.h"
#include "gui/model/done_report.h"
#include "gui/model/export_result.h"

class QLabel;
class QVBoxLayout;

namespace loomset::gui {

class HtmlLabel;
class ProgressBar;
class RecordLogView;
class SummaryReportView;
class StepStateMachine;

class StepDone : public StepState {
    Q_OBJECT

public:
    using ResultSource = std::function<const model::ExportResult&()>;
    using ValidationSource = std::function<model::Validation()>;

    StepDone(const QString& name, StepStateMachine* machine, QStackedLayout* stack);

    std::optional<QString> title() const override { return QStringLiteral("Results exported successfully"); }
    std::optional<QString> description() const override { return QStringLiteral("Concatenation complete"); }

    // Where the page reads what the last export wrote; read on every entry.
    void setResult(ResultSource result);
    // Where the page reads what the export's validation gave; none: nothing was validated.
    void setValidation(ValidationSource validation);
    // New starts over on `files` (the Files step), after clearing every step.
    void setStartOver(StepState* files);

    void clear() override;

    ProgressBar* confirmation() const { return confirmation_; }
    QWidget* validationBlock() const { return validation_; }
    // The summary-report links above the list of findings; a click opens the record.
    SummaryReportView* reportView() const { return reportView_; }
    RecordLogView* logView() const { return logView_; }

protected:
    QWidget* draw() override;
    void onEntry(QEvent* event) override;

private:
    // Shows the last export's result; returns what its validation found.
    model::ValidationCounts refresh();
    void warnAboutFindings();
    void openRecord(const model::Record& record);

    ResultSource result_;
    ValidationSource validation_source_;
    ProgressBar* confirmation_ = nullptr;
    QWidget* validation_ = nullptr;
    SummaryReportView* reportView_ = nullptr;
    RecordLogView* logView_ = nullptr;
};

// Adds the Done step (hidden on the step bar) after the steps added so far. It reports what
// `result` returns (the export step's result) and starts over on `files` with New.
StepDone* addStepDone(StepStateMachine& machine, StepState* files, StepDone::ResultSource result);

}  // namespace loomset::gui
