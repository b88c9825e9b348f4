#include "gui/steps/input/step_input.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QSignalTransition>
#include <algorithm>

#include "common/widgets/dialog_seam.h"
#include "common/widgets/spinning_circle.h"
#include "common/widgets/tool_dialog.h"
#include "common/worker/worker_thread.h"
#include "gui/items/info_label.h"
#include "gui/items/tree_widget.h"
#include "gui/machine/step_state_machine.h"
#include "gui/model/project.h"
#include "gui/model/sample_renames.h"
#include "gui/steps/input/input_items.h"
#include "gui/steps/input/sample_names_dialog.h"

namespace loomset::gui {

using Mode = widgets::NavigationFooter::Mode;
using Status = StepProgressBar::Status;

namespace {

// A sub-state whose entry and exit run the step's own handlers.
class HookState : public QState {
public:
    HookState(QState* parent, std::function<void(QEvent*)> entry, std::function<void()> exit = {})
        : QState(parent), entry_(std::move(entry)), exit_(std::move(exit)) {}

protected:
    void onEntry(QEvent* event) override {
        if (entry_) entry_(event);
    }
    void onExit(QEvent*) override {
        // The idle state passes no exit handler, and calling an empty std::function would throw.
        if (exit_) exit_();
    }

private:
    std::function<void(QEvent*)> entry_;
    std::function<void()> exit_;
};

}  // namespace

StepInput::StepInput(const QString& name, StepStateMachine* machine, QStackedLayout* stack)
    : StepState(name, machine, stack), data(machine->project().data) {}

StepInput::~StepInput() {
    // The worker is made in cog(), so it is still null if the step is destroyed before that.
    if (worker) worker->terminate();
}

QWidget* StepInput::draw() {
    ui_ = InputPage::build(stateMachine()->iconColors);
    connect(ui_.importButton, &QPushButton::clicked, this, [this] { handleAdd(); });
    connect(ui_.removeButton, &QPushButton::clicked, this, &StepInput::handleRemove);
    connect(ui_.frame, &DropFrame::dropped, this, &StepInput::handleDrop);
    connect(ui_.list, &QTreeWidget::itemSelectionChanged, this, &StepInput::updateRemove);
    connect(ui_.samplesButton, &QPushButton::clicked, this, &StepInput::handleSamples);
    connect(ui_.similar, &QLabel::linkActivated, this, [this] { handleSamples(); });
    progress_.setInterval(100);
    connect(&progress_, &QTimer::timeout, this,
            [this] { ui_.overlay->setProgress(load_.files_read, load_.files_total, load_.markers_read); });
    auto* del = new QShortcut(QKeySequence::Delete, ui_.list);
    del->setContext(Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, &StepInput::handleRemove);
    return ui_.page;
}

void StepInput::cog() {
    StepState::cog();
    idle_ = new HookState(this, [this](QEvent* event) { enterIdle(event); });
    busy_ = new HookState(
        this, [this](QEvent*) { enterBusy(); }, [this] { exitBusy(); });
    setInitialState(idle_);
    idle_->addTransition(this, &StepInput::signalAdd, busy_);
    idle_->addTransition(this, &StepInput::signalRefresh, idle_);  // re-entered: refreshes
    busy_->addTransition(this, &StepInput::signalDone, idle_);
    // The flag outlives the busy state, so results that arrive after a cancel can still be
    // recognised and dropped.
    auto* cancel = new NavigateTransition(
        stateMachine(), NavigateAction::Cancel, {}, [this] { cancelled_ = true; }, busy_);
    cancel->setTargetState(idle_);

    worker = new worker::WorkerThread([this] { return work(); }, this);
    connect(worker, &worker::WorkerThread::done, this, &StepInput::onDone);
    connect(worker, &worker::WorkerThread::fail, this,
            [this](std::exception_ptr error, const QString&) { onFail(error); });
    connect(worker, &worker::WorkerThread::cancel, this, &StepInput::onCancel);
    stateMachine()->installWorker(worker);
}

bool StepInput::isBusy() const {
    // busy_ is null until cog() has run, which counts as not busy.
    return busy_ && busy_->active();
}

widgets::ToolDialog* StepInput::window() const {
    return qobject_cast<widgets::ToolDialog*>(stateMachine()->parent());
}

void StepInput::handleAdd(const QStringList& files) {
    QStringList paths = files;
    if (paths.isEmpty()) {
        auto* parent = window();
        const QString title = parent ? parent->title() : QString();
        paths = widgets::dialogs::getOpenFileNames(parent, title + QStringLiteral(" - Open File"),
                                                   QDir::currentPath(), QStringLiteral("All Files (*)"));
    }
    if (paths.isEmpty()) return;
    if (isBusy()) {
        // The worker reads the queue: these wait for the running load to end.
        pending_ += paths;
        return;
    }
    // The queue has to be complete before the signal, because entering busy starts the worker that
    // reads it.
    for (const auto& path : paths)
        load_.queue.emplace_back(path.toStdString());
    emit signalAdd();
}

void StepInput::handleDrop(const QStringList& paths, const QStringList& ignored) {
    if (ignored.isEmpty()) {
        handleAdd(paths);
        return;
    }
    // Not from inside the drop event: the box runs its own event loop. The local files load once
    // it is answered, so a box of the load cannot close it.
    QMetaObject::invokeMethod(
        this,
        [this, paths, ignored] {
            if (auto* parent = window())
                parent->warning(
                    QStringLiteral("Dropped links that are not files on this computer were ignored:"),
                    ignored.join(QLatin1Char('\n')));
            if (!paths.isEmpty()) handleAdd(paths);
        },
        Qt::QueuedConnection);
}

void StepInput::handleRemove() {
    // Collected first: deleting a file row deletes its selected marker rows too.
    std::vector<FileItem*> rows;
    for (auto* item : ui_.list->selectedItems())
        if (auto* row = dynamic_cast<FileItem*>(item)) rows.push_back(row);
    if (rows.empty()) return;
    for (auto* row : rows) {
        data.remove_file(*row->file());
        delete row;
    }
    project().revisions.touch(model::Stage::Files);
    showSimilar(model::similar_samples(data));
    emit signalRefresh();
}

void StepInput::handleSamples() {
    if (isBusy() || data.files.empty()) return;
    auto* dialog = new SampleNamesDialog(window(), data);
    connect(dialog, &SampleNamesDialog::changed, this, [this] { showSimilar(model::similar_samples(data)); });
    dialog->open();
}

void StepInput::showSimilar(const std::vector<SimilarNameGroup>& groups) {
    const QString line = similarNamesLine(similar_name_count(groups));
    ui_.similar->setText(
        line.isEmpty() ? QString() : QStringLiteral("<a href=\"#similar\">%1</a>").arg(line.toHtmlEscaped()));
    ui_.similar->setVisible(!line.isEmpty());
}

void StepInput::clear() {
    if (building_) qDeleteAll(building_->rows);
    building_.reset();
    // The project's inputs were emptied with it.
    load_.reset();
    pending_.clear();
    similarAfterLoad_.clear();
    if (!drawn()) return;  // never shown: its page starts empty when drawn
    ui_.list->clear();
    for (auto* label : {ui_.files, ui_.markers, ui_.samples, ui_.nucleotides})
        label->setValue();
    showSimilar({});
}

QVariant StepInput::work() {
    // Reading yields to the window's thread when both want the processor.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()),
                  std::min(19, ::getpriority(PRIO_PROCESS, 0) + 5));
    load_.run(data, &worker::WorkerThread::check);
    // Here rather than on the window's thread: over a thousand files it is a pass over every
    // marker's samples.
    similarAfterLoad_ = model::similar_samples(data, load_.ready);
    return {};
}

