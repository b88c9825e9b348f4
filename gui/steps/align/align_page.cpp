/*
 * Creates the widgets of the marker selection page and hands them back as a struct of plain
 * pointers. No signals are connected here, so the caller has to give the buttons their behaviour.
 */
#include "gui/steps/align/align_page.h"

#include <QVBoxLayout>

#include "common/widgets/push_button.h"
#include "gui/items/info_label.h"
#include "gui/items/list_panel.h"
#include "gui/items/tree_widget.h"
#include "gui/items/view_search_widget.h"

namespace loomset::gui {

AlignPage AlignPage::build(const widgets::ColorMap& iconColors) {
    AlignPage p;
    auto* layout = instructionPage(
        QStringLiteral("Select markers for alignment by double-clicking, or by highlighting them and then "
                       "clicking \"Align\"."));
    // instructionPage returns the layout rather than the page; the page is the widget that layout
    // is installed on.
    p.page = layout->parentWidget();

    p.list = new TreeWidget;
    p.list->setObjectName(QStringLiteral("alignList"));
    p.list->setColumnCount(6, 2);
    p.list->setIndentation(0);
    p.list->setRootIsDecorated(false);
    // The order of the headers has to follow alignFields(), which maps the row's fields to columns
    // 0 to 5.
    p.list->setHeaders({"Name", "Action", "Samples", "Nucleotides", "Missing", "Uniform"},
                       {"Marker name", "Pending action", "Total number of sequences",
                        "Total number of nucleotide characters", "Proportion of missing data",
                        "Are all sequences of the same length?"});
    p.alignAllButton = pushButton(QStringLiteral("Align All"), QStringLiteral("alignAll"));
    p.alignButton = pushButton(QStringLiteral("Align"), QStringLiteral("align"));
    p.clearButton = pushButton(QStringLiteral("Clear"), QStringLiteral("clear"));
    // The search field is built on the list, so the list has to exist by now.
    p.search = new ViewSearchWidget(p.list, iconColors);
    p.markers = infoLabel(QStringLiteral("Markers"), QStringLiteral("Total number of markers."),
                          QStringLiteral("markers"));
    p.selected = infoLabel(QStringLiteral("Selected"), QStringLiteral("Number of markers pending alignment."),
                           QStringLiteral("selected"));
    p.selected->setValue(0);
    auto* frame = listPanel({p.alignAllButton, p.alignButton, p.clearButton}, p.search, p.list,
                            {p.markers, p.selected});
    frame->setObjectName(QStringLiteral("alignFrame"));
    // The stretch factor gives the frame the spare height of the page.
    layout->addWidget(frame, 1);
    return p;
}

}  // namespace loomset::gui
