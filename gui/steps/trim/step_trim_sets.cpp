#include "gui/steps/trim/step_trim_sets.h"

#include <QMessageBox>
#include <QTextOption>
#include <algorithm>

#include "common/widgets/text_edit_logger.h"
#include "common/widgets/tool_dialog.h"
#include "common/worker/worker_thread.h"
#include "gui/items/info_label.h"
#include "gui/items/tree_widget.h"
#include "gui/model/aligned.h"
#include "gui/model/project.h"
#include "gui/steps/trim/step_trim_sets_edit.h"
#include "gui/steps/wait/step_wait_bar.h"

namespace loomset::gui {

namespace {

class StepTrimSetsWait : public StepWaitBar {
public:
    using StepWaitBar::StepWaitBar;

protected:
    QWidget* draw() override {
        auto* page = StepWaitBar::draw();
        // Masks are one long word each: wrapped anywhere they stay readable.
        log()->setWordWrapMode(QTextOption::WrapAnywhere);
        return page;
    }
};

}  // namespace

StepTrimSets::StepTrimSets(const QString& name, StepStateMachine* machine, QStackedLayout* stack)
    : StepTriState(name, machine, stack), cache(machine->project().trim_cache) {}

StepSubState* StepTrimSets::makeEdit() {
    return new StepTrimSetsEdit(this);
}
StepTriStateWait* StepTrimSets::makeWait() {
    return new StepTrimSetsWait(this);
}
StepTriStateDone* StepTrimSets::makeDone() {
    return new StepTrimSetsDone(this);
}
StepTriStateFail* StepTrimSets::makeFail() {
    return new StepTrimSetsFail(this);
}

// The unchecked cast holds because makeEdit() creates this type; an override of makeEdit() has to
// return a StepTrimSetsEdit or a class derived from it.
StepTrimSetsEdit* StepTrimSets::editPage() const {
    return static_cast<StepTrimSetsEdit*>(edit());
}

StepWaitBar* StepTrimSets::waitPage() const {
    return static_cast<StepWaitBar*>(wait());
}

void StepTrimSets::clear() {
    StepTriState::clear();
    // The cache and the marks went with the project.
    request_ = {};
}

bool StepTrimSets::isAligned(const model::Charset& charset) const {
    return project().aligned(charset);
}

bool StepTrimSets::skipAll() {
    return project().trim.skip;
}

bool StepTrimSets::skipWait() {
    return editPage()->ui().list->tag_get(QStringLiteral("trimmed")) == 0;
}

bool StepTrimSets::filterNext(QEvent*) {
    const auto& trim = project().trim;
    for (const auto& [name, charset] : project().data.charsets()) {
        if (charset->translation && charset->trimmed && charset->uniform == model::kNo &&
            !isAligned(*charset)) {
            // Shown once the machine has finished with this Next, not from inside its event test.
            QMetaObject::invokeMethod(this, &StepTrimSets::showNotUniform, Qt::QueuedConnection);
            return false;
        }
    }
    // Everything the work needs, taken here on the window's thread: the work reads no widget.
    request_ = model::trim_request(
        project().data, cache, [this](const model::Charset& charset) { return isAligned(charset); },
        &project().align_cache, trim.method.value_or(std::string(model::kMethodSkip)),
        trim.options.value_or(model::OptionDict{}));
    request_.jobs = project().jobs;
    cancelQuestion_.reset();
    return true;
}

void StepTrimSets::showNotUniform() {
    auto* box_parent = window();
    if (!box_parent) return;
    box_parent->critical(QStringLiteral("Cannot trim markers that are not \nof uniform length or aligned."));
}

bool StepTrimSets::filterCancel(QEvent*) {
    return cancelQuestion_.filter();
}

// Null when the machine's parent is not a ToolDialog; each caller tests for that before showing a
// box.
widgets::ToolDialog* StepTrimSets::window() const {
    return qobject_cast<widgets::ToolDialog*>(stateMachine()->parent());
}

void StepTrimSets::onEntry(QEvent* event) {
    StepTriState::onEntry(event);
    // Trimmed markers are made from the files, the marker decisions, the alignment and the
    // options: when any of them changed since, they are trimmed anew.
    auto& revisions = project().revisions;
    if (revisions.outdated(model::Stage::Trimmed)) {
        try {
            cache.reset();
        } catch (const std::exception& error) {
            if (auto* box_parent = window()) box_parent->showError(error);
        }
        // The step's output changed (and its cache now matches its inputs again).
        revisions.touch(model::Stage::Trimmed);
    }
}

std::set<std::string> StepTrimSets::markedAndKept() const {
    std::set<std::string> names;
    for (const auto& [name, charset] : project().data.charsets())
        if (charset->trimmed && charset->translation) names.insert(charset->name);
    return names;
}

void StepTrimSets::onExit(QEvent* event) {
    StepTriState::onExit(event);
    auto names = markedAndKept();
    if (names != project().trim_marked) {
        project().trim_marked = std::move(names);
        project().revisions.touch(model::Stage::Trimmed);
    }
}

QVariant StepTrimSets::work() {
    // Held in a local until the function returns, so the redirection spans the whole run.
    auto scope = waitPage()->redirect();
    const auto trimmed = model::run_trim(request_, cache, &worker::WorkerThread::check,
                                         [this](int value, int maximum, const std::string& text) {
                                             update({value, maximum, QString::fromStdString(text)});
                                         });
    // Stored as qulonglong to match the toULongLong() with which the done page reads it back.
    return QVariant::fromValue(qulonglong(trimmed));
}

void StepTrimSets::onCancel(const std::exception_ptr&) {
    // A run stopped between two markers has removed its partial file already; one forced down
    // while writing has not.
    cache.remove_partial();
}

void StepTrimSetsDone::onEntry(QEvent* event) {
    StepTriStateDone::onEntry(event);
    const auto n = result.toULongLong();
    // 1 gives "1 marker", 3 gives "3 markers", and 0 leaves the number out.
    const QString text =
        n == 0 ? QStringLiteral("Successfully trimmed sequences.")
               : QStringLiteral("Successfully trimmed %1 marker%2.").arg(n).arg(n > 1 ? "s" : "");
    step()->update({}, {{QStringLiteral("text"), text}});
}

// Only the kind of error fits this line; the full message is in the box opened by
// StepTrimSets::onFail().
void StepTrimSetsFail::onEntry(QEvent* event) {
    StepTriStateFail::onEntry(event);
    step()->update({}, {{QStringLiteral("text"), QStringLiteral("Position trimming failed: ") +
                                                     QString::fromStdString(worker::errorKind(exception))}});
}

}  // namespace loomset::gui
