#pragma once
// A window frame (header, step bar, body stack, footer) around a StepStateMachine, and small
// test steps whose work, skip rules and filters each test sets, for driving the machine
// through a real event loop.

#include <QLabel>
#include <QStackedLayout>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>
#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/widgets/header.h"
#include "common/widgets/navigation_footer.h"
#include "common/worker/worker_thread.h"
#include "gui/machine/step_state_machine.h"
#include "gui/machine/step_tri_state.h"
#include "gui/machine/step_tri_sub_states.h"
#include "gui/step_progress_bar/step_progress_bar.h"
#include "tests/gui/support/gui_app.h"

namespace loomset::gui::testing {

using Mode = widgets::NavigationFooter::Mode;
using Status = StepProgressBar::Status;

// A plain step that notes its entries in a shared journal.
class JournalStep : public StepState {
public:
    using StepState::StepState;
    std::optional<QString> title() const override { return titleText; }
    std::optional<QString> description() const override { return descriptionText; }
    std::vector<std::string>* journal = nullptr;
    std::optional<QString> titleText, descriptionText;
    int clears = 0;
    void clear() override { ++clears; }
    // Raised from the next entry (once), so it is handled only after that entry has completed.
    std::vector<NavigateAction> onEntryNavigate;

protected:
    void onEntry(QEvent* event) override {
        StepState::onEntry(event);
        if (journal) journal->push_back(name.toStdString());
        for (auto action : std::exchange(onEntryNavigate, {}))
            stateMachine()->navigate(action);
    }
};

// A step with work: the test sets the work and the answers of the skip rules and filters.
class WorkStep : public StepTriState {
public:
    using StepTriState::StepTriState;

    std::function<QVariant(WorkStep&)> body;  // none: the default work (the worker's event loop)
    std::atomic<int> runs{0};
    bool skipAllAnswer = false, skipWaitAnswer = false;
    bool nextAnswer = true, skipAnswer = true, backAnswer = true, cancelAnswer = true;
    std::vector<std::string>* journal = nullptr;
    std::vector<std::string> hooks;
    QString trace;
    std::exception_ptr cancelled;
    std::optional<QString> titleText;

    std::optional<QString> title() const override { return titleText; }

    QVariant work() override {
        ++runs;
        return body ? body(*this) : StepTriState::work();
    }
    QVariant defaultWork() { return StepTriState::work(); }

protected:
    void onEntry(QEvent* event) override {
        StepTriState::onEntry(event);
        if (journal) journal->push_back(name.toStdString());
    }
    void onDone(const QVariant& result) override {
        hooks.push_back("done:" + result.toString().toStdString());
    }
    void onFail(const std::exception_ptr&, const QString& t) override {
        hooks.push_back("fail");
        trace = t;
    }
    void onCancel(const std::exception_ptr& e) override {
        hooks.push_back("cancel");
        cancelled = e;
    }
    bool skipAll() override { return skipAllAnswer; }
    bool skipWait() override { return skipWaitAnswer; }
    bool filterNext(QEvent*) override { return nextAnswer; }
    bool filterSkip(QEvent*) override { return skipAnswer; }
    bool filterBack(QEvent*) override { return backAnswer; }
    bool filterCancel(QEvent*) override { return cancelAnswer; }
};

class MachineFixture {
public:
    MachineFixture() {
        auto* layout = new QVBoxLayout(&window);
        header = new widgets::Header;
        bar = new StepProgressBar;
        footer = new widgets::NavigationFooter;
        auto* body = new QWidget;
        stack = new QStackedLayout(body);
        layout->addWidget(header);
        layout->addWidget(bar);
        layout->addWidget(body, 1);
        layout->addWidget(footer);
        machine = new StepStateMachine(&window, bar, header, footer, stack);
        header->setTool("Tool", "by us", "does things");
    }

    void start() {
        window.show();
        machine->start();
        loomset::testing::gui_wait_until([this] { return machine->isRunning(); });
    }

    bool in(QAbstractState* state) const { return machine->configuration().contains(state); }
    bool waitIn(QAbstractState* state, int ms = 10000) {
        return loomset::testing::gui_wait_until([&] { return in(state); }, ms);
    }
    // Lets every queued navigation be handled.
    void settle() { loomset::testing::gui_settle(); }

    widgets::NavigationButton* button(const char* name) const { return footer->button(name); }
    bool enabled(const char* name) const { return button(name)->isVisible() && button(name)->isEnabled(); }
    bool hidden(const char* name) const { return !button(name)->isVisible(); }
    QString label(const char* name) const { return header->findChild<QLabel*>(name)->text(); }
    bool labelShown(const char* name) const { return header->findChild<QLabel*>(name)->isVisible(); }

    QWidget window;
    widgets::Header* header;
    StepProgressBar* bar;
    widgets::NavigationFooter* footer;
    QStackedLayout* stack;
    StepStateMachine* machine;
    std::vector<std::string> journal;
};

}  // namespace loomset::gui::testing
