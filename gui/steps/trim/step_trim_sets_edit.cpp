#include "gui/steps/trim/step_trim_sets_edit.h"

#include <QVBoxLayout>

#include "common/widgets/push_button.h"
#include "gui/items/info_label.h"
#include "gui/items/list_panel.h"
#include "gui/items/tree_widget.h"
#include "gui/items/view_search_widget.h"
#include "gui/machine/step_state_machine.h"
#include "gui/model/project.h"
#include "gui/steps/trim/step_trim_sets.h"
#include "gui/steps/trim/trim_item.h"

namespace loomset::gui {

namespace {

const QString kTrimmed = QStringLiteral("trimmed");

StepTrimSets* trimStep(const StepTrimSetsEdit* page) {
    return static_cast<StepTrimSets*>(page->step());
}

}  // namespace

StepTrimSetsEdit::StepTrimSetsEdit(StepTriState* step) : StepTriStateEdit(step) {}

QWidget* StepTrimSetsEdit::draw() {
    auto* layout = instructionPage(QStringLiteral(
        "Select markers for trimming by double-clicking, or by highlighting them and then clicking "
        "\"Trim\"."));
    list = new TreeWidget;
    list->setObjectName(QStringLiteral("trimList"));
    list->setColumnCount(7, 2);
    list->setIndentation(0);
    list->setRootIsDecorated(false);
    list->setHeaders({"Name", "Action", "Samples", "Nucleotides", "Missing", "Uniform", "Aligned"},
                     {"Marker name", "Pending action", "Total number of sequences",
                      "Total number of nucleotide characters", "Proportion of missing data",
                      "Are all sequences of the same length?", "Were the sequences aligned with MAFFT?"});
    trimAllButton = pushButton(QStringLiteral("Trim All"), QStringLiteral("trimAll"));
    trimButton = pushButton(QStringLiteral("Trim"), QStringLiteral("trim"));
    clearButton = pushButton(QStringLiteral("Clear"), QStringLiteral("clear"));
    search = new ViewSearchWidget(list, stateMachine()->iconColors);
    markers = infoLabel(QStringLiteral("Markers"), QStringLiteral("Total number of markers."),
                        QStringLiteral("markers"));
    selected = infoLabel(QStringLiteral("Selected"), QStringLiteral("Number of markers pending trimming."),
                         QStringLiteral("selected"));
    selected->setValue(0);
    auto* frame = listPanel({trimAllButton, trimButton, clearButton}, search, list, {markers, selected});
    frame->setObjectName(QStringLiteral("trimFrame"));
    layout->addWidget(frame, 1);

    connect(trimAllButton, &QPushButton::clicked, this, &StepTrimSetsEdit::handleTrimAll);
    connect(trimButton, &QPushButton::clicked, this, &StepTrimSetsEdit::handleTrim);
    connect(clearButton, &QPushButton::clicked, this, &StepTrimSetsEdit::handleClear);
    connect(list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (auto* row = dynamic_cast<TrimItem*>(item)) handleActivated(row);
    });
    connect(list, &TreeWidget::signalTagUpdate, this, &StepTrimSetsEdit::updateSummary);
    return layout->parentWidget();
}

void StepTrimSetsEdit::onEntry(QEvent* event) {
    StepTriStateEdit::onEntry(event);
    auto& revisions = project().revisions;
    if (revisions.outdated(model::Stage::TrimMarks)) {
        buildList();
        revisions.touch(model::Stage::TrimMarks);
    }
    // The "Aligned" column follows the align marks as they are now.
    for (auto* row : items())
        row->refresh();
    updateSummary();
}

void StepTrimSetsEdit::clear() {
    if (!drawn()) return;  // never shown: its page starts empty when drawn
    list->clear();
    markers->setValue();
    updateSummary();
}

void StepTrimSetsEdit::buildList() {
    auto* step = trimStep(this);
    list->clear();
    // One sort at the end instead of one per row.
    list->setSortingEnabled(false);
    const AlignedTest aligned = [step](const model::Charset& charset) { return step->isAligned(charset); };
    for (const auto& [name, charset] : project().data.charsets())
        if (charset->translation) new TrimItem(list, charset, aligned);
    list->setSortingEnabled(true);
    list->resizeColumnsToContents();
    markers->setValue(QVariant::fromValue(qlonglong(list->topLevelItemCount())));
    updateSummary();
}

std::vector<TrimItem*> StepTrimSetsEdit::items() const {
    std::vector<TrimItem*> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (auto* row = dynamic_cast<TrimItem*>(list->topLevelItem(i))) rows.push_back(row);
    return rows;
}

void StepTrimSetsEdit::updateSummary() {
    selected->setValue(list->tag_get(kTrimmed));
}

void StepTrimSetsEdit::markSelected(bool trimmed) {
    TrimItem* last = nullptr;
    for (auto* item : list->selectedItems()) {
        if (auto* row = dynamic_cast<TrimItem*>(item)) {
            row->mark(trimmed);
            last = row;
        }
    }
    updateSummary();
    if (last) list->scrollToItem(last);
}

void StepTrimSetsEdit::handleTrimAll() {
    list->selectAll();
    markSelected(true);
}

void StepTrimSetsEdit::handleTrim() {
    markSelected(true);
}

void StepTrimSetsEdit::handleClear() {
    markSelected(false);
}

void StepTrimSetsEdit::handleActivated(TrimItem* item) {
    item->toggle();
    updateSummary();
    list->scrollToItem(item);
}

}  // namespace loomset::gui
