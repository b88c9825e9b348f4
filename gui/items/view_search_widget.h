#pragma once
// A search field bound to an item list: F3, Return or the field's icon makes the next row
// whose name matches current, wrapping around the list.

#include "common/widgets/search_widget.h"
#include "common/widgets/vector_pixmap.h"

namespace loomset::gui {

class TreeWidget;

class ViewSearchWidget : public widgets::SearchWidget {
    Q_OBJECT
public:
    // `iconColors` recolours the search icon (the main window's light icon map).
    ViewSearchWidget(TreeWidget* view, const widgets::ColorMap& iconColors, QWidget* parent = nullptr);

    // Makes the next row (after the current one, wrapping, the current one last) whose column-0
    // text matches the field's text current. The text is a case-insensitive regular expression;
    // an empty field or an invalid expression finds nothing.
    void findNext();

private:
    TreeWidget* view_;
};

}  // namespace loomset::gui
