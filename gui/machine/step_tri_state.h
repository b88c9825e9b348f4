#pragma once
// A step with background work, made of four pages: edit (the settings), wait (the work runs
// on the step's worker thread), done and fail (both keep the wait page on screen, so the last
// progress line and the log stay visible).

#include <QVariant>
#include <exception>

#include "gui/machine/step_state.h"

namespace loomset::worker {
class WorkerThread;
}

namespace loomset::gui {

class StepTriStateWait;
class StepTriStateDone;
class StepTriStateFail;

class StepTriState : public StepState {
    Q_OBJECT

public:
    StepTriState(const QString& name, StepStateMachine* machine, QStackedLayout* stack);
    ~StepTriState() override;

    void build() override;
    void cog() override;
    void setNextState(StepState* state) override;
    void setPrevState(StepState* state) override;
    void clear() override;

    // The edit page, drawn on demand: other steps, the export's work and tests read its widgets,
    // also before the step is first shown.
    StepSubState* edit() const {
        auto* page = states.at("edit");
        page->ensureDrawn();
        return page;
    }
    StepTriStateWait* wait() const;
    StepTriStateDone* done() const;
    StepTriStateFail* fail() const;

    // Reports progress from the work (any thread) or from the done and fail pages: the wait
    // page receives it on the window's thread (for the standard wait page: value, maximum, text).
    void update(const QVariantList& arguments, const QVariantMap& named = {});

    std::map<QString, StepSubState*> states;
    worker::WorkerThread* worker = nullptr;
    // The stack of the four pages, inside this step's own page.
    QStackedLayout* pages = nullptr;

signals:
    void updated(QVariantList arguments, QVariantMap named);

protected:
    // The four pages; steps return their own subclasses (the standard wait page is StepWaitBar).
    virtual StepSubState* makeEdit();
    virtual StepTriStateWait* makeWait();
    virtual StepTriStateDone* makeDone();
    virtual StepTriStateFail* makeFail();

    QWidget* draw() override;
    void onEntry(QEvent* event) override;

    // Runs on the worker's thread when the wait page is entered; must not touch widgets. Its
    // result goes to the done page, an error to the fail page (CancelledError: back to edit).
    // By default it runs the worker's event loop until the worker's exit(code): zero returns
    // nothing, a negative code cancels, a positive one fails.
    virtual QVariant work();

    virtual void onDone(const QVariant& result);
    // The trace goes into the wait page's log and the error into the window's failure box; a
    // step that has more to undo does it, then calls this.
    virtual void onFail(const std::exception_ptr& exception, const QString& trace);
    virtual void onCancel(const std::exception_ptr& exception);
    virtual bool skipAll() { return false; }
    virtual bool skipWait() { return false; }
    virtual bool filterNext(QEvent*) { return true; }
    virtual bool filterSkip(QEvent*) { return true; }
    virtual bool filterBack(QEvent*) { return true; }
    virtual bool filterCancel(QEvent*) { return true; }

private:
    bool filterEditNext(QEvent* event);
    void workerDone(const QVariant& result);
    void workerFail(const std::exception_ptr& exception, const QString& trace);
    void workerCancel(const std::exception_ptr& exception);
    // Cancel confirmed: stops the worker; false while it outlives the stop.
    bool stopWork();
    bool stopping_ = false;  // a confirmed stop waits for the work to end
};

}  // namespace loomset::gui
