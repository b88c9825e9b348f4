/*
 * Builds the page on which markers are chosen for alignment and turns its buttons and row
 * activation into changes of the rows' marks. The list is filled in onEntry(), and only when the
 * project's revisions call its stage outdated. Buttons work on the highlighted rows, activation on
 * a single row, and both go through the helpers of `ui_`. draw() assigns `ui_`, so whatever
 * reaches into the list needs a drawn page.
 */
#include "gui/steps/align/step_align_sets_edit.h"

#include "gui/items/info_label.h"
#include "gui/machine/step_state_machine.h"
#include "gui/model/project.h"
#include "gui/steps/align/align_item.h"
#include "gui/steps/align/step_align_sets.h"

namespace loomset::gui {

StepAlignSetsEdit::StepAlignSetsEdit(StepAlignSets* step) : StepTriStateEdit(step) {}

StepAlignSets* StepAlignSetsEdit::alignStep() const {
    // The cast is unchecked and rests on the constructor, which accepts nothing but a
    // StepAlignSets.
    return static_cast<StepAlignSets*>(step());
}

QWidget* StepAlignSetsEdit::draw() {
    auto* list = new TreeWidget;
    setUpMarkerList(list, QStringLiteral("alignList"),
                    {"Name", "Action", "Samples", "Nucleotides", "Missing", "Uniform"},
                    {"Marker name", "Pending action", "Total number of sequences",
                     "Total number of nucleotide characters", "Proportion of missing data",
                     "Are all sequences of the same length?"});
    // The "Selected" count is keyed by AlignItem::kAligned, the tag selectedCount() reads, so the
    // label and the method agree.
    ui_ = MarkerListPage::build(
        {.instructions = QStringLiteral(
             "Select markers for alignment by double-clicking, or by highlighting them and then "
             "clicking \"Align\"."),
         .frameName = QStringLiteral("alignFrame"),
         .buttons = {{{QStringLiteral("Align All"), QStringLiteral("alignAll"), [this] { handleAlignAll(); }},
                      {QStringLiteral("Align"), QStringLiteral("align"), [this] { handleAlign(); }},
                      {QStringLiteral("Clear"), QStringLiteral("clear"), [this] { handleClear(); }}}},
         .counts = {{QStringLiteral("Selected"), QStringLiteral("Number of markers pending alignment."),
                     QStringLiteral("selected"), AlignItem::kAligned}},
         .owner = this},
        list, stateMachine()->iconColors);
    connect(list, &QTreeWidget::itemActivated, this, &StepAlignSetsEdit::handleActivated);
    return ui_.page;
}

void StepAlignSetsEdit::onEntry(QEvent* event) {
    StepTriStateEdit::onEntry(event);
    auto& revisions = project().revisions;
    // When nothing changed, the existing rows stay, and the user's highlighting with them.
    if (revisions.outdated(model::Stage::AlignMarks)) {
        ui_.rebuild([this] {
            // A marker whose `translation` is unset gets no row, so Align All cannot reach it.
            for (const auto& [name, charset] : project().data.charsets())
                if (charset->translation) new AlignItem(ui_.list, charset);
        });
        revisions.touch(model::Stage::AlignMarks);
    }
}

void StepAlignSetsEdit::clear() {
    if (!drawn()) return;  // never shown: its page starts empty when drawn
    ui_.clear();
}

// Counts marked rows, not highlighted ones. Unlike clear() it does not test drawn(), so call it
// only once the page exists.
int StepAlignSetsEdit::selectedCount() const {
    return ui_.list->tag_get(AlignItem::kAligned);
}

// Sets the mark instead of flipping it: with one marked and two unmarked rows highlighted, all
// three end up marked.
void StepAlignSetsEdit::handleAlign() {
    ui_.forSelected<AlignItem>([](AlignItem* row) { row->setMarked(true); });
}

void StepAlignSetsEdit::handleClear() {
    ui_.forSelected<AlignItem>([](AlignItem* row) { row->setMarked(false); });
}

// Works through the selection, so the rows stay highlighted and a following Clear acts on them.
void StepAlignSetsEdit::handleAlignAll() {
    ui_.list->selectAll();
    handleAlign();
}

void StepAlignSetsEdit::handleActivated(QTreeWidgetItem* item) {
    // An item that is not an AlignItem is ignored. Only the activated row flips, even if others
    // are highlighted.
    if (auto* row = dynamic_cast<AlignItem*>(item))
        ui_.forRows(std::vector{row}, [](AlignItem* r) { r->toggle(); });
}

}  // namespace loomset::gui
