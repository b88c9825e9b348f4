#pragma once
// The widgets of the align sets page, built in one place: the instruction, the marker list with
// its buttons and search field, and the summary line.

#include "common/widgets/vector_pixmap.h"

class QWidget;

namespace loomset::widgets {
class PushButton;
}

namespace loomset::gui {

class InfoLabel;
class TreeWidget;
class ViewSearchWidget;

struct AlignPage {
    QWidget* page = nullptr;
    TreeWidget* list = nullptr;
    widgets::PushButton* alignAllButton = nullptr;
    widgets::PushButton* alignButton = nullptr;
    widgets::PushButton* clearButton = nullptr;
    ViewSearchWidget* search = nullptr;
    InfoLabel* markers = nullptr;
    InfoLabel* selected = nullptr;

    // Builds the page; `iconColors` recolours the search icon.
    static AlignPage build(const widgets::ColorMap& iconColors);
};

}  // namespace loomset::gui
