#include "gui/steps/codons/codon_list.h"

#include "gui/items/marker_list_page.h"
#include "gui/steps/codons/codon_delegate.h"
#include "gui/steps/codons/codon_item.h"

namespace loomset::gui {

CodonList::CodonList(QWidget* parent) : TreeWidget(parent) {
    setUpMarkerList(this, QStringLiteral("codonList"),
                    {"Name", "Action", "Genetic Code", "Reading Frame", "Naming"},
                    {"Marker name", "Pending action", "Genetic code variant (translation table)",
                     "Reading frame", "Codon naming method"},
                    5);
    setEditTriggers(DoubleClicked | EditKeyPressed);
    setItemDelegate(new CodonDelegate(this));
    connect(this, &QTreeWidget::itemActivated, this, &CodonList::toggle);
}

bool CodonList::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // The view also calls this to pass events to open editors; only real edit requests toggle.
    const bool request = trigger == AllEditTriggers || (trigger & editTriggers());
    if (request && index.isValid()) {
        auto* item = dynamic_cast<CodonItem*>(itemFromIndex(index));
        if (item && (!item->isSubset() || index.column() < 2)) {
            toggle(item);
            // Handled: a double-click must not also activate (and so toggle back) the row.
            return true;
        }
    }
    return TreeWidget::edit(index, trigger, event);
}

void CodonList::toggle(QTreeWidgetItem* item) {
    auto* row = dynamic_cast<CodonItem*>(item);
    if (!row) return;
    row->toggle();
    scrollToItem(row);
    emit toggled(row);
}

}  // namespace loomset::gui
