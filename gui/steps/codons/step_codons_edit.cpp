#include <QLabel>
#include <set>

#include "common/widgets/push_button.h"
#include "common/widgets/tool_dialog.h"
#include "gui/items/info_label.h"
#include "gui/model/project.h"
#include "gui/steps/codons/codon_item.h"
#include "gui/steps/codons/options_dialog.h"
#include "gui/steps/codons/step_codons.h"

namespace loomset::gui {

namespace {

const QString kSplit = QStringLiteral("split");

}  // namespace

StepCodonsEdit::StepCodonsEdit(StepCodons* step) : StepTriStateEdit(step) {}

OptionsDialog* StepCodonsEdit::dialog() const {
    return dialog_;
}

StepCodons* StepCodonsEdit::codons() const {
    return static_cast<StepCodons*>(step());
}

QWidget* StepCodonsEdit::draw() {
    ui_ = CodonsPage::build(stateMachine()->iconColors);
    connect(ui_.subsetButton, &QPushButton::clicked, this, &StepCodonsEdit::handleSubset);
    connect(ui_.editButton, &QPushButton::clicked, this, &StepCodonsEdit::handleEdit);
    connect(ui_.clearButton, &QPushButton::clicked, this, &StepCodonsEdit::handleClear);
    connect(ui_.list, &TreeWidget::signalTagUpdate, this, &StepCodonsEdit::updateSummary);
    ui_.selected->setValue(0);
    return ui_.page;
}

void StepCodonsEdit::clear() {
    if (!drawn()) return;  // never shown: its page starts empty when drawn
    ui_.list->clear();
    rows_.clear();
    ui_.markers->setValue();
    updateSummary();
}

void StepCodonsEdit::onEntry(QEvent* event) {
    StepTriStateEdit::onEntry(event);
    auto& revisions = project().revisions;
    if (revisions.outdated(model::Stage::Codons) || revisions.revision(model::Stage::Codons) < 0) {
        buildList();
        revisions.touch(model::Stage::Codons);
    }
    refreshTrimWarning();
}

void StepCodonsEdit::buildList() {
    auto* list = ui_.list;
    list->clear();
    rows_.clear();
    rows_ = project().codon_choices.sync(project().data.charsets());
    // One sort at the end instead of one per row.
    list->setSortingEnabled(false);
    for (const auto& row : rows_)
        new CodonItem(list, row);
    list->setSortingEnabled(true);
    list->resizeColumnsToContents();
    ui_.markers->setValue(QVariant::fromValue(qlonglong(list->topLevelItemCount())));
    updateSummary();
}

void StepCodonsEdit::updateSummary() {
    ui_.selected->setValue(ui_.list->tag_get(kSplit));
    refreshTrimWarning();
}

void StepCodonsEdit::refreshTrimWarning() {
    const auto& project = this->project();
    const auto text = model::trim_warning(model::trimmed_subsets(
        rows_, [&project](const model::Charset& charset) { return project.trimmed(charset); }));
    ui_.trimWarning->setText(QString::fromStdString(text));
    ui_.trimWarning->setVisible(!text.empty());
}

std::vector<CodonItem*> StepCodonsEdit::selectedRows() const {
    std::vector<CodonItem*> rows;
    for (auto* item : ui_.list->selectedItems())
        if (auto* row = dynamic_cast<CodonItem*>(item)) rows.push_back(row);
    return rows;
}

void StepCodonsEdit::handleSubset() {
    const auto rows = selectedRows();
    for (auto* row : rows)
        row->subset();
    if (!rows.empty()) ui_.list->scrollToItem(rows.back());
}

void StepCodonsEdit::handleClear() {
    const auto rows = selectedRows();
    for (auto* row : rows)
        row->clear();
    if (!rows.empty()) ui_.list->scrollToItem(rows.back());
}

void StepCodonsEdit::handleEdit() {
    const auto rows = selectedRows();
    if (rows.empty()) return;
    std::vector<const model::CodonChoice*> choices;
    for (auto* row : rows)
        choices.push_back(&row->choice());
    const QString name = rows.size() == 1 ? QString::fromStdString(rows.front()->charset().name)
                                          : QStringLiteral("%1 items selected").arg(rows.size());
    auto* window = qobject_cast<widgets::ToolDialog*>(stateMachine()->parent());
    QWidget* parent = window ? static_cast<QWidget*>(window) : ui_.page->window();
    const QString title = window ? window->title() : parent->windowTitle();
    dialog_ = new OptionsDialog(parent, title, name, model::shared_values(choices));
    // Rows are found again by name on OK, in case the list changed meanwhile.
    std::set<std::string> names;
    for (auto* row : rows)
        names.insert(row->charset().name);
    connect(dialog_, &QDialog::accepted, this, [this, names, dialog = dialog_.data()] {
        const auto values = dialog->values();
        CodonItem* last = nullptr;
        for (int i = 0; i < ui_.list->topLevelItemCount(); ++i) {
            auto* row = dynamic_cast<CodonItem*>(ui_.list->topLevelItem(i));
            if (!row || !names.contains(row->charset().name)) continue;
            row->apply(values);
            last = row;
        }
        if (last) ui_.list->scrollToItem(last);
    });
    dialog_->open();
}

}  // namespace loomset::gui