void StepInput::addRows(const QList<QTreeWidgetItem*>& rows) {
    // Rows of replaced files go; one sort at the end instead of one per row.
    ui_.list->setSortingEnabled(false);
    // Going backwards keeps the remaining indices valid while rows are deleted.
    for (int i = ui_.list->topLevelItemCount() - 1; i >= 0; --i) {
        auto* row = dynamic_cast<FileItem*>(ui_.list->topLevelItem(i));
        if (!row) continue;
        const auto* current = data.files.find(model::path_key(row->file()->path));
        // Records are compared by pointer, not by path: a file loaded again has the same path key
        // but a new record, so its old row goes. This needs the model to hold the new files
        // already.
        if (!current || *current != row->file()) delete row;
    }
    ui_.list->addTopLevelItems(rows);  // one insertion for the whole load
    ui_.list->setSortingEnabled(true);
}

void StepInput::onDone() {
    if (cancelled_) {
        load_.reset();
        return;
    }
    // The generation is stored with the files so that each later slice can tell whether its load
    // is still the current one.
    building_ = Building{generation_, load_.take(), {}, 0};
    buildRows();
}

void StepInput::buildRows() {
    // Rows are made a few hundred per turn of the event loop, so that a load of a thousand files
    // never freezes the window; the veil stays up meanwhile, and a cancel drops them all.
    if (!building_ || building_->generation != generation_ || cancelled_) {
        if (building_) qDeleteAll(building_->rows);
        building_.reset();
        return;
    }
    auto& b = *building_;
    for (int made = 0; b.next < b.files.size() && made < 300; ++b.next) {
        b.rows.append(fileRows(b.files[b.next]));
        made += 1 + static_cast<int>(b.files[b.next]->charsets.size());
    }
    if (b.next < b.files.size()) {
        QMetaObject::invokeMethod(this, &StepInput::buildRows, Qt::QueuedConnection);
        return;
    }
    model::InputLoad::add(data, b.files);
    addRows(b.rows);
    const auto files = std::move(b.files);
    building_.reset();
    project().revisions.touch(model::Stage::Files);
    showSimilar(std::exchange(similarAfterLoad_, {}));
    emit signalDone();
    showSkipped(files);
}

