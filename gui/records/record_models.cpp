/*
 * Turns each kind of record data into rows and columns that Qt's views can ask for. The three
 * table models answer straight from a copied payload, while groups and outliers are first
 * converted into titled branches that a shared two-level tree model serves. Cell text is given for
 * the display role alone, and values of mixed type pass through cellText. In the tree, the id
 * stored in an index is the only link from a leaf to its branch, so index, parent, rowCount and
 * data must agree on its encoding.
 */
#include "gui/records/record_models.h"

#include <variant>

namespace loomset::gui {

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// The common gate of the data() methods: other roles get an empty value, which leaves the view to
// its defaults.
bool shown(const QModelIndex& index, int role) {
    return index.isValid() && role == Qt::DisplayRole;
}

int count(std::size_t size) {
    return static_cast<int>(size);
}

}  // namespace

// The type held decides, not the value: 2 held as a double shows as "2.00", held as an integer as
// "2". Anything that is neither must be a string, or std::get throws.
QString cellText(const StatValue& value) {
    if (const auto* real = std::get_if<double>(&value)) return QString::number(*real, 'f', 2);
    if (const auto* whole = std::get_if<std::int64_t>(&value)) return QString::number(*whole);
    return text(std::get<std::string>(value));
}

// Series

SeriesModel::SeriesModel(const model::RecordTotal& total, QObject* parent)
    : QAbstractTableModel(parent), entries_(total.data), name_(text(total.name)) {}

// A valid parent means a cell, and cells of a flat table have no children; the other table models
// answer the same way.
int SeriesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count(entries_.size());
}

int SeriesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

QVariant SeriesModel::data(const QModelIndex& index, int role) const {
    if (!shown(index, role)) return {};
    return cellText(entries_[static_cast<std::size_t>(index.row())].second);
}

// The one column is headed by the list's name; down the side, each entry's label is shown.
QVariant SeriesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0) return {};
    if (orientation == Qt::Horizontal) return section == 0 ? QVariant(name_) : QVariant();
    if (section >= rowCount()) return {};
    return text(entries_[static_cast<std::size_t>(section)].first);
}

// Table

TableModel::TableModel(StatsTable table, QObject* parent)
    : QAbstractTableModel(parent), table_(std::move(table)) {}

// Counted from the keys, not from the rows, so the table must hold a row for each key: data()
// looks the row up without a check.
int TableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count(table_.keys.size());
}

int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count(table_.columns.size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!shown(index, role)) return {};
    const auto& row = table_.rows[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<std::size_t>(index.column());
    // A short row (a table built by hand) shows blanks rather than reading past its end.
    return column < row.size() ? QVariant(cellText(row[column])) : QVariant();
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0) return {};
    // Both directions differ only in the list of names, so one range check serves for columns and
    // keys.
    const auto& names = orientation == Qt::Horizontal ? table_.columns : table_.keys;
    if (section >= count(names.size())) return {};
    return text(names[static_cast<std::size_t>(section)]);
}

// Pairs

PairsModel::PairsModel(model::RecordForeign::Payload pairs, QObject* parent)
    : QAbstractTableModel(parent), pairs_(std::move(pairs)) {}

int PairsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count(pairs_.size());
}

int PairsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant PairsModel::data(const QModelIndex& index, int role) const {
    if (!shown(index, role)) return {};
    const auto& pair = pairs_[static_cast<std::size_t>(index.row())];
    // Column 0 is the first of the pair; the only other column is the second.
    return text(index.column() == 0 ? pair.first : pair.second);
}

QVariant PairsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0) return {};
    if (orientation == Qt::Horizontal) {
        if (section >= 2) return {};
        // Sections count from 0 and labels from 1, so section 0 reads "Sample 1".
        return QStringLiteral("Sample %1").arg(section + 1);
    }
    if (section >= rowCount()) return {};
    return QString::number(section + 1);
}

// Branches. A top-level index carries the id 0; a leaf carries its branch's row plus one.

BranchModel::BranchModel(std::vector<Branch> branches, QObject* parent)
    : QAbstractItemModel(parent), branches_(std::move(branches)) {}

// hasIndex turns away rows and columns outside the counts below. A leaf of branch 0 gets id 1, one
// of branch 2 gets id 3; the added one keeps leaves of the first branch apart from top-level
// items, whose id is 0.
QModelIndex BranchModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent)) return {};
    if (!parent.isValid()) return createIndex(row, column, quintptr{0});
    return createIndex(row, column, static_cast<quintptr>(parent.row()) + 1);
}

// Undoes the encoding: id 3 leads to the branch in row 2. The result must equal what index() makes
// for that branch, with column 0 and id 0, or views would take them for different items.
QModelIndex BranchModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == 0) return {};
    return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr{0});
}

int BranchModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return count(branches_.size());
    // A nonzero id marks a leaf, which has no children; this ends the tree at its second level.
    if (parent.column() != 0 || parent.internalId() != 0) return 0;
    return static_cast<int>(branches_[static_cast<std::size_t>(parent.row())].leaves.size());
}

int BranchModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant BranchModel::data(const QModelIndex& index, int role) const {
    if (!shown(index, role)) return {};
    // For a top-level item the row picks the branch. For a leaf the id does and the row picks the
    // text: id 3, row 1 is the second leaf of the third branch.
    if (index.internalId() == 0) return branches_[static_cast<std::size_t>(index.row())].title;
    return branches_[static_cast<std::size_t>(index.internalId() - 1)].leaves.at(index.row());
}

namespace {

QStringList texts(const std::vector<std::string>& values) {
    QStringList list;
    list.reserve(count(values.size()));
    for (const auto& value : values)
        list << text(value);
    return list;
}

// A group without samples still gets its branch, so the numbers follow the positions in the
// payload.
std::vector<BranchModel::Branch> groupBranches(const model::RecordDisjoint::Payload& groups) {
    std::vector<BranchModel::Branch> branches;
    branches.reserve(groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i)
        branches.push_back({QStringLiteral("Group %1").arg(i + 1), texts(groups[i])});
    return branches;
}

// An entry is either a message, which becomes a single leaf, or a list of samples with one leaf
// each. Skipped markers leave no gap: if the second of three has nothing to report, the third sits
// in row 1, so a row is not a position in the map.
std::vector<BranchModel::Branch> outlierBranches(const model::RecordOutliers::Payload& outliers) {
    std::vector<BranchModel::Branch> branches;
    for (const auto& [marker, entry] : outliers) {
        if (model::RecordOutliers::is_empty(entry)) continue;
        if (const auto* message = std::get_if<std::string>(&entry))
            branches.push_back({text(marker), {text(*message)}});
        else
            branches.push_back({text(marker), texts(std::get<std::vector<std::string>>(entry))});
    }
    return branches;
}

}  // namespace

// The branches are complete before the base class is constructed, and they hold their own strings,
// so the payload is not needed afterwards.
GroupsModel::GroupsModel(const model::RecordDisjoint::Payload& groups, QObject* parent)
    : BranchModel(groupBranches(groups), parent) {}

OutliersModel::OutliersModel(const model::RecordOutliers::Payload& outliers, QObject* parent)
    : BranchModel(outlierBranches(outliers), parent) {}

}  // namespace loomset::gui
