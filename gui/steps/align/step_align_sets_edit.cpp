#include "gui/steps/align/step_align_sets_edit.h"

#include "common/widgets/push_button.h"
#include "gui/items/info_label.h"
#include "gui/items/tree_widget.h"
#include "gui/items/view_search_widget.h"
#include "gui/machine/step_state_machine.h"
#include "gui/model/project.h"
#include "gui/steps/align/align_item.h"
#include "gui/steps/align/step_align_sets.h"

namespace loomset::gui {

StepAlignSetsEdit::StepAlignSetsEdit(StepAlignSets* step) : StepTriStateEdit(step) {}

StepAlignSets* StepAlignSetsEdit::alignStep() const {
    return static_cast<StepAlignSets*>(step());
}

QWidget* StepAlignSetsEdit::draw() {
    ui_ = AlignPage::build(stateMachine()->iconColors);
    connect(ui_.alignAllButton, &QPushButton::clicked, this, &StepAlignSetsEdit::handleAlignAll);
    connect(ui_.alignButton, &QPushButton::clicked, this, &StepAlignSetsEdit::handleAlign);
    connect(ui_.clearButton, &QPushButton::clicked, this, &StepAlignSetsEdit::handleClear);
    connect(ui_.list, &QTreeWidget::itemActivated, this, &StepAlignSetsEdit::handleActivated);
    connect(ui_.list, &TreeWidget::signalTagUpdate, this, &StepAlignSetsEdit::updateSummary);
    return ui_.page;
}

void StepAlignSetsEdit::onEntry(QEvent* event) {
    StepTriStateEdit::onEntry(event);
    auto& revisions = project().revisions;
    if (revisions.outdated(model::Stage::AlignMarks)) {
        buildList();
        revisions.touch(model::Stage::AlignMarks);
    }
}

void StepAlignSetsEdit::buildList() {
    auto* list = ui_.list;
    list->clear();
    // One sort at the end instead of one per row.
    list->setSortingEnabled(false);
    for (const auto& [name, charset] : project().data.charsets())
        if (charset->translation) new AlignItem(list, charset);
    list->setSortingEnabled(true);
    list->resizeColumnsToContents();
    ui_.markers->setValue(QVariant::fromValue(qlonglong(list->topLevelItemCount())));
    updateSummary();
}

void StepAlignSetsEdit::clear() {
    if (!drawn()) return;  // never shown: its page starts empty when drawn
    ui_.list->clear();
    ui_.markers->setValue();
    updateSummary();
}

int StepAlignSetsEdit::selectedCount() const {
    return ui_.list->tag_get(AlignItem::kAligned);
}

void StepAlignSetsEdit::updateSummary() {
    ui_.selected->setValue(selectedCount());
}

namespace {

std::vector<AlignItem*> rowsOf(const QList<QTreeWidgetItem*>& items) {
    std::vector<AlignItem*> rows;
    for (auto* item : items)
        if (auto* row = dynamic_cast<AlignItem*>(item)) rows.push_back(row);
    return rows;
}

}  // namespace

void StepAlignSetsEdit::forRows(const std::vector<AlignItem*>& rows,
                                const std::function<void(AlignItem*)>& change) {
    if (rows.empty()) return;
    // One sort at the end, not one per changed row.
    ui_.list->setSortingEnabled(false);
    for (auto* row : rows)
        change(row);
    ui_.list->setSortingEnabled(true);
    updateSummary();
    ui_.list->scrollToItem(rows.back());
}

void StepAlignSetsEdit::handleAlign() {
    forRows(rowsOf(ui_.list->selectedItems()), [](AlignItem* row) { row->setMarked(true); });
}

void StepAlignSetsEdit::handleClear() {
    forRows(rowsOf(ui_.list->selectedItems()), [](AlignItem* row) { row->setMarked(false); });
}

void StepAlignSetsEdit::handleAlignAll() {
    ui_.list->selectAll();
    handleAlign();
}

void StepAlignSetsEdit::handleActivated(QTreeWidgetItem* item) {
    if (auto* row = dynamic_cast<AlignItem*>(item)) forRows({row}, [](AlignItem* r) { r->toggle(); });
}

}  // namespace loomset::gui
