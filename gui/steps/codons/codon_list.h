#pragma once
// The list of the Codons page.

#include "gui/items/tree_widget.h"

namespace loomset::gui {

class CodonItem;

// The marker list: an edit request on a row that is not subset, or on its name or action
// cell, toggles the row instead of opening an editor; activation (Enter) toggles too.
class CodonList : public TreeWidget {
    Q_OBJECT
public:
    explicit CodonList(QWidget* parent = nullptr);
    using TreeWidget::edit;

signals:
    // A row was toggled from the list itself.
    void toggled(CodonItem* item);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void toggle(QTreeWidgetItem* item);
};

}  // namespace loomset::gui
