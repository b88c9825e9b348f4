#include "gui/steps/done/step_done.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "common/widgets/resources.h"
#include "common/widgets/tool_dialog.h"
#include "gui/items/html_label.h"
#include "gui/machine/navigate_transition.h"
#include "gui/machine/step_state_machine.h"
#include "gui/model/project.h"
#include "gui/records/record_dialog.h"
#include "gui/records/record_log_view.h"
#include "gui/records/summary_report_view.h"
#include "gui/steps/wait/progress_bar.h"

namespace loomset::gui {

StepDone::StepDone(const QString& name, StepStateMachine* machine, QStackedLayout* stack)
    : StepState(name, machine, stack) {
    // Nothing follows: Back, Exit and New.
    navMode = widgets::NavigationFooter::Mode::Final;
}

void StepDone::cog() {
    StepState::cog();
    // New starts over on the Files page (the first step, where there is no Files step).
    auto* machine = stateMachine();
    auto files = machine->states.find(QStringLiteral("input"));
    auto* again = machine->navigateTransitionClear();
    again->setTargetState(files != machine->states.end() ? files->second : machine->steps.front());
    addTransition(again);
    transitions[QStringLiteral("new")] = again;
}

QWidget* StepDone::draw() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(16);
    layout->setContentsMargins(0, 0, 0, 32);

    // A full bar: the work is over, and its line says what it wrote.
    confirmation_ = new ProgressBar;
    confirmation_->setObjectName(QStringLiteral("doneConfirmation"));
    // Rich text is required because refresh() joins two messages with a <br> tag.
    confirmation_->label()->setTextFormat(Qt::RichText);
    confirmation_->label()->setTextInteractionFlags(Qt::TextSelectableByMouse);
    confirmation_->label()->setWordWrap(true);
    confirmation_->bar()->setMaximum(1);
    confirmation_->bar()->setValue(1);

    validation_ = new QWidget;
    validation_->setObjectName(QStringLiteral("validationBlock"));
    auto* block = new QVBoxLayout(validation_);
    block->setSpacing(0);
    block->setContentsMargins(0, 0, 0, 0);
    block->addWidget(new QLabel(QStringLiteral("Below you may find the results of data validation:")));
    block->addSpacing(8);
    auto* views = new QVBoxLayout;
    views->setSpacing(16);
    views->setContentsMargins(16, 4, 16, 4);
    reportView_ = new SummaryReportView;
    logView_ = new RecordLogView;
    views->addWidget(reportView_);
    views->addWidget(logView_);
    block->addLayout(views);
    connect(reportView_, &SummaryReportView::link_clicked, this, &StepDone::openRecord);
    connect(logView_, &RecordLogView::link_clicked, this, &StepDone::openRecord);
    // Hidden until refresh() finds something in the validation worth showing.
    validation_->hide();

    auto* docs =
        new HtmlLabel(widgets::resources::get(QStringLiteral("gui"), QStringLiteral("docs/done.html")));
    docs->setObjectName(QStringLiteral("doneDocs"));
    docs->setTextInteractionFlags(Qt::LinksAccessibleByMouse);

    layout->addWidget(confirmation_);
    layout->addWidget(validation_);
    layout->addWidget(docs);
    layout->addStretch(1);
    return page;
}

void StepDone::onEntry(QEvent* event) {
    StepState::onEntry(event);
    // Runs before the checks below, so the page is brought up to date even when no warning
    // follows.
    const auto counts = refresh();
    // Without an action the machine was restarted on this page (the user declined to quit
    // after Exit): the findings were already pointed out.
    if (!NavigateEvent(event).action()) return;
    if (!model::validation_warns(counts)) return;
    // Shown once the transition has completed: a box runs its own event loop.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The call is queued, so the user may have left the page before it runs; the box is
            // then skipped. Passing `this` as context also drops the call if the step is destroyed
            // first.
            if (active()) warnAboutFindings();
        },
        Qt::QueuedConnection);
}

model::ValidationCounts StepDone::refresh() {
    const auto& result = project().last_export;
    auto text = QString::fromStdString(model::export_confirmation(result));
    if (const auto dropped = model::export_dropped(result); !dropped.empty())
        text += QStringLiteral("<br>") + QString::fromStdString(dropped);
    confirmation_->label()->setText(text);
    const auto& validation = project().validation;
    reportView_->setReport(validation.report);
    logView_->setLog(validation.log);
    const auto counts = model::counts_of(validation);
    validation_->setVisible(model::validation_shown(counts));
    return counts;
}

// Each click creates a new dialog. The record is passed by reference from the view's signal, and
// the parent is null if the state machine does not belong to a widget.
void StepDone::openRecord(const model::Record& record) {
    auto* window = qobject_cast<QWidget*>(stateMachine()->parent());
    // Modal over the window, without holding up its event loop; it deletes itself when closed.
    auto* dialog = new RecordDialog(record, window);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->open();
}

// Does nothing unless the state machine belongs to a ToolDialog, which supplies the warning box.
void StepDone::warnAboutFindings() {
    auto* window = qobject_cast<widgets::ToolDialog*>(stateMachine()->parent());
    if (!window) return;
    window->warning(QStringLiteral("We detected some possible problems with the data set."),
                    QStringLiteral("Please click on the issued warnings for details."));
}

void StepDone::clear() {
    if (!drawn()) return;  // never shown: its page starts empty when drawn
    confirmation_->label()->clear();
    reportView_->setReport(std::nullopt);
    logView_->setLog({});
    validation_->hide();
}

}  // namespace loomset::gui
