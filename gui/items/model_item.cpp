/*
 * Puts a shared data object behind a row: reading asks the object first and falls back to the
 * row's own lookup, while writing goes to both. Tags stay outside the object, in the row, and the
 * TreeWidget keeps their count.
 */
#include "gui/items/model_item.h"

#include "gui/items/tree_widget.h"

namespace loomset::gui {

ModelItem::ModelItem(QTreeWidget* parent, const ItemFields& fields, std::shared_ptr<ModelBinding> model)
    : WidgetItem(parent, fields), model_(std::move(model)) {
    // The base filled the columns before the model was bound.
    updateFields();
}

ModelItem::ModelItem(QTreeWidgetItem* parent, const ItemFields& fields, std::shared_ptr<ModelBinding> model)
    : WidgetItem(parent, fields), model_(std::move(model)) {
    updateFields();
}

QVariant ModelItem::lookup(const QString& name) const {
    if (model_) {
        if (auto value = model_->get(name)) return *value;
    }
    return WidgetItem::lookup(name);
}

void ModelItem::store(const QString& name, const QVariant& value) {
    WidgetItem::store(name, value);
    if (model_) model_->set(name, value);
}

void ModelItem::tag_new(const QString& tag) {
    tags_.insert(tag, false);
}

void ModelItem::tag_set(const QString& tag, bool value) {
    // An unknown tag counts as false, so setting it to false does nothing.
    if (tags_.value(tag, false) == value) return;
    tags_.insert(tag, value);
    if (auto* tree = dynamic_cast<TreeWidget*>(treeWidget())) {
        // The count changes before the signal, so receivers read the new one.
        tree->tag_update(tag, value);
        emit tree->signalTagUpdate();
    }
}

}  // namespace loomset::gui
