/*
 * Takes the user from the Export button to written files in two passes of Next. The first pass is
 * refused and queues the destination dialog; once a destination survives the checks, the page's
 * choices are copied into members and Next is sent again, which then passes. work() runs the
 * export from those copies and the page's writer, reporting through hooks. Its results land in the
 * project's own records through two references. Success moves straight on to the next step, and
 * failure shows the kind of error.
 */
#include "gui/steps/export/step_export.h"

#include <QCheckBox>
#include <QDir>
#include <QMessageBox>

#include "common/widgets/dialog_seam.h"
#include "common/widgets/header.h"
#include "common/widgets/text_edit_logger.h"
#include "common/widgets/tool_dialog.h"
#include "common/worker/progress_pacer.h"
#include "common/worker/worker_thread.h"
#include "engines/treebridge/phylogeny_approximation.h"
#include "gui/model/export_destination.h"
#include "gui/model/export_schemes.h"
#include "gui/model/project.h"
#include "gui/steps/export/step_export_edit.h"
#include "gui/steps/wait/step_wait_bar.h"

namespace loomset::gui {

namespace fs = std::filesystem;

namespace {

QString pathText(const fs::path& path) {
    return QString::fromStdString(path.string());
}

}  // namespace

// result_ and validation_ are references into the project, so assigning to them here changes the
// project's record, also when work() does it on the worker thread.
StepExport::StepExport(const QString& name, StepStateMachine* machine, QStackedLayout* stack)
    : StepTriState(name, machine, stack),
      result_(machine->project().last_export),
      validation_(machine->project().validation) {}

StepSubState* StepExport::makeEdit() {
    return new StepExportEdit(this);
}
StepTriStateWait* StepExport::makeWait() {
    return new StepWaitBar(this);
}
StepTriStateDone* StepExport::makeDone() {
    return new StepExportDone(this);
}
StepTriStateFail* StepExport::makeFail() {
    return new StepExportFail(this);
}

// The cast is unchecked and relies on makeEdit() creating this page type, so change both together.
// waitPage() depends on makeWait() in the same way.
StepExportEdit* StepExport::editPage() const {
    return static_cast<StepExportEdit*>(edit());
}

StepWaitBar* StepExport::waitPage() const {
    return static_cast<StepWaitBar*>(wait());
}

// Reads extras_, the choices as last copied from the page, not the check boxes, so extras_ must be
// filled before the call. A Directory writer gives true with or without trees, a File writer only
// with trees, and other types give false.
bool StepExport::isTargetDir() const {
    const auto* page = editPage();
    if (!page->writer) return false;
    if (page->writer->type() == FileType::Directory) return true;
    return page->writer->type() == FileType::File && extras_.trees();
}

widgets::ToolDialog* StepExport::window() const {
    return qobject_cast<widgets::ToolDialog*>(stateMachine()->parent());
}

bool StepExport::filterNext(QEvent*) {
    // Reads and clears the flag in one step, so one confirmed destination lets one Next through
    // and the following Next asks again.
    if (std::exchange(destinationChosen_, false)) return true;
    // The dialog and its questions come after the machine's event test; a chosen destination
    // sends Next again.
    QMetaObject::invokeMethod(this, &StepExport::chooseDestination, Qt::QueuedConnection);
    return false;
}

// Every refusal returns before plan_, target_, result_ and validation_ are touched, so a dismissed
// dialog keeps the last run's records. extras_ is filled earlier because isTargetDir() needs the
// new choices.
void StepExport::chooseDestination() {
    auto* page = editPage();
    // The call was queued, so the page may have been left in the meantime.
    if (!page->active()) return;
    auto* box_parent = window();
    // The extras as the page shows them now; the run reads only these copies.
    extras_ = {};
    extras_.exclusion = page->exclusionParams;
    extras_.tree_concat = page->phyloConcat->isChecked();
    extras_.tree_markers = page->phyloAll->isChecked();
    extras_.basename = page->infer_base_name();
    extras_.jobs = project().jobs;
    // Taken once, so the time in the suggested file name and the one given to the diagnoser agree.
    const std::string stamp = model::get_timestamp();
    const std::string basename = page->infer_base_name() + page->get_time_string(stamp);
    const QString caption = (box_parent ? box_parent->title() : QString()) + QStringLiteral(" - Export");
    const QString initial = QDir::currentPath() + QLatin1Char('/') + QString::fromStdString(basename);
    const QString filter = page->infer_dialog_filter();
    // The dialog appends it to a bare name itself, so its question about replacing a file is
    // about the file that would really be replaced.
    const QString suffix = QString::fromStdString(model::filter_extension(filter.toStdString())).mid(1);
    const QString chosen = widgets::dialogs::getSaveFileName(box_parent, caption, initial, filter, suffix);
    if (chosen.isEmpty()) return;

    const fs::path path(chosen.toStdString());
    // path is what the user confirmed in the dialog and target what will be written; both are kept
    // because a difference can call for a second replace question below.
    const fs::path target = model::with_filter_extension(path, filter.toStdString());
    std::error_code error;
    // symlink_status does not follow links, so a dangling link also counts as an existing name.
    if (isTargetDir() && fs::exists(fs::symlink_status(target, error))) {
        critical(QStringLiteral("Destination must be the name of a new directory"));
        return;
    }
    if (auto input = model::destination_clash(target, project().data)) {
        critical(QStringLiteral("Destination holds loaded input"),
                 QStringLiteral("Writing to \"%1\" would replace the loaded input \"%2\". Please choose "
                                "another name or folder.")
                     .arg(pathText(target), pathText(*input)));
        return;
    }
    if (auto folder = model::enclosing_input_folder(target, project().data)) {
        critical(QStringLiteral("Destination lies inside a loaded folder"),
                 QStringLiteral("\"%1\" lies inside the loaded input folder \"%2\". The export reads that "
                                "folder with everything in it, so it would read its own output. Please "
                                "choose a destination outside it.")
                     .arg(pathText(target), pathText(*folder)));
        return;
    }
    // The dialog asked about the name as chosen; the extension rule may have named another.
    if (target != path && fs::exists(fs::symlink_status(target, error)) && !confirmReplace(target)) return;

    try {
        diagnoser_ = std::make_unique<model::Diagnoser>(page->diagnoserParams, project().jobs);
    } catch (const std::exception& error) {
        // A throw comes before the assignment, so without this reset diagnoser_ would still hold
        // the previous run's object.
        diagnoser_.reset();
        critical(QStringLiteral("The validation cannot start"), QString::fromStdString(error.what()));
        return;
    }
    diagnoser_->filename = target.string();
    diagnoser_->timestamp = stamp;
    diagnoser_->scheme = std::string(model::scheme_info(page->currentScheme()).text);
    phyloWords_ = page->phyloParams.to_words();
    target_ = target;
    const auto& project = this->project();
    plan_ = model::export_plan(project.data, &project.align_cache, project.align.skip,
                               project.trim.skip ? nullptr : &project.trim_cache, project.codons);
    result_ = {};
    result_.target = target_;
    validation_ = {};
    cancelQuestion_.reset();
    // Set before navigating, because this Next goes through filterNext() too and would otherwise
    // open the dialog again.
    destinationChosen_ = true;
    stateMachine()->navigate(NavigateAction::Next);
}

bool StepExport::confirmReplace(const fs::path& path) {
    auto* box_parent = window();
    if (!box_parent) return false;
    return box_parent->questionNo(QStringLiteral("\"%1\" already exists.\nDo you want to replace it?")
                                      .arg(QString::fromStdString(path.filename().string()))) ==
           QMessageBox::Yes;
}

void StepExport::critical(const QString& text, const QString& informative) {
    auto* box_parent = window();
    if (!box_parent) return;
    box_parent->critical(text, informative);
}

bool StepExport::filterCancel(QEvent*) {
    if (!cancelQuestion_.filter()) return false;
    // At once, not only when the worker gets to it.
    children_.stop();
    return true;
}

void StepExport::onCancel(const std::exception_ptr&) {
    children_.stop();
}

QVariant StepExport::work() {
    // A Cancel of an earlier run refuses children until now.
    children_.rearm();
    // Held in a named variable so that the returned object lives until work() ends, on an
    // exception as well; a temporary would be gone at once.
    auto scope = waitPage()->redirect();
    model::ExportHooks hooks;
    hooks.check = &worker::WorkerThread::check;
    // A report per marker, but the bar and its label change a few times a second at most.
    worker::ProgressPacer progress([this](int value, int maximum, const std::string& text) {
        update({value, maximum, QString::fromStdString(text)});
    });
    // Passed by reference, so the flush() below acts on the very pacer that received the reports;
    // a copy would keep its own state.
    hooks.update = std::ref(progress);
    // Called during the run on the worker thread, hence the queued call to reach the header on
    // this object's thread. The text is copied into the inner lambda because the reference may be
    // dead when that runs.
    hooks.task = [this](int, int, const std::string& text) {
        QMetaObject::invokeMethod(
            this, [this, task = QString::fromStdString(text)] { header()->showTask(title(), task); },
            Qt::QueuedConnection);
    };
    hooks.clear_log = [this] { waitPage()->reset(); };
    model::ExportExtras extras = extras_;
    extras.stop = [this] { children_.stop(); };
    extras.diagnoser = diagnoser_.get();
    extras.fasttree = [this](const fs::path& source, const fs::path& output,
                             const std::shared_ptr<OutputSink>& log) {
        QStringList arguments{pathText(source), pathText(output)};
        for (const auto& word : phyloWords_)
            arguments << QString::fromStdString(word);
        if (!children_.run(QStringLiteral("work_fasttree"), arguments, log))
            throw engines::treebridge::FastTreeError("FastTree internal error, please check logs.");
    };
    result_ = model::run_export(plan_, *editPage()->writer, target_, hooks, extras);
    // Collected after run_export() has returned. If that throws, both records keep the state
    // chooseDestination() gave them: empty except for the target.
    if (diagnoser_) validation_ = {diagnoser_->get_summary_report(), diagnoser_->get_record_log()};
    progress.flush();
    return {};
}

void StepExportDone::onEntry(QEvent* event) {
    StepTriStateDone::onEntry(event);
    stateMachine()->navigate(NavigateAction::Next);
}

void StepExportFail::onEntry(QEvent* event) {
    StepTriStateFail::onEntry(event);
    step()->update({}, {{QStringLiteral("text"), QStringLiteral("Export failed: ") +
                                                     QString::fromStdString(worker::errorKind(exception))}});
}

}  // namespace loomset::gui
