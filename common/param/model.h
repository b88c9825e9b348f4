#pragma once
// A Qt item model over a tree of declared parameters: one row per child of a group, eight
// columns (key, label, value, doc, list, range, type, default). Edits go through the field,
// so a refused value leaves the tree as it was and its message in setDataError().

#include <QAbstractItemModel>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <unordered_map>

#include "library/model/group.h"

Q_DECLARE_METATYPE(loomset::Value)
Q_DECLARE_METATYPE(loomset::Param)

namespace loomset::param {

class Model : public QAbstractItemModel {
    Q_OBJECT
public:
    // The parameter object itself (a Param) under this role.
    static constexpr int DataRole = Qt::UserRole;
    enum Column { Key, Label, ValueColumn, Doc, List, Range, Type, Default, ColumnCount };

    // The tree's shape is read once; values are always read live from the fields.
    explicit Model(std::shared_ptr<Group> group, QObject* parent = nullptr);
    ~Model() override;

    const std::shared_ptr<Group>& group() const { return group_; }
    // The object at an index; the root group for an invalid index.
    Param param(const QModelIndex& index) const;
    // The field at an index, or null for a group.
    std::shared_ptr<Field> field(const QModelIndex& index) const;
    // The column-0 index of a parameter inside its parent group; invalid for the root and for
    // objects outside the tree.
    QModelIndex paramIndex(const Param& param) const;
    QModelIndex paramIndex(const void* object) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Converts the value with the field's type and assigns it (validated by the field).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

    // The message of the last refused edit.
    const QString& setDataError() const { return setDataError_; }
    // Every field below `index` takes its default; one dataChanged per group's rows.
    void resetParams(const QModelIndex& index = {});

private:
    struct Node;
    Node* node(const QModelIndex& index) const;
    void build(Node* node);
    QString text(const Param& param, int column) const;
    std::shared_ptr<Group> group_;
    std::unique_ptr<Node> root_;
    std::unordered_map<const void*, Node*> nodes_;
    QStringList headers_;
    QString setDataError_;
};

}  // namespace loomset::param
