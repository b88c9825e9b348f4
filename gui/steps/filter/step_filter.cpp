/*
 * Runs the page where markers are marked for renaming or deletion. On entry the rows are rebuilt
 * if the Markers stage is outdated; the buttons and shortcuts then act on rows that share their
 * records with the project's data. On exit the translation is derived from those records and
 * stored if it differs. Next is held back by a filter that compares the list's count of deleted
 * rows with its total.
 */
#include "gui/steps/filter/step_filter.h"

#include <QMessageBox>
#include <QShortcut>

#include "common/widgets/tool_dialog.h"
#include "gui/machine/navigate_transition.h"
#include "gui/machine/step_state_machine.h"
#include "gui/model/project.h"
#include "gui/steps/filter/filter_item.h"
#include "gui/steps/filter/filter_list.h"

namespace loomset::gui {

namespace {

const QString kDeleted = QStringLiteral("deleted");
const QString kRenamed = QStringLiteral("renamed");

}  // namespace

StepFilter::StepFilter(const QString& name, StepStateMachine* machine, QStackedLayout* stack)
    : StepState(name, machine, stack) {}

QWidget* StepFilter::draw() {
    ui_ = MarkerListPage::build(
        {.instructions = QStringLiteral(
             "Select multiple markers by click-and-drag, or by clicking while holding Ctrl/Shift. "
             "Click column headers to sort by column."),
         .frameName = QStringLiteral("filterFrame"),
         .buttons = {{{QStringLiteral("Rename"), QStringLiteral("rename"), [this] { handleRename(); }},
                      {QStringLiteral("Delete"), QStringLiteral("delete"), [this] { handleDelete(); }},
                      {QStringLiteral("Clear"), QStringLiteral("clear"), [this] { handleClear(); }}}},
         .counts = {{QStringLiteral("Renamed"), QStringLiteral("Markers pending renaming."), kRenamed,
                     kRenamed},
                    {QStringLiteral("Deleted"), QStringLiteral("Markers pending deletion."), kDeleted,
                     kDeleted}},
         .owner = this},
        new FilterList, stateMachine()->iconColors);
    // Undo does not step back through a history: it runs handleClear, which drops the pending
    // decisions of the selected rows.
    const std::pair<QKeySequence, void (StepFilter::*)()> keys[] = {
        {QKeySequence(Qt::Key_F2), &StepFilter::handleRename},
        {QKeySequence::Delete, &StepFilter::handleDelete},
        {QKeySequence::Undo, &StepFilter::handleClear},
    };
    for (const auto& [key, handler] : keys) {
        auto* shortcut = new QShortcut(key, ui_.list);
        // The keys act only while the list itself has the focus, so Delete or Undo typed in an
        // open name editor or the search field still edits the text there.
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, handler);
    }
    return ui_.page;
}

void StepFilter::cog() {
    StepState::cog();
    // at() needs the "next" entry to exist already, so the base class is run first.
    transitions.at(QStringLiteral("next"))->filter = [this](QEvent*) { return filterNext(); };
}

void StepFilter::clear() {
    if (!drawn()) return;  // never shown: its page starts empty when drawn
    ui_.clear();
}

void StepFilter::onEntry(QEvent* event) {
    StepState::onEntry(event);
    auto& revisions = project().revisions;
    // While the stage is current the existing rows stay, and with them the selection and the
    // scroll position.
    if (revisions.outdated(model::Stage::Markers)) {
        buildList();
        revisions.touch(model::Stage::Markers);
    }
}

void StepFilter::onExit(QEvent* event) {
    StepState::onExit(event);
    auto map = model::translation_of(rowCharsets());
    // Leaving without a new decision yields an equal map, so the stage is not touched and work
    // that depends on it is not made to look outdated.
    if (map != project().translation) {
        project().translation = std::move(map);
        project().revisions.touch(model::Stage::Markers);
    }
}

void StepFilter::buildList() {
    ui_.rebuild([this] {
        // The list owns each row through the parent argument, so the pointer need not be kept.
        for (const auto& [name, charset] : project().data.charsets())
            new FilterItem(ui_.list, charset);
    });
}

std::vector<std::shared_ptr<model::Charset>> StepFilter::rowCharsets() const {
    std::vector<std::shared_ptr<model::Charset>> charsets;
    for (auto* row : ui_.rows<FilterItem>())
        charsets.push_back(row->charset());
    return charsets;
}

void StepFilter::handleRename() {
    // Works on the current row alone, unlike Delete and Clear, which take the whole selection;
    // without a current row nothing happens.
    if (auto* item = ui_.list->currentItem()) ui_.list->editItem(item, 0);
}

void StepFilter::handleDelete() {
    ui_.forSelected<FilterItem>([](FilterItem* row) { row->remove(); });
}

void StepFilter::handleClear() {
    ui_.forSelected<FilterItem>([](FilterItem* row) { row->clear(); });
}

bool StepFilter::filterNext() {
    // With 3 of 5 rows deleted, 3 < 5 lets Next pass; with 5 of 5 it is refused. An empty list
    // gives 0 < 0 and is refused as well.
    if (ui_.list->tag_get(kDeleted) < ui_.list->topLevelItemCount()) return true;
    // Shown once the machine has finished with this Next, not from inside its event test.
    QMetaObject::invokeMethod(this, &StepFilter::showNothingLeft, Qt::QueuedConnection);
    return false;
}

void StepFilter::showNothingLeft() {
    auto* window = qobject_cast<widgets::ToolDialog*>(stateMachine()->parent());
    // Without a ToolDialog as the machine's parent no message appears, but Next has been refused
    // all the same.
    if (!window) return;
    window->critical(QStringLiteral("Cannot continue because \nall markers are deleted."));
}

}  // namespace loomset::gui
