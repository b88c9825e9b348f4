/*
 * Builds the six-column marker list and steers every edit to column 0, whichever way it starts:
 * row activation goes through editItem, the view's own triggers through the edit override.
 */
#include "gui/steps/filter/filter_list.h"

#include "gui/items/marker_list_page.h"

namespace loomset::gui {

FilterList::FilterList(QWidget* parent) : TreeWidget(parent) {
    setUpMarkerList(
        this, QStringLiteral("filterList"),
        {"Name", "Action", "Samples", "Nucleotides", "Missing", "Uniform"},
        {"Gene name", "Pending action", "Total number of sequences", "Total number of nucleotide characters",
         "Proportion of missing data", "Are all sequences of the same length?"});
    // Activation edits, unless the double-click already started an editor.
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { editItem(item, 0); });
}

// An invalid index has no row to take column 0 from, so it is passed on unchanged.
bool FilterList::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    return TreeWidget::edit(index.isValid() ? index.siblingAtColumn(0) : index, trigger, event);
}

}  // namespace loomset::gui
