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
    StepDone(const QString& name, StepStateMachine* machine, QStackedLayout* stack);

    std::optional<QString> title() const override { return QStringLiteral("Results exported successfully"); }
    std::optional<QString> description() const override { return QStringLiteral("Concatenation complete"); }

    // New starts over on the Files step, after clearing every step and the project.
    void cog() override;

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

    ProgressBar* confirmation_ = nullptr;
    QWidget* validation_ = nullptr;
    SummaryReportView* reportView_ = nullptr;
    RecordLogView* logView_ = nullptr;
};

}  // namespace loomset::gui
