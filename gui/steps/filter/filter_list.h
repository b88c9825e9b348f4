#pragma once
// The list of the Markers page.

#include "gui/items/tree_widget.h"

namespace loomset::gui {

// The marker list: only the name cell has an editor, so starting to edit any other cell of a
// row, or activating a row (double-click, Enter), edits that row's name instead.
class FilterList : public TreeWidget {
    Q_OBJECT
public:
    explicit FilterList(QWidget* parent = nullptr);
    using TreeWidget::edit;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
};

}  // namespace loomset::gui
