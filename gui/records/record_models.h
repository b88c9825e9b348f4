#pragma once
// The item models through which each kind of record data shows itself: tables for the summary
// list, the summary tables and the pairs; one-column trees for the groups and the outliers.
// Each model keeps its own copy of what it shows, so a view never outlives its data.

#include <QAbstractItemModel>
#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

#include "gui/model/records.h"

namespace loomset::gui {

// How a cell shows a value: real numbers with two decimals, anything else as its text.
QString cellText(const StatValue& value);

// A labelled list: one row per entry, one column; the row header is the entry's label, the
// column header the list's name.
class SeriesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SeriesModel(const model::RecordTotal& total, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    model::RecordTotal::Payload entries_;
    QString name_;
};

// A table: row headers are the row keys, column headers the column names.
class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TableModel(StatsTable table, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    StatsTable table_;
};

// Pairs of samples: columns "Sample 1" and "Sample 2", rows numbered from 1.
class PairsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PairsModel(model::RecordForeign::Payload pairs, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    model::RecordForeign::Payload pairs_;
};

// A one-column tree of two levels: titled branches, each with its leaves in order.
class BranchModel : public QAbstractItemModel {
    Q_OBJECT
public:
    struct Branch {
        QString title;
        QStringList leaves;
    };
    explicit BranchModel(std::vector<Branch> branches, QObject* parent = nullptr);
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<Branch> branches_;
};

// "Group 1", "Group 2", ... in list order, each with its sample names.
class GroupsModel : public BranchModel {
    Q_OBJECT
public:
    explicit GroupsModel(const model::RecordDisjoint::Payload& groups, QObject* parent = nullptr);
};

// The markers in map order with their rejected samples, or the message of a failed test as the
// only child; markers with nothing to report are left out.
class OutliersModel : public BranchModel {
    Q_OBJECT
public:
    explicit OutliersModel(const model::RecordOutliers::Payload& outliers, QObject* parent = nullptr);
};

}  // namespace loomset::gui
