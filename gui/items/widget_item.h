#pragma once
// A list row whose columns show named fields: field i is column i. Assigning a field refreshes
// its column; sorting compares the fields of the tree's sort column.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>
#include <QVariant>
#include <optional>

namespace loomset::gui {

// The fields a row class declares, in column order. Declared once per class.
class ItemFields {
public:
    ItemFields(std::initializer_list<QString> names);
    const QStringList& names() const { return names_; }
    // Column of `field`, or -1.
    int column(const QString& field) const { return columns_.value(field, -1); }
    // Field shown in `column`, or an empty text.
    QString field(int column) const { return names_.value(column); }
    int size() const { return static_cast<int>(names_.size()); }

private:
    QStringList names_;
    QHash<QString, int> columns_;
};

class WidgetItem : public QTreeWidgetItem {
public:
    WidgetItem(QTreeWidget* parent, const ItemFields& fields);
    WidgetItem(QTreeWidgetItem* parent, const ItemFields& fields);

    const ItemFields& fields() const { return fields_; }

    // The attribute `name` (a field or any display value kept on the row); invalid if unset.
    QVariant get(const QString& name) const;
    // Stores the attribute; a declared field with a value refreshes its column.
    void set(const QString& name, const QVariant& value);
    // Shows the field's value in its column (column 0 also as its tooltip); nothing when the
    // field has no value.
    void updateField(const QString& field);
    void updateFields();

    bool operator<(const QTreeWidgetItem& other) const override;
    // An edit of a field column assigns the field and scrolls the tree to the row.
    void setData(int column, int role, const QVariant& value) override;

protected:
    // Where attributes live; ModelItem also reads and writes its data object.
    virtual QVariant lookup(const QString& name) const { return own_.value(name); }
    virtual void store(const QString& name, const QVariant& value) { own_.insert(name, value); }

private:
    void copyHeaderAlignment();

    const ItemFields& fields_;
    QHash<QString, QVariant> own_;
};

}  // namespace loomset::gui
