#include "gui/machine/step_tri_state.h"

#include <QEventLoop>
#include <QStackedLayout>
#include <QWidget>
#include <utility>

#include "common/widgets/tool_dialog.h"
#include "common/worker/worker_thread.h"
#include "gui/machine/step_state_machine.h"
#include "gui/machine/step_tri_sub_states.h"

namespace loomset::gui {

using A = NavigateAction;

StepTriState::StepTriState(const QString& name, StepStateMachine* machine, QStackedLayout* stack)
    : StepState(name, machine, stack) {}

StepTriState::~StepTriState() = default;

QWidget* StepTriState::draw() {
    auto* page = new QWidget;
    // StepState::build() calls draw() before cog(), so this stack exists by the time the four
    // pages are made.
    pages = new QStackedLayout(page);
    pages->setContentsMargins(0, 0, 0, 0);
    return page;
}

StepSubState* StepTriState::makeEdit() {
    return new StepTriStateEdit(this);
}
StepTriStateWait* StepTriState::makeWait() {
    return new StepTriStateWait(this);
}
StepTriStateDone* StepTriState::makeDone() {
    return new StepTriStateDone(this);
}
StepTriStateFail* StepTriState::makeFail() {
    return new StepTriStateFail(this);
}

StepTriStateWait* StepTriState::wait() const {
    return static_cast<StepTriStateWait*>(states.at("wait"));
}
StepTriStateDone* StepTriState::done() const {
    return static_cast<StepTriStateDone*>(states.at("done"));
}
StepTriStateFail* StepTriState::fail() const {
    return static_cast<StepTriStateFail*>(states.at("fail"));
}

void StepTriState::build() {
    StepState::build();
    worker = new worker::WorkerThread([this] { return work(); }, this);
    connect(worker, &worker::WorkerThread::done, this, &StepTriState::workerDone);
    connect(worker, &worker::WorkerThread::fail, this, &StepTriState::workerFail);
    connect(worker, &worker::WorkerThread::cancel, this, &StepTriState::workerCancel);
    connect(this, &StepTriState::updated, wait(), &StepTriStateWait::update);
    stateMachine()->installWorker(worker);
}

void StepTriState::cog() {
    // The wait page first: done and fail show it.
    states["edit"] = makeEdit();
    states["wait"] = makeWait();
    states["done"] = makeDone();
    states["fail"] = makeFail();
    for (const char* key : {"edit", "wait", "done", "fail"})
        states.at(key)->build();
    setInitialState(states.at("edit"));

    auto* edit = states.at("edit");  // edit() would draw the page
    addNavigation("editNext", A::Next, edit, wait(), [this](QEvent* e) { return filterEditNext(e); });
    addNavigation("editSkip", A::Skip, edit);
    addNavigation("editBack", A::Back, edit, nullptr, [this](QEvent* e) { return filterBack(e); });
    addNavigation("waitDone", A::Done, wait(), done());
    addNavigation("waitFail", A::Fail, wait(), fail());
    addNavigation("waitCancel", A::Cancel, wait(), edit, [this](QEvent* e) {
        // Asked once: a stop already under way passes when the work has ended.
        if (stopping_) return !worker->isRunning();
        return filterCancel(e) && stopWork();
    });
    addNavigation("doneNext", A::Next, done());
    addNavigation("doneBack", A::Back, done(), edit);
    addNavigation("failBack", A::Back, fail(), edit);
    // As on a plain step: Exit ends the wizard only while this is the last step.
    addNavigation("exit", A::Exit, this, stateMachine()->final);
}

// Does not call the base version, whose at() would throw: cog() here makes no transition named
// "next", and none named "back" for setPrevState() either.
void StepTriState::setNextState(StepState* state) {
    transitions.at("exit")->setTargetState(nullptr);
    transitions.at("doneNext")->setTargetState(state);
    transitions.at("editSkip")->setTargetState(state);
    nextState = state;
}

void StepTriState::setPrevState(StepState* state) {
    transitions.at("editBack")->setTargetState(state);
    prevState = state;
}

void StepTriState::clear() {
    for (auto& [key, state] : states)
        state->clear();
}

void StepTriState::update(const QVariantList& arguments, const QVariantMap& named) {
    emit updated(arguments, named);
}

void StepTriState::onEntry(QEvent* event) {
    // A step that passes itself over hands the action that brought it here straight on; it
    // is handled once this entry (edit page included) has completed.
    if (skipAll()) {
        if (auto action = NavigateEvent(event).action()) {
            stateMachine()->navigate(*action);
            return;
        }
    }
    // The pages first: a page's own entry may touch its widgets (or start the work that writes
    // to them) before it reaches the base's entry, which would draw it.
    for (const char* key : {"edit", "wait", "done", "fail"})
        states.at(key)->ensureDrawn();
    StepState::onEntry(event);
}

// True leads to the wait page. To skip, it raises Skip and vetoes Next, so the work is not
// started; filterNext() is not asked then. With skipWait(), a refusal by filterSkip() stays on the
// edit page.
bool StepTriState::filterEditNext(QEvent* event) {
    if (skipAll()) {
        stateMachine()->navigate(A::Skip);
        return false;
    }
    if (skipWait()) {
        if (filterSkip(event)) stateMachine()->navigate(A::Skip);
        return false;
    }
    return filterNext(event);
}

QVariant StepTriState::work() {
    QEventLoop loop;
    const int code = loop.exec();
    // An exit code of -1 becomes CancelledError(-1) and 3 becomes FailedError(3); an override
    // reports both outcomes by throwing too.
    if (code < 0) throw worker::CancelledError(code);
    if (code > 0) throw worker::FailedError(code);
    return {};
}

void StepTriState::workerDone(const QVariant& result) {
    // A result that arrives after the run was cancelled belongs to no page any more.
    if (!wait()->active()) return;
    // The hook and both fields are finished before Done is raised, so the done page finds its
    // result on entry. Resetting the exception drops that of an earlier failed run.
    onDone(result);
    done()->result = result;
    fail()->exception = nullptr;
    stateMachine()->navigate(A::Done);
}

void StepTriState::workerFail(const std::exception_ptr& exception, const QString& trace) {
    if (!wait()->active()) return;
    onFail(exception, trace);
    done()->result = QVariant();
    fail()->exception = exception;
    stateMachine()->navigate(A::Fail);
}

bool StepTriState::stopWork() {
    worker->terminate();
    if (!worker->isRunning()) return true;
    // The work outlived its stop: the page stays, says so, and leaves once it has ended (the
    // worker reports the cancel then), so nothing can start it again meanwhile.
    stopping_ = true;
    update({}, {{QStringLiteral("text"), QStringLiteral("Stopping: waiting for the work to end...")}});
    return false;
}

void StepTriState::workerCancel(const std::exception_ptr& exception) {
    onCancel(exception);
    if (!std::exchange(stopping_, false)) return;
    if (wait()->active()) stateMachine()->navigate(A::Cancel);
}

void StepTriState::onDone(const QVariant&) {}
void StepTriState::onFail(const std::exception_ptr& exception, const QString& trace) {
    wait()->appendLog("\n" + trace.toStdString());
    if (auto* window = qobject_cast<widgets::ToolDialog*>(stateMachine()->parent()))
        window->showFailure(exception);
}
void StepTriState::onCancel(const std::exception_ptr&) {}

}  // namespace loomset::gui
