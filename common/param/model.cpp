/*
 * Presents a tree of parameter groups and fields as a Qt item model, one row per parameter. The
 * constructor copies the tree's structure into nodes once, and each index carries a pointer to its
 * node; index, parent and rowCount work on the nodes, while text reads the current values from the
 * fields. Edits pass through setData, which converts, assigns and announces them. A parameter
 * added to a group later gets no row.
 */
#include "common/param/model.h"

#include "common/param/convert.h"
#include "library/util/error.h"

namespace loomset::param {

// Indexes and nodes_ hold raw pointers to nodes, so a node must keep its address; the unique_ptr
// ensures that while the vector of children grows.
struct Model::Node {
    Param param;
    // Null for the root only.
    Node* parent = nullptr;
    int row = 0;
    std::vector<std::unique_ptr<Node>> children;
};

namespace {

// The object's address serves as its identity, for groups and fields alike.
const void* objectOf(const Param& param) {
    return std::visit([](const auto& p) -> const void* { return p.get(); }, param);
}

std::shared_ptr<Group> groupOf(const Param& param) {
    auto* group = std::get_if<std::shared_ptr<Group>>(&param);
    return group ? *group : nullptr;
}

QString qtext(const std::string& text) {
    return QString::fromStdString(text);
}

QString listText(const FieldList& list) {
    QStringList entries;
    // A map prints as {value: quoted text, ...}, any other list as [value, ...]; an empty list
    // leaves just the brackets.
    for (const auto& value : list.values()) {
        entries << (list.is_map() ? qtext(value.repr() + ": " + quote(list.text_of(value)))
                                  : qtext(value.repr()));
    }
    const QString joined = entries.join(QStringLiteral(", "));
    return list.is_map() ? "{" + joined + "}" : "[" + joined + "]";
}

QString rangeText(const Field& field) {
    // A missing bound prints the way an empty Value does.
    auto bound = [](const std::optional<Value>& v) { return qtext(v ? v->repr() : Value().repr()); };
    return "(" + bound(field.min()) + ", " + bound(field.max()) + ")";
}

}  // namespace

Model::Model(std::shared_ptr<Group> group, QObject* parent)
    : QAbstractItemModel(parent),
      group_(std::move(group)),
      root_(std::make_unique<Node>(Node{group_, nullptr, 0, {}})),
      headers_{"key", "label", "value", "doc", "list", "range", "type", "default"} {
    if (!group_) throw InternalError("Model: no parameter group");
    build(root_.get());
}

// Defined here because Node is complete only in this file, and unique_ptr needs the full type to
// delete it.
Model::~Model() = default;

void Model::build(Node* node) {
    // If the same object occurs twice in the tree, the place visited last wins, and paramIndex
    // leads there.
    nodes_[objectOf(node->param)] = node;
    auto group = groupOf(node->param);
    if (!group) return;
    int row = 0;
    for (const auto& child : *group) {
        node->children.push_back(std::make_unique<Node>(Node{child, node, row++, {}}));
        build(node->children.back().get());
    }
}

Model::Node* Model::node(const QModelIndex& index) const {
    // An invalid index means the root, as usual in Qt models.
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : root_.get();
}

Param Model::param(const QModelIndex& index) const {
    return node(index)->param;
}

std::shared_ptr<Field> Model::field(const QModelIndex& index) const {
    auto* field = std::get_if<std::shared_ptr<Field>>(&node(index)->param);
    return field ? *field : nullptr;
}

QModelIndex Model::paramIndex(const void* object) const {
    auto it = nodes_.find(object);
    // An unknown object and the root both give an invalid index; the root has no row of its own.
    if (it == nodes_.end() || !it->second->parent) return {};
    return createIndex(it->second->row, 0, it->second);
}

QModelIndex Model::paramIndex(const Param& param) const {
    return paramIndex(objectOf(param));
}

QModelIndex Model::index(int row, int column, const QModelIndex& parent) const {
    // Only column 0 has children; rowCount keeps to the same rule.
    if (parent.isValid() && parent.column() != 0) return {};
    auto* p = node(parent);
    if (row < 0 || row >= static_cast<int>(p->children.size()) || column < 0 || column >= ColumnCount)
        return {};
    return createIndex(row, column, p->children[static_cast<std::size_t>(row)].get());
}

QModelIndex Model::parent(const QModelIndex& index) const {
    if (!index.isValid()) return {};
    auto* p = node(index)->parent;
    // The parent of a top-level row is the root, which must be given as an invalid index.
    if (!p || !p->parent) return {};
    return createIndex(p->row, 0, p);
}

int Model::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0) return 0;
    return static_cast<int>(node(parent)->children.size());
}

