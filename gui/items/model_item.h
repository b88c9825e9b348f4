#pragma once
// A list row bound to one data object of the wizard: attributes read through to the object,
// writes reach it too, so marking a marker in any step's list changes the shared record.
// Tags are named flags per row, counted per tree for the steps' summaries.

#include <QHash>
#include <memory>

#include "gui/items/model_binding.h"
#include "gui/items/widget_item.h"

namespace loomset::gui {

class ModelItem : public WidgetItem {
public:
    ModelItem(QTreeWidget* parent, const ItemFields& fields, std::shared_ptr<ModelBinding> model);
    ModelItem(QTreeWidgetItem* parent, const ItemFields& fields, std::shared_ptr<ModelBinding> model);

    ModelBinding* model() const { return model_.get(); }

    // Registers `tag` on the row as false; the tree's count is left alone.
    void tag_new(const QString& tag);
    // Changes the row's tag and the tree's count by one; nothing when the value is unchanged.
    void tag_set(const QString& tag, bool value);
    bool tag_value(const QString& tag) const { return tags_.value(tag, false); }

protected:
    QVariant lookup(const QString& name) const override;
    void store(const QString& name, const QVariant& value) override;

private:
    std::shared_ptr<ModelBinding> model_;
    QHash<QString, bool> tags_;
};

}  // namespace loomset::gui
