/*
 * Chooses how a record's data is shown by testing its dynamic type against one kind after another,
 * then builds a table or tree view over a fresh model. The model is made a child of its view, so
 * deleting the view deletes both. Layout that depends on content is done inside the setModel
 * overrides, so it reflects the rows present at that moment and is not repeated for rows added
 * later.
 */
#include "gui/records/data_views.h"

#include <QHeaderView>
#include <string>

#include "gui/records/record_models.h"
#include "library/util/error.h"

namespace loomset::gui {

namespace {

void fitToContents(QAbstractScrollArea* view) {
    view->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// The new view goes in as the model's last constructor argument, its parent, so a model used here
// must take a QObject parent last.
template <class View, class Model, class... Args>
View* viewOver(QWidget* parent, Args&&... args) {
    auto* view = new View(parent);
    view->setModel(new Model(std::forward<Args>(args)..., view));
    return view;
}

}  // namespace

TableView::TableView(QWidget* parent) : QTableView(parent) {
    fitToContents(this);
    setStyleSheet(QStringLiteral("QHeaderView::section {padding: 2px 5px 2px 5px;}"));
}

void TableView::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    resizeColumnsToContents();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Widens what the fit above gave: a column fitted to 60 pixels ends at 70.
    for (int column = 0; column < horizontalHeader()->count(); ++column)
        setColumnWidth(column, columnWidth(column) + 10);
}

TreeView::TreeView(QWidget* parent) : QTreeView(parent) {
    fitToContents(this);
}

void TreeView::setModel(QAbstractItemModel* model) {
    QTreeView::setModel(model);
    header()->hide();
    expandAll();
}

QWidget* viewOf(const model::RecordData& data, QWidget* parent) {
    // Not built through viewOver, which sets the model at once and leaves no moment to hide the
    // header before the columns are measured.
    if (const auto* total = dynamic_cast<const model::RecordTotal*>(&data)) {
        auto* view = new TableView(parent);
        // Hidden first, so the column fits the values alone.
        view->horizontalHeader()->hide();
        view->setModel(new SeriesModel(*total, view));
        return view;
    }
    if (const auto* table = dynamic_cast<const model::RecordTable*>(&data))
        return viewOver<TableView, TableModel>(parent, table->data);
    if (const auto* foreign = dynamic_cast<const model::RecordForeign*>(&data))
        return viewOver<TableView, PairsModel>(parent, foreign->data);
    if (const auto* disjoint = dynamic_cast<const model::RecordDisjoint*>(&data))
        return viewOver<TreeView, GroupsModel>(parent, disjoint->data);
    if (const auto* outliers = dynamic_cast<const model::RecordOutliers*>(&data))
        return viewOver<TreeView, OutliersModel>(parent, outliers->data);
    throw InternalError("No view for the record data \"" + std::string(data.file_name()) + "\"");
}

}  // namespace loomset::gui
