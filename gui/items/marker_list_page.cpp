/*
 * Builds the widgets of a marker list page and keeps its summary line in step with the rows. The
 * list holds the running tag totals, and the count labels only copy them. They are refreshed by
 * the list's signalTagUpdate and again after bulk work. Bulk work runs through a callback between
 * switching sorting off and on, so callers add or change rows inside rebuild() or changeRows().
 */
#include "gui/items/marker_list_page.h"

#include <QVBoxLayout>

#include "common/widgets/push_button.h"
#include "gui/items/info_label.h"
#include "gui/items/list_panel.h"
#include "gui/items/view_search_widget.h"

namespace loomset::gui {

namespace {

void showCounts(const TreeWidget* list, const std::vector<InfoLabel*>& counts,
                const std::vector<QString>& tags) {
    // Label i shows tag i, so both vectors must be filled in the same order; a tag the list has
    // never counted reads as 0.
    for (std::size_t i = 0; i < counts.size(); ++i)
        counts[i]->setValue(list->tag_get(tags[i]));
}

}  // namespace

void setUpMarkerList(TreeWidget* list, const QString& objectName, const QStringList& headers,
                     const QStringList& toolTips, int leftAlign) {
    list->setObjectName(objectName);
    // With leftAlign 2 and five headers, columns 0 and 1 align left and 2 to 4 right.
    list->setColumnCount(int(headers.size()), leftAlign);
    list->setIndentation(0);
    list->setRootIsDecorated(false);
    list->setHeaders(headers, toolTips);
}

MarkerListPage MarkerListPage::build(const Options& options, TreeWidget* list,
                                     const widgets::ColorMap& iconColors) {
    MarkerListPage p;
    auto* layout = instructionPage(options.instructions);
    p.page = layout->parentWidget();
    if (options.aboveFrame) layout->addWidget(options.aboveFrame);

    p.list = list;
    QList<QWidget*> controls;
    for (std::size_t i = 0; i < options.buttons.size(); ++i) {
        const auto& button = options.buttons[i];
        p.buttons[i] = pushButton(button.text, button.objectName);
        // A button without a handler stays unconnected, since calling an empty std::function would
        // throw.
        if (button.clicked)
            QObject::connect(p.buttons[i], &QPushButton::clicked, options.owner ? options.owner : p.page,
                             button.clicked);
        controls.append(p.buttons[i]);
    }
    p.search = new ViewSearchWidget(list, iconColors);
    p.markers = infoLabel(QStringLiteral("Markers"), QStringLiteral("Total number of markers."),
                          QStringLiteral("markers"));
    QList<InfoLabel*> summary{p.markers};
    for (const auto& count : options.counts) {
        auto* label = infoLabel(count.text, count.toolTip, count.objectName);
        label->setValue(0);
        p.counts.push_back(label);
        p.tags_.push_back(count.tag);
        summary.append(label);
    }
    // The vectors are captured by value because the page struct is returned and may be copied,
    // while the connection lives on with the page widget. Labels added to counts later would not
    // be refreshed by this signal.
    QObject::connect(list, &TreeWidget::signalTagUpdate, p.page,
                     [list, counts = p.counts, tags = p.tags_] { showCounts(list, counts, tags); });
    auto* frame = listPanel(controls, p.search, list, summary);
    frame->setObjectName(options.frameName);
    layout->addWidget(frame, 1);
    return p;
}

widgets::PushButton* MarkerListPage::button(const QString& objectName) const {
    for (auto* b : buttons)
        if (b->objectName() == objectName) return b;
    return nullptr;
}

InfoLabel* MarkerListPage::count(const QString& objectName) const {
    for (auto* label : counts)
        if (label->objectName() == objectName) return label;
    return nullptr;
}

void MarkerListPage::rebuild(const std::function<void()>& addRows) const {
    // Clearing also zeroes the tag totals, so addRows must raise them again for the rows it
    // creates.
    list->clear();
    // One sort at the end instead of one per row.
    list->setSortingEnabled(false);
    addRows();
    list->setSortingEnabled(true);
    list->resizeColumnsToContents();
    // Only top-level rows count as markers; as an integer, 1234 shows as "1,234".
    markers->setValue(QVariant::fromValue(qlonglong(list->topLevelItemCount())));
    updateCounts();
}

void MarkerListPage::clear() const {
    // The tag totals go back to zero here, so the counts show 0 while "Markers" shows "-".
    list->clear();
    markers->setValue();
    updateCounts();
}

void MarkerListPage::updateCounts() const {
    showCounts(list, counts, tags_);
}

void MarkerListPage::changeRows(const std::function<void()>& change) const {
    // One sort at the end, not one per changed row.
    list->setSortingEnabled(false);
    change();
    list->setSortingEnabled(true);
    updateCounts();
}

}  // namespace loomset::gui
