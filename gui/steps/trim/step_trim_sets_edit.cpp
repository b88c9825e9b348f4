/*
 * Shows the kept markers in a table and turns the user's clicks into trimming marks. Entering the
 * page rebuilds the rows only when the TrimMarks stage is outdated, then refreshes them and the
 * count in either case. The button and double-click handlers all go through the helpers of ui_,
 * which apply a change to the chosen rows. The step later reads the list's `trimmed` tag to see
 * whether any work is pending.
 */
#include "gui/steps/trim/step_trim_sets_edit.h"

#include "gui/machine/step_state_machine.h"
#include "gui/model/project.h"
#include "gui/steps/trim/step_trim_sets.h"
#include "gui/steps/trim/trim_item.h"

namespace loomset::gui {

namespace {

// The cast is unchecked: it holds because StepTrimSets::makeEdit passes itself as the step, though
// the constructor accepts any StepTriState.
StepTrimSets* trimStep(const StepTrimSetsEdit* page) {
    return static_cast<StepTrimSets*>(page->step());
}

}  // namespace

StepTrimSetsEdit::StepTrimSetsEdit(StepTriState* step) : StepTriStateEdit(step) {}

QWidget* StepTrimSetsEdit::draw() {
    auto* list = new TreeWidget;
    // The headings stand in the order of trimFields(), columns 0 to 6, so a column added or moved
    // here must change there too.
    setUpMarkerList(list, QStringLiteral("trimList"),
                    {"Name", "Action", "Samples", "Nucleotides", "Missing", "Uniform", "Aligned"},
                    {"Marker name", "Pending action", "Total number of sequences",
                     "Total number of nucleotide characters", "Proportion of missing data",
                     "Are all sequences of the same length?", "Were the sequences aligned with MAFFT?"});
    ui_ = MarkerListPage::build(
        {.instructions = QStringLiteral(
             "Select markers for trimming by double-clicking, or by highlighting them and then clicking "
             "\"Trim\"."),
         .frameName = QStringLiteral("trimFrame"),
         .buttons = {{{QStringLiteral("Trim All"), QStringLiteral("trimAll"), [this] { handleTrimAll(); }},
                      {QStringLiteral("Trim"), QStringLiteral("trim"), [this] { handleTrim(); }},
                      {QStringLiteral("Clear"), QStringLiteral("clear"), [this] { handleClear(); }}}},
         .counts = {{QStringLiteral("Selected"), QStringLiteral("Number of markers pending trimming."),
                     QStringLiteral("selected"), QStringLiteral("trimmed")}},
         .owner = this},
        list, stateMachine()->iconColors);
    connect(list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (auto* row = dynamic_cast<TrimItem*>(item)) handleActivated(row);
    });
    return ui_.page;
}

void StepTrimSetsEdit::onEntry(QEvent* event) {
    StepTriStateEdit::onEntry(event);
    auto& revisions = project().revisions;
    // The stage is touched after the build, so a build that throws leaves it outdated and the next
    // entry tries again.
    if (revisions.outdated(model::Stage::TrimMarks)) {
        buildList();
        revisions.touch(model::Stage::TrimMarks);
    }
    // The "Aligned" column follows the align marks as they are now.
    for (auto* row : items())
        row->refresh();
    ui_.updateCounts();
}

void StepTrimSetsEdit::clear() {
    if (!drawn()) return;  // never shown: its page starts empty when drawn
    ui_.clear();
}

void StepTrimSetsEdit::buildList() {
    auto* step = trimStep(this);
    // Rows keep this test beyond the call, so it captures the step pointer by value; a reference
    // to the local would dangle.
    const AlignedTest aligned = [step](const model::Charset& charset) { return step->isAligned(charset); };
    ui_.rebuild([this, &aligned] {
        for (const auto& [name, charset] : project().data.charsets())
            if (charset->translation) new TrimItem(ui_.list, charset, aligned);
    });
}

std::vector<TrimItem*> StepTrimSetsEdit::items() const {
    return ui_.rows<TrimItem>();
}

void StepTrimSetsEdit::handleTrimAll() {
    // Works through the selection, so whatever the user had highlighted is replaced.
    ui_.list->selectAll();
    handleTrim();
}

void StepTrimSetsEdit::handleTrim() {
    ui_.forSelected<TrimItem>([](TrimItem* row) { row->mark(true); });
}

void StepTrimSetsEdit::handleClear() {
    ui_.forSelected<TrimItem>([](TrimItem* row) { row->mark(false); });
}

void StepTrimSetsEdit::handleActivated(TrimItem* item) {
    // Acts on the activated row alone, whatever else is selected.
    ui_.forRows(std::vector{item}, [](TrimItem* row) { row->toggle(); });
}

}  // namespace loomset::gui
