/*
 * Builds the page's widgets and steers editing in the list to the name column. build() only
 * creates and arranges them; StepFilter connects the buttons and the list to its handlers. The
 * returned struct holds plain pointers, so a copy refers to the same widgets.
 */
#include "gui/steps/filter/filter_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "common/widgets/push_button.h"
#include "gui/items/info_label.h"
#include "gui/items/list_panel.h"
#include "gui/items/view_search_widget.h"

namespace loomset::gui {

FilterList::FilterList(QWidget* parent) : TreeWidget(parent) {
    setObjectName(QStringLiteral("filterList"));
    setColumnCount(6, 2);
    setIndentation(0);
    setRootIsDecorated(false);
    // The order follows filterFields(): column 0 is the name, column 5 the uniform flag. Moving a
    // heading means moving its field and its tooltip too.
    setHeaders(
        {"Name", "Action", "Samples", "Nucleotides", "Missing", "Uniform"},
        {"Gene name", "Pending action", "Total number of sequences", "Total number of nucleotide characters",
         "Proportion of missing data", "Are all sequences of the same length?"});
    // Activation edits, unless the double-click already started an editor.
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { editItem(item, 0); });
}

// A trigger on the Missing cell, column 4, is redirected to column 0 of the same row.
// FilterItem::setData() throws for an edit in another column, so this redirect keeps editors away
// from those cells. An invalid index has no row to redirect to and is passed on unchanged.
bool FilterList::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    return TreeWidget::edit(index.isValid() ? index.siblingAtColumn(0) : index, trigger, event);
}

FilterPage FilterPage::build(const widgets::ColorMap& iconColors) {
    FilterPage p;
    auto* layout = instructionPage(
        QStringLiteral("Select multiple markers by click-and-drag, or by clicking while holding Ctrl/Shift. "
                       "Click column headers to sort by column."));
    p.page = layout->parentWidget();

    // Created before the search field, which takes the list it works on.
    p.list = new FilterList;
    p.renameButton = pushButton(QStringLiteral("Rename"), QStringLiteral("rename"));
    p.deleteButton = pushButton(QStringLiteral("Delete"), QStringLiteral("delete"));
    p.clearButton = pushButton(QStringLiteral("Clear"), QStringLiteral("clear"));
    p.search = new ViewSearchWidget(p.list, iconColors);
    p.markers = infoLabel(QStringLiteral("Markers"), QStringLiteral("Total number of markers."),
                          QStringLiteral("markers"));
    p.renamed = infoLabel(QStringLiteral("Renamed"), QStringLiteral("Markers pending renaming."),
                          QStringLiteral("renamed"));
    p.deleted = infoLabel(QStringLiteral("Deleted"), QStringLiteral("Markers pending deletion."),
                          QStringLiteral("deleted"));
    auto* frame = listPanel({p.renameButton, p.deleteButton, p.clearButton}, p.search, p.list,
                            {p.markers, p.renamed, p.deleted});
    frame->setObjectName(QStringLiteral("filterFrame"));
    // The stretch factor gives the frame the page's spare height.
    layout->addWidget(frame, 1);
    return p;
}

}  // namespace loomset::gui