int Model::columnCount(const QModelIndex&) const {
    return ColumnCount;
}

QString Model::text(const Param& param, int column) const {
    if (auto group = groupOf(param)) {
        switch (column) {
            case Key:
                return qtext(group->key());
            case Label:
                return qtext(group->label());
            case Doc:
                return qtext(group->doc());
            // The null string marks a column that groups do not fill; data turns it into an
            // invalid QVariant.
            default:
                return {};
        }
    }
    const auto& field = *std::get<std::shared_ptr<Field>>(param);
    switch (column) {
        case Key:
            return qtext(field.key());
        case Label:
            return qtext(field.label());
        case ValueColumn:
            return qtext(field.value().str());
        case Doc:
            return qtext(field.doc());
        case List:
            return listText(field.list());
        case Range:
            return rangeText(field);
        case Type:
            return qtext(field.type() ? field.type()->name() : Value().str());
        case Default:
            return qtext(field.default_value().str());
        default:
            return {};
    }
}

QVariant Model::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const Param& p = node(index)->param;
    switch (role) {
        case Qt::DisplayRole: {
            QString shown = text(p, index.column());
            // Tests for null, not empty, so an empty label is still returned as text.
            return shown.isNull() ? QVariant() : QVariant(shown);
        }
        case Qt::ToolTipRole:
        case Qt::WhatsThisRole:
            return text(p, Doc);
        case DataRole:
            return QVariant::fromValue(p);
        default:
            return {};
    }
}

Qt::ItemFlags Model::flags(const QModelIndex& index) const {
    auto flags = QAbstractItemModel::flags(index);
    if (index.isValid() && index.column() == ValueColumn && field(index)) flags |= Qt::ItemIsEditable;
    return flags;
}

// The column of the index does not matter, only that its row is a field, so an editor may send a
// column 0 index.
bool Model::setData(const QModelIndex& index, const QVariant& value, int role) {
    auto target = index.isValid() ? field(index) : nullptr;
    if (role != Qt::EditRole || !target) return false;
    try {
        // Conversion comes first: if it throws, the field has not been touched. The error text is
        // kept for Binding to show.
        target->set_value(convertValue(value, *target));
    } catch (const Error& error) {
        setDataError_ = QString::fromUtf8(error.what());
        return false;
    }
    // Announces the whole row from column 0, even if the new value equals the old one.
    emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(ColumnCount - 1),
                     {Qt::DisplayRole, DataRole});
    return true;
}

QVariant Model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return headers_[section];
}

bool Model::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0 ||
        section >= ColumnCount)
        return false;
    headers_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

void Model::resetParams(const QModelIndex& index) {
    auto* n = node(index);
    if (auto* field = std::get_if<std::shared_ptr<Field>>(&n->param)) {
        (*field)->reset();
        emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(ColumnCount - 1),
                         {Qt::DisplayRole, DataRole});
        return;
    }
    // Children hang on column 0, so another column would show no rows. An invalid index stays
    // invalid and still means the root.
    const QModelIndex parent = index.siblingAtColumn(0);
    for (int row = 0; row < rowCount(parent); ++row) {
        auto* child = n->children[static_cast<std::size_t>(row)].get();
        if (auto group = groupOf(child->param)) {
            // A nested group resets and announces its own rows; the fields at this level are
            // announced together after the loop. With three fields and a subgroup of two, the
            // subgroup's rows 0 to 1 come first, then rows 0 to 3 here.
            resetParams(this->index(row, 0, parent));
        } else {
            std::get<std::shared_ptr<Field>>(child->param)->reset();
        }
    }
    // An empty group has no last row to name, so it sends nothing.
    if (rowCount(parent) > 0)
        emit dataChanged(this->index(0, 0, parent),
                         this->index(rowCount(parent) - 1, ColumnCount - 1, parent),
                         {Qt::DisplayRole, DataRole});
}

}  // namespace loomset::param
