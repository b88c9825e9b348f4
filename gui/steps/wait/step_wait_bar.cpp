/*
 * Shows the progress of running work and collects its standard output in a log. draw() creates the
 * bar, the log and the log's writer, which the other methods use without a null check, so it has
 * to run first. Entry resets the page for a new run, and exit flushes the log and settles the
 * bar's colour.
 */
#include "gui/steps/wait/step_wait_bar.h"

#include <QFontDatabase>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "common/widgets/text_edit_logger.h"
#include "gui/machine/navigate_action.h"
#include "gui/steps/wait/progress_bar.h"

namespace loomset::gui {

StepWaitBar::StepWaitBar(StepTriState* step) : StepTriStateWait(step) {}

QWidget* StepWaitBar::draw() {
    auto* page = new QWidget;
    progress_ = new ProgressBar;
    log_ = new widgets::TextEditLogger;
    log_->setObjectName(QStringLiteral("waitLog"));
    log_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    log_->document()->setDocumentMargin(10);
    logio = std::make_shared<widgets::TextEditLoggerIO>(log_);
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(16);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(progress_);
    layout->addWidget(log_, 1);
    return page;
}

void StepWaitBar::appendLog(const std::string& text) {
    logio->write(text);
}

void StepWaitBar::update(const QVariantList& arguments, const QVariantMap& named) {
    const auto pick = [&](int index, const char* name) {
        // A named argument wins over a positional one. An absent one gives an invalid QVariant,
        // passed on as nullopt, so a call with only "text" changes the label and leaves the bar
        // alone.
        return named.contains(name) ? named.value(name) : arguments.value(index);
    };
    const QVariant value = pick(0, "value"), maximum = pick(1, "maximum"), text = pick(2, "text");
    update(value.isValid() ? std::optional(value.toInt()) : std::nullopt,
           maximum.isValid() ? std::optional(maximum.toInt()) : std::nullopt,
           text.isValid() ? std::optional(text.toString()) : std::nullopt);
}

void StepWaitBar::update(std::optional<int> value, std::optional<int> maximum, std::optional<QString> text) {
    auto* bar = progress_->bar();
    // Maximum 0 makes the toolkit show its busy indicator.
    if (maximum) bar->setMaximum(*maximum);
    // Set after the maximum, because QProgressBar ignores a value outside its range: 8 of 10 sent
    // to a bar still at maximum 5 would be lost.
    if (value) bar->setValue(*value);
    if (text) progress_->label()->setText(*text);
}

// The caller must keep the result in a named variable; a discarded temporary would end the
// redirection at once.
worker::ScopedRedirect StepWaitBar::redirect() {
    return worker::ScopedRedirect("stdout", logio);
}

void StepWaitBar::reset() {
    log_->reset();
}

void StepWaitBar::onEntry(QEvent* event) {
    // Undoes the grey left by an earlier failed run.
    progress_->setEnabled(true);
    reset();
    StepTriStateWait::onEntry(event);
}

void StepWaitBar::onExit(QEvent* event) {
    // The run is over: its last lines may still wait for the log's next turn.
    log_->flush();
    // A failed run leaves its bar grey, a finished one in the highlight colour.
    progress_->setEnabled(NavigateEvent(event).action() != NavigateAction::Fail);
    StepTriStateWait::onExit(event);
}

}  // namespace loomset::gui
