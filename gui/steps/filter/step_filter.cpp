#include "gui/steps/filter/step_filter.h"

#include <QMessageBox>
#include <QShortcut>

#include "common/widgets/push_button.h"
#include "common/widgets/tool_dialog.h"
#include "gui/items/info_label.h"
#include "gui/items/view_search_widget.h"
#include "gui/machine/navigate_transition.h"
#include "gui/machine/step_state_machine.h"
#include "gui/model/project.h"
#include "gui/steps/filter/filter_item.h"

namespace loomset::gui {

namespace {

const QString kDeleted = QStringLiteral("deleted");
const QString kRenamed = QStringLiteral("renamed");

QVariant count(qsizetype n) {
    return QVariant::fromValue(qlonglong(n));
}

}  // namespace

StepFilter::StepFilter(const QString& name, StepStateMachine* machine, QStackedLayout* stack)
    : StepState(name, machine, stack) {}

QWidget* StepFilter::draw() {
    ui_ = FilterPage::build(stateMachine()->iconColors);
    connect(ui_.renameButton, &QPushButton::clicked, this, &StepFilter::handleRename);
    connect(ui_.deleteButton, &QPushButton::clicked, this, &StepFilter::handleDelete);
    connect(ui_.clearButton, &QPushButton::clicked, this, &StepFilter::handleClear);
    connect(ui_.list, &TreeWidget::signalTagUpdate, this, &StepFilter::updateSummary);
    const std::pair<QKeySequence, void (StepFilter::*)()> keys[] = {
        {QKeySequence(Qt::Key_F2), &StepFilter::handleRename},
        {QKeySequence::Delete, &StepFilter::handleDelete},
        {QKeySequence::Undo, &StepFilter::handleClear},
    };
    for (const auto& [key, handler] : keys) {
        auto* shortcut = new QShortcut(key, ui_.list);
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, handler);
    }
    ui_.renamed->setValue(0);
    ui_.deleted->setValue(0);
    return ui_.page;
}

void StepFilter::cog() {
    StepState::cog();
    transitions.at(QStringLiteral("next"))->filter = [this](QEvent*) { return filterNext(); };
}

void StepFilter::clear() {
    if (!drawn()) return;  // never shown: its page starts empty when drawn
    ui_.list->clear();
    ui_.markers->setValue();
    updateSummary();
}

void StepFilter::onEntry(QEvent* event) {
    StepState::onEntry(event);
    auto& revisions = project().revisions;
    if (revisions.outdated(model::Stage::Markers)) {
        buildList();
        revisions.touch(model::Stage::Markers);
    }
}

void StepFilter::onExit(QEvent* event) {
    StepState::onExit(event);
    auto map = model::translation_of(rowCharsets());
    if (map != project().translation) {
        project().translation = std::move(map);
        project().revisions.touch(model::Stage::Markers);
    }
}

void StepFilter::buildList() {
    auto* list = ui_.list;
    list->clear();
    // One sort at the end instead of one per row.
    list->setSortingEnabled(false);
    for (const auto& [name, charset] : project().data.charsets())
        new FilterItem(list, charset);
    list->setSortingEnabled(true);
    list->resizeColumnsToContents();
    ui_.markers->setValue(count(list->topLevelItemCount()));
    updateSummary();
}

void StepFilter::updateSummary() {
    ui_.renamed->setValue(ui_.list->tag_get(kRenamed));
    ui_.deleted->setValue(ui_.list->tag_get(kDeleted));
}

std::vector<FilterItem*> StepFilter::selectedRows() const {
    std::vector<FilterItem*> rows;
    for (auto* item : ui_.list->selectedItems())
        if (auto* row = dynamic_cast<FilterItem*>(item)) rows.push_back(row);
    return rows;
}

std::vector<std::shared_ptr<model::Charset>> StepFilter::rowCharsets() const {
    std::vector<std::shared_ptr<model::Charset>> charsets;
    for (int i = 0; i < ui_.list->topLevelItemCount(); ++i)
        if (auto* row = dynamic_cast<FilterItem*>(ui_.list->topLevelItem(i)))
            charsets.push_back(row->charset());
    return charsets;
}

void StepFilter::handleRename() {
    if (auto* item = ui_.list->currentItem()) ui_.list->editItem(item, 0);
}

void StepFilter::handleDelete() {
    forSelected([](FilterItem* row) { row->remove(); });
}

void StepFilter::handleClear() {
    forSelected([](FilterItem* row) { row->clear(); });
}

void StepFilter::forSelected(const std::function<void(FilterItem*)>& change) {
    const auto rows = selectedRows();
    if (rows.empty()) return;
    // One sort at the end, not one per changed name.
    ui_.list->setSortingEnabled(false);
    for (auto* row : rows)
        change(row);
    ui_.list->setSortingEnabled(true);
    updateSummary();
    ui_.list->scrollToItem(rows.back());
}

bool StepFilter::filterNext() {
    if (ui_.list->tag_get(kDeleted) < ui_.list->topLevelItemCount()) return true;
    // Shown once the machine has finished with this Next, not from inside its event test.
    QMetaObject::invokeMethod(this, &StepFilter::showNothingLeft, Qt::QueuedConnection);
    return false;
}

void StepFilter::showNothingLeft() {
    auto* window = qobject_cast<widgets::ToolDialog*>(stateMachine()->parent());
    if (!window) return;
    QMessageBox box(QMessageBox::Critical, window->title(),
                    QStringLiteral("Cannot continue because \nall markers are deleted."), QMessageBox::Ok,
                    window);
    window->msgShow(&box);
}

}  // namespace loomset::gui
