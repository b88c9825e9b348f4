#pragma once
// The two views that show record data, and the view of each kind of data over its model.

#include <QTableView>
#include <QTreeView>

#include "gui/model/records.h"

namespace loomset::gui {

// Sized to its contents with both scroll bars always shown; once a model is set its columns fit
// their contents with 10 pixels to spare and its rows keep their height.
class TableView : public QTableView {
    Q_OBJECT
public:
    explicit TableView(QWidget* parent = nullptr);
    void setModel(QAbstractItemModel* model) override;
};

// Sized to its contents with both scroll bars always shown; once a model is set the header is
// hidden and every item expanded.
class TreeView : public QTreeView {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);
    void setModel(QAbstractItemModel* model) override;
};

// A new view showing `data`, over a model of its own that the view owns. InternalError for a
// kind of data that has no view (a new kind that was not given one).
QWidget* viewOf(const model::RecordData& data, QWidget* parent = nullptr);

}  // namespace loomset::gui
