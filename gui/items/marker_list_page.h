#pragma once
// The page that the Markers, Align, Trim and Codons steps share: an instruction, a frame with
// three buttons, the search field and the marker list, and a summary line of "Markers" and
// one count per list tag. A step keeps one of these and adds only what is its own.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "common/widgets/vector_pixmap.h"
#include "gui/items/tree_widget.h"

class QObject;
class QWidget;

namespace loomset::widgets {
class PushButton;
}

namespace loomset::gui {

class InfoLabel;
class ViewSearchWidget;

// Columns and look shared by the marker lists: no indentation, no root decoration, headers
// with tooltips; columns before `leftAlign` are aligned left.
void setUpMarkerList(TreeWidget* list, const QString& objectName, const QStringList& headers,
                     const QStringList& toolTips, int leftAlign = 2);

struct MarkerListPage {
    struct Button {
        QString text;
        QString objectName;
        std::function<void()> clicked;
    };
    // A summary label that shows how many rows carry `tag`.
    struct Count {
        QString text;
        QString toolTip;
        QString objectName;
        QString tag;
    };
    struct Options {
        QString instructions;
        QString frameName;
        std::array<Button, 3> buttons;
        std::vector<Count> counts;
        // Shown between the instruction and the frame (the Codons page's warning).
        QWidget* aboveFrame = nullptr;
        // The buttons' handlers run while this lives (the step; the page when none is given).
        QObject* owner = nullptr;
    };

    QWidget* page = nullptr;
    TreeWidget* list = nullptr;
    std::array<widgets::PushButton*, 3> buttons{};
    ViewSearchWidget* search = nullptr;
    InfoLabel* markers = nullptr;
    std::vector<InfoLabel*> counts;

    // Builds the page around `list`, which it takes over; `iconColors` recolours the search icon.
    static MarkerListPage build(const Options& options, TreeWidget* list,
                                const widgets::ColorMap& iconColors);

    // The button or count with this object name, for whoever did not build the page.
    widgets::PushButton* button(const QString& objectName) const;
    InfoLabel* count(const QString& objectName) const;

    // Empties the list and calls `addRows` with sorting paused, then sizes the columns and
    // updates the summary.
    void rebuild(const std::function<void()>& addRows) const;
    // An empty list: "Markers" shows "-" again.
    void clear() const;
    // Every count from the list's tag totals (also done whenever a row changes a tag).
    void updateCounts() const;

    template <class Row>
    std::vector<Row*> selectedRows() const {
        return rowsOf<Row>(list->selectedItems());
    }
    template <class Row>
    std::vector<Row*> rows() const {
        QList<QTreeWidgetItem*> items;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            items.append(list->topLevelItem(i));
        return rowsOf<Row>(items);
    }
    // Applies `change` to each row with sorting paused, then updates the summary and shows the
    // last row. Nothing happens for no rows.
    template <class Row, class Change>
    void forRows(const std::vector<Row*>& rows, Change change) const {
        if (rows.empty()) return;
        changeRows([&] {
            for (auto* row : rows)
                change(row);
        });
        list->scrollToItem(rows.back());
    }
    template <class Row, class Change>
    void forSelected(Change change) const {
        forRows(selectedRows<Row>(), change);
    }

private:
    template <class Row>
    static std::vector<Row*> rowsOf(const QList<QTreeWidgetItem*>& items) {
        std::vector<Row*> rows;
        for (auto* item : items)
            if (auto* row = dynamic_cast<Row*>(item)) rows.push_back(row);
        return rows;
    }
    void changeRows(const std::function<void()>& change) const;

    std::vector<QString> tags_;
};

}  // namespace loomset::gui
