/*
 * Keeps a row's values by name and mirrors the declared ones as text into the columns. set()
 * writes through store() and then calls updateField(), which reads back through lookup(), so a
 * subclass overriding both decides where values live. Sorting compares these values, not the shown
 * text.
 */
#include "gui/items/widget_item.h"

#include <QTreeWidget>

#include "gui/items/field_format.h"

namespace loomset::gui {

ItemFields::ItemFields(std::initializer_list<QString> names) : names_(names) {
    for (int i = 0; i < names_.size(); ++i)
        columns_.insert(names_[i], i);
}

// Only a reference to `fields` is kept, so it must outlive the row.
WidgetItem::WidgetItem(QTreeWidget* parent, const ItemFields& fields)
    : QTreeWidgetItem(parent, QTreeWidgetItem::UserType), fields_(fields) {
    copyHeaderAlignment();
    // During construction lookup() resolves to this class's version, so a subclass with values
    // elsewhere must call updateFields() again once it is built.
    updateFields();
}

WidgetItem::WidgetItem(QTreeWidgetItem* parent, const ItemFields& fields)
    : QTreeWidgetItem(parent, QTreeWidgetItem::UserType), fields_(fields) {
    copyHeaderAlignment();
    updateFields();
}

void WidgetItem::copyHeaderAlignment() {
    auto* tree = treeWidget();
    if (!tree) return;
    auto* header = tree->headerItem();
    for (int column = 0; column < tree->columnCount(); ++column) {
        // Copied once per row, so the header must be aligned before rows are made.
        setTextAlignment(column, Qt::Alignment(header->textAlignment(column)));
    }
}

QVariant WidgetItem::get(const QString& name) const {
    return lookup(name);
}

void WidgetItem::set(const QString& name, const QVariant& value) {
    store(name, value);
    if (fields_.column(name) >= 0) updateField(name);
}

void WidgetItem::updateField(const QString& field) {
    int column = fields_.column(field);
    if (column < 0) return;
    QVariant value = lookup(field);
    if (!value.isValid()) return;
    QString text = formatField(value);
    QTreeWidgetItem::setData(column, Qt::DisplayRole, text);
    if (column == 0) QTreeWidgetItem::setData(column, Qt::ToolTipRole, text);
}

void WidgetItem::updateFields() {
    for (const auto& field : fields_.names())
        updateField(field);
}

bool WidgetItem::operator<(const QTreeWidgetItem& other) const {
    auto* tree = treeWidget();
    const auto* item = dynamic_cast<const WidgetItem*>(&other);
    if (!tree || !item) return QTreeWidgetItem::operator<(other);
    QString field = fields_.field(tree->sortColumn());
    if (field.isEmpty()) return QTreeWidgetItem::operator<(other);
    return compareFields(get(field), item->get(field)) < 0;
}

void WidgetItem::setData(int column, int role, const QVariant& value) {
    QString field = fields_.field(column);
    if (role != Qt::EditRole || field.isEmpty()) {
        QTreeWidgetItem::setData(column, role, value);
        return;
    }
    // The raw value goes in first; set() then overwrites it with the formatted text, because
    // QTreeWidgetItem keeps one value for both the edit and display roles.
    QTreeWidgetItem::setData(column, role, value);
    set(field, value);
    if (auto* tree = treeWidget()) tree->scrollToItem(this);
}

}  // namespace loomset::gui
