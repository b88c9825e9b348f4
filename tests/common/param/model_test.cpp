// Model: the tree as rows and eight columns, edits converted with the field's type and
// validated by the field, and resetting to the defaults.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "../worker/qt_support.h"
#include "common/param/model.h"
#include "sample_params.h"

namespace loomset::param {
namespace {

// The model works on the same tree that `root` points to, so a test can change the tree behind the
// model or read it after an edit. `root` has to stay declared before `model`, because members are
// initialised in declaration order.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override { loomset::testing::ensure_application(); }
    std::shared_ptr<Group> root = loomset::testing::sample_params();
    Model model{root};
    // Gives the index in the key column, column 0. Callers that need another attribute move along
    // the row with siblingAtColumn().
    QModelIndex at(const char* key) { return model.paramIndex(root->child(key)); }
    QString cell(const QModelIndex& index, int column) {
        return model.data(index.siblingAtColumn(column)).toString();
    }
};

TEST_F(ModelTest, RowsFollowTheGroupsAndColumnsNameTheAttributes) {
    EXPECT_EQ(model.rowCount(), 7);
    EXPECT_EQ(model.columnCount(), 8);
    QStringList headers;
    for (int c = 0; c < 8; ++c)
        headers << model.headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"key", "label", "value", "doc", "list", "range", "type", "default"}));

    // Rows follow the order of add(): six fields come first, so the group added last is row 6.
    const QModelIndex extra = at("extra");
    EXPECT_EQ(extra.row(), 6);
    EXPECT_EQ(model.rowCount(extra), 2);
    EXPECT_EQ(model.rowCount(extra.siblingAtColumn(2)), 0);  // rows only under column 0
    const QModelIndex depth = model.index(0, 0, extra);
    EXPECT_EQ(model.parent(depth), extra);
    EXPECT_FALSE(model.parent(extra).isValid());
    EXPECT_EQ(model.rowCount(depth), 0);
    EXPECT_EQ(depth, model.paramIndex(root->group("extra").child("depth")));
    // The root has no row of its own. It maps to the invalid index, which is also why the parent
    // of a top-level row is invalid.
    EXPECT_FALSE(model.paramIndex(root).isValid());

    // DataRole hands out the node itself. Comparing addresses shows that it is the tree's own
    // field and not an equal copy.
    const auto param = model.data(depth, Model::DataRole).value<Param>();
    EXPECT_EQ(std::get<std::shared_ptr<Field>>(param).get(), &root->group("extra").field("depth"));
}