void StepInput::showSkipped(const std::vector<std::shared_ptr<model::File>>& files) {
    // A folder of loci often holds a README, trees of an earlier analysis or a Mac's
    // resource files: they are left out, and the user is told which.
    constexpr std::size_t kShown = 12;
    QStringList summary, all;
    for (const auto& file : files) {
        if (file->skipped.empty()) continue;
        QStringList names;
        for (const auto& name : file->skipped) {
            all.append(QString::fromStdString(file->name() + ": " + name));
            if (static_cast<std::size_t>(names.size()) < kShown) names.append(QString::fromStdString(name));
        }
        QString line =
            QString::fromStdString(file->name()) + QStringLiteral(": ") + names.join(QStringLiteral(", "));
        if (file->skipped.size() > kShown)
            line += QStringLiteral(" and %1 more").arg(file->skipped.size() - kShown);
        summary.append(line);
    }
    auto* parent = window();
    if (summary.isEmpty() || !parent) return;
    parent->information(QStringLiteral("Entries that hold no sequence data were skipped:"),
                        summary.join(QLatin1Char('\n')),
                        all.size() > summary.size() ? all.join(QLatin1Char('\n')) : QString());
}

void StepInput::onFail(const std::exception_ptr& error) {
    const auto message = model::with_path_context(worker::errorMessage(error), load_.current);
    load_.reset();
    if (!cancelled_) {
        if (auto* parent = window())
            parent->critical(QStringLiteral("Import failed:"), QString::fromStdString(message));
    }
    emit signalDone();
}

void StepInput::onCancel() {
    load_.reset();
    // After a cancel the step may be idle already; idle has no transition for this signal, so it
    // does no harm there.
    emit signalDone();
}

void StepInput::enterIdle(QEvent* event) {
    ui_.frame->setEnabled(true);
    ui_.overlay->hide();
    footer()->setMode(Mode::Middle, NavigateEvent(event).backwards());
    if (data.files.empty()) footer()->setButtonMode(QStringLiteral("next"), widgets::ButtonMode::Disabled);
    // Back from the Markers page: deleted markers no longer count.
    if (NavigateEvent(event).backwards()) showSimilar(model::similar_samples(data));
    stepProgressBar()->setStatus(Status::Active);
    refresh();
    if (!pending_.isEmpty()) {
        // Queued from here, so the idle entry has completed before the next load starts.
        QMetaObject::invokeMethod(
            this, [this] { handleAdd(std::exchange(pending_, {})); }, Qt::QueuedConnection);
    }
}

void StepInput::enterBusy() {
    cancelled_ = false;
    ++generation_;
    ui_.frame->setEnabled(false);
    ui_.overlay->show();
    ui_.overlay->raise();
    footer()->setMode(Mode::Wait);
    stepProgressBar()->setStatus(Status::Ongoing);
    ui_.overlay->spinner()->start();
    ui_.overlay->clearProgress();
    progress_.start();
    // A run that has reported may still be winding down; start() would ignore the new one.
    worker->wait(5000);
    worker->start();
}

// Runs on each way out of busy, so the worker is told to terminate after a finished load as well
// as after a cancel.
void StepInput::exitBusy() {
    ui_.overlay->spinner()->stop();
    progress_.stop();
    worker->terminate();
}

void StepInput::refresh() {
    ui_.files->setValue(QVariant::fromValue(qlonglong(data.files.size())));
    ui_.markers->setValue(QVariant::fromValue(qlonglong(data.charset_count())));
    ui_.samples->setValue(QVariant::fromValue(qlonglong(data.all_samples()->size())));
    ui_.nucleotides->setValue(QVariant::fromValue(qlonglong(data.nucleotides())));
    ui_.list->resizeColumnsToContents();
    ui_.samplesButton->setEnabled(!data.files.empty());
    updateRemove();
}

// One selected file row is enough; a selection of marker rows alone leaves the button disabled, in
// line with handleRemove().
void StepInput::updateRemove() {
    bool file = false;
    for (auto* item : ui_.list->selectedItems())
        file = file || dynamic_cast<FileItem*>(item) != nullptr;
    ui_.removeButton->setEnabled(file);
}

}  // namespace loomset::gui
