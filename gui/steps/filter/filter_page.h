#pragma once
// The widgets of the Markers page, built in one place: the instruction, the marker list with
// its controls and search field, and the summary line.

#include "common/widgets/vector_pixmap.h"
#include "gui/items/tree_widget.h"

class QWidget;

namespace loomset::widgets {
class PushButton;
}

namespace loomset::gui {

class InfoLabel;
class ViewSearchWidget;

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

struct FilterPage {
    QWidget* page = nullptr;
    FilterList* list = nullptr;
    widgets::PushButton* renameButton = nullptr;
    widgets::PushButton* deleteButton = nullptr;
    widgets::PushButton* clearButton = nullptr;
    ViewSearchWidget* search = nullptr;
    InfoLabel* markers = nullptr;
    InfoLabel* renamed = nullptr;
    InfoLabel* deleted = nullptr;

    // Builds the page; `iconColors` recolours the search icon.
    static FilterPage build(const widgets::ColorMap& iconColors);
};

}  // namespace loomset::gui