TEST_F(ModelTest, CellsShowTheTextFormOfEachAttribute) {
    const QModelIndex count = at("count");
    EXPECT_EQ(cell(count, Model::Key), "count");
    EXPECT_EQ(cell(count, Model::Label), "Count");
    EXPECT_EQ(cell(count, Model::ValueColumn), "3");
    EXPECT_EQ(cell(count, Model::Doc), "How many rounds");
    // The range text is put together from the field's min 1 and max 10.
    EXPECT_EQ(cell(count, Model::Range), "(1, 10)");
    EXPECT_EQ(cell(count, Model::Type), "int");
    EXPECT_EQ(cell(count, Model::Default), "3");
    // A mapped list shows keys with their texts, while a plain list such as the one of "level"
    // shows just its values.
    EXPECT_EQ(cell(at("mode"), Model::List), "{'a': 'Alpha', 'b': 'Beta', '': 'Neither'}");
    EXPECT_EQ(cell(at("level"), Model::List), "[1, 2, 3]");
    EXPECT_EQ(model.data(count, Qt::ToolTipRole).toString(), "How many rounds");
    EXPECT_EQ(model.data(count, Qt::WhatsThisRole).toString(), "How many rounds");

    // A group has a key, label and doc, nothing else.
    const QModelIndex extra = at("extra");
    EXPECT_EQ(cell(extra, Model::Label), "Extra");
    EXPECT_EQ(cell(extra, Model::Doc), "More options");
    // This asks for the variant directly, since cell() would turn both an invalid variant and an
    // empty text into "".
    EXPECT_FALSE(model.data(extra.siblingAtColumn(Model::ValueColumn)).isValid());
    EXPECT_FALSE(model.data(extra.siblingAtColumn(Model::Type)).isValid());

    // Editing needs both a field and the value column: the key cell of "count" and the value cell
    // of the group each lack the flag.
    EXPECT_TRUE(model.flags(count.siblingAtColumn(Model::ValueColumn)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(count) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(extra.siblingAtColumn(Model::ValueColumn)) & Qt::ItemIsEditable);
}

TEST_F(ModelTest, HeaderTextsCanBeChanged) {
    QSignalSpy spy(&model, &QAbstractItemModel::headerDataChanged);
    EXPECT_TRUE(model.setHeaderData(1, Qt::Horizontal, "Option"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Option");
    ASSERT_EQ(spy.size(), 1);
    // Argument 0 of headerDataChanged is the orientation and argument 1 the first changed section,
    // here column 1.
    EXPECT_EQ(spy[0][1].toInt(), 1);
}

// One edit of one field in a fresh tree. `stored` is compared in both outcomes, so a refused case
// holds the field's default there; `error` is compared for refused cases only.
struct EditCase {
    const char* name;
    const char* key;
    QVariant input;
    bool accepted;
    Value stored;       // the field's value afterwards
    const char* error;  // setDataError() when refused
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the bytes
// of the struct.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class ModelEdits : public ::testing::TestWithParam<EditCase> {
protected:
    void SetUp() override { loomset::testing::ensure_application(); }
};

TEST_P(ModelEdits, ConvertThenLetTheFieldDecide) {
    const auto& c = GetParam();
    auto root = loomset::testing::sample_params();
    Model model(root);
    // This is the key column's index. setData() takes it as an edit of the field's value, although
    // flags() marks only the value column as editable.
    const QModelIndex index = model.paramIndex(root->child(c.key));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    EXPECT_EQ(model.setData(index, c.input), c.accepted);
    EXPECT_EQ(root->get(c.key), c.stored);
    if (c.accepted) {
        ASSERT_EQ(changed.size(), 1);
        EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), index.row());
        EXPECT_EQ(model.data(index.siblingAtColumn(Model::ValueColumn)).toString(),
                  QString::fromStdString(c.stored.str()));
    } else {
        // A refused edit must stay silent, or the views would refresh for a value that never
        // changed. The reason is left in setDataError().
        EXPECT_EQ(changed.size(), 0);
        EXPECT_EQ(model.setDataError(), c.error);
    }
}

// The errors come from two stages. "2.5" for "count" fails in the conversion, whereas "0" converts
// to 0 and is then refused by the field, as its minimum is 1. For "level", the text "3" is
// converted to 3, but a ready-made Value("3") reaches the field as text and fails the type check.
INSTANTIATE_TEST_SUITE_P(
    Table, ModelEdits,
    ::testing::Values(
        EditCase{"IntegerFromText", "count", QString("7"), true, 7, ""},
        EditCase{"IntegerFromNumber", "count", 9, true, 9, ""},
        EditCase{"BelowMinimum", "count", QString("0"), false, 3,
                 "new value 0 for field 'count' is less than 1"},
        EditCase{"AboveMaximum", "count", QString("11"), false, 3,
                 "new value 11 for field 'count' is more than 10"},
        EditCase{"EmptyInteger", "count", QString(""), false, 3, "could not convert '' to int"},
        EditCase{"NotAnInteger", "count", QString("2.5"), false, 3, "could not convert '2.5' to int"},
        EditCase{"RealFromText", "ratio", QString("1e-3"), true, 0.001, ""},
        EditCase{"EmptyReal", "ratio", QString(""), false, 0.5, "could not convert '' to float"},
        EditCase{"Text", "name", QString("x y"), true, "x y", ""},
        EditCase{"CheckState", "flag", false, true, false, ""},
        EditCase{"ListKey", "mode", QVariant::fromValue(Value("b")), true, "b", ""},
        EditCase{"NotInList", "mode", QString("Alpha"), false, "a",
                 "new value 'Alpha' for field 'mode' not in list"},
        EditCase{"PlainListFromText", "level", QString("3"), true, 3, ""},
        EditCase{"WrongKindOfValue", "level", QVariant::fromValue(Value("3")), false, 2,
                 "new value '3' for field 'level' not of type int"}),
    [](const auto& info) { return std::string(info.param.name); });

// "5" would be a valid count, so the refusals come from the role and from the target being a
// group.
TEST_F(ModelTest, EditsOnlyThroughTheEditRoleAndOnlyOnFields) {
    EXPECT_FALSE(model.setData(at("count"), QString("5"), Qt::DisplayRole));
    EXPECT_FALSE(model.setData(at("extra"), QString("5")));
    EXPECT_EQ(root->get("count"), Value(3));
}

TEST_F(ModelTest, ResetPutsEveryDefaultBackOneSignalPerGroup) {
    root->set("count", 8);
    root->set("flag", false);
    root->group("extra").set("depth", 9);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.resetParams();
    EXPECT_EQ(root->get("count"), Value(3));
    EXPECT_EQ(root->get("flag"), Value(true));
    EXPECT_EQ(root->group("extra").get("depth"), Value(4));
    // The sub-group first (its rows are done first), then the root's rows.
    ASSERT_EQ(changed.size(), 2);
    // Arguments 0 and 1 are the first and last changed index. One signal covers a whole group:
    // rows 0 to 1 of "extra", then rows 0 to 6 of the root.
    auto first = changed[0][0].value<QModelIndex>(), last = changed[0][1].value<QModelIndex>();
    EXPECT_EQ(first.parent(), at("extra"));
    EXPECT_EQ(first.row(), 0);
    EXPECT_EQ(last.row(), 1);
    first = changed[1][0].value<QModelIndex>();
    last = changed[1][1].value<QModelIndex>();
    EXPECT_FALSE(first.parent().isValid());
    EXPECT_EQ(first.row(), 0);
    EXPECT_EQ(last.row(), 6);

    // Below one group only that group is reset.
    root->set("count", 8);
    root->group("extra").set("depth", 9);
    // With an index, the reset starts at that group, so the root's "count" keeps its 8.
    model.resetParams(at("extra"));
    EXPECT_EQ(root->group("extra").get("depth"), Value(4));
    EXPECT_EQ(root->get("count"), Value(8));
}

}  // namespace
}  // namespace loomset::param
