#pragma once
// The widgets of the Codons page, built in one place: the instruction, the warning about
// trimmed subset markers, the marker list with its controls and search field, and the summary.

#include "common/widgets/vector_pixmap.h"
#include "gui/items/tree_widget.h"

class QLabel;
class QWidget;

namespace loomset::widgets {
class PushButton;
}

namespace loomset::gui {

class CodonItem;
class InfoLabel;
class ViewSearchWidget;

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

struct CodonsPage {
    QWidget* page = nullptr;
    QLabel* trimWarning = nullptr;
    CodonList* list = nullptr;
    widgets::PushButton* subsetButton = nullptr;
    widgets::PushButton* editButton = nullptr;
    widgets::PushButton* clearButton = nullptr;
    ViewSearchWidget* search = nullptr;
    InfoLabel* markers = nullptr;
    InfoLabel* selected = nullptr;

    // Builds the page; `iconColors` recolours the search icon.
    static CodonsPage build(const widgets::ColorMap& iconColors);
};

}  // namespace loomset::gui
