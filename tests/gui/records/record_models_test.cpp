// The models of record data (headers, cell texts, tree shapes) and the view each kind gets.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QStringList>
#include <functional>

#include "gui/records/data_views.h"
#include "gui/records/record_models.h"
#include "library/util/error.h"
#include "tests/gui/records/record_fixtures.h"

namespace loomset::gui {
namespace {

using loomset::testing::perSampleTable;

// Counts rows and columns at the top level, so for a tree the children are not included.
QStringList headers(const QAbstractItemModel& model, Qt::Orientation orientation) {
    QStringList texts;
    const int n = orientation == Qt::Horizontal ? model.columnCount() : model.rowCount();
    for (int i = 0; i < n; ++i)
        texts << model.headerData(i, orientation).toString();
    return texts;
}

QStringList row(const QAbstractItemModel& model, int r) {
    QStringList texts;
    for (int c = 0; c < model.columnCount(); ++c)
        texts << model.index(r, c).data().toString();
    return texts;
}

// Every item of a tree, depth first, children indented by two spaces.
QStringList outline(const QAbstractItemModel& model, const QModelIndex& parent = {},
                    const QString& indent = {}) {
    QStringList lines;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex item = model.index(r, 0, parent);
        // Checked at each step of the walk, so every test that outlines a tree also proves that
        // parent() agrees with index().
        EXPECT_EQ(model.parent(item), parent);
        lines << indent + item.data().toString();
        lines << outline(model, item, indent + "  ");
    }
    return lines;
}

TEST(RecordModels, CellsShowRealNumbersWithTwoDecimalsAndAnythingElseAsItIs) {
    EXPECT_EQ(cellText(3.14159), "3.14");
    EXPECT_EQ(cellText(2.0), "2.00");
    // The sum is 0.0051, clearly above the half. A plain 0.005 would make the result depend on how
    // that value is stored in binary.
    EXPECT_EQ(cellText(0.005 + 0.0001), "0.01");
    EXPECT_EQ(cellText(std::int64_t{1234567}), "1234567");
    // A string is not parsed, even if it looks like a number, so it keeps its four decimals.
    EXPECT_EQ(cellText(std::string("12.3456")), "12.3456");
    EXPECT_EQ(cellText(std::string("Ōmura's whale")), "Ōmura's whale");
}

TEST(RecordModels, SeriesHasOneRowPerEntryUnderTheListsName) {
    model::RecordTotal total({{"Output filename", std::string("/tmp/out.nex")},
                              {"Number of samples", std::int64_t{42}},
                              {"GC content (%)", std::string("41.3")},
                              {"Ratio", 0.126}});
    // "41.3" is a string and stays as it is, while the number 0.126 is rounded to 0.13; both end
    // up in the one column.
    SeriesModel series(total);
    EXPECT_EQ(series.columnCount(), 1);
    EXPECT_EQ(headers(series, Qt::Horizontal), QStringList{"Total"});
    EXPECT_EQ(headers(series, Qt::Vertical),
              (QStringList{"Output filename", "Number of samples", "GC content (%)", "Ratio"}));
    QStringList cells;
    for (int r = 0; r < series.rowCount(); ++r)
        cells << row(series, r);
    EXPECT_EQ(cells, (QStringList{"/tmp/out.nex", "42", "41.3", "0.13"}));
}

TEST(RecordModels, TableHasTheRowKeysAndColumnNamesAsHeaders) {
    TableModel table(perSampleTable());
    EXPECT_EQ(headers(table, Qt::Horizontal),
              (QStringList{"Number of markers", "Missing nucleotides (%)", "Note"}));
    EXPECT_EQ(headers(table, Qt::Vertical), (QStringList{"Homo sapiens", "Mus musculus"}));
    EXPECT_EQ(row(table, 0), (QStringList{"12", "3.14", "complete"}));
    EXPECT_EQ(row(table, 1), (QStringList{"7", "50.01", "2.5"}));
    // The table has two rows, so row 2 is past the end and must give an invalid index.
    EXPECT_FALSE(table.index(2, 0).isValid());
}

TEST(RecordModels, PairsAreNumberedRowsOfTwoSamples) {
    PairsModel pairs({{"a", "b"}, {"a", "c"}, {"d", "b"}});
    EXPECT_EQ(headers(pairs, Qt::Horizontal), (QStringList{"Sample 1", "Sample 2"}));
    // Row numbers are counted from 1, so the pair at index 2 has the header "3".
    EXPECT_EQ(headers(pairs, Qt::Vertical), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(row(pairs, 2), (QStringList{"d", "b"}));
}

TEST(RecordModels, GroupsAreNumberedInListOrderWithTheirSamples) {
    // The first group is deliberately unsorted: "z" must stay before "a". The last one is empty
    // and still gets its number, so it shows as a heading without children.
    GroupsModel groups({{"z", "a"}, {"m"}, {}});
    EXPECT_EQ(groups.columnCount(), 1);
    EXPECT_EQ(outline(groups), (QStringList{"Group 1", "  z", "  a", "Group 2", "  m", "Group 3"}));
}

TEST(RecordModels, OutliersLeaveOutMarkersWithNothingToShow) {
    model::RecordOutliers::Payload outliers{
        {"A", std::vector<std::string>{"s1", "s2"}},
        {"B", std::vector<std::string>{}},
        {"C", std::string("Too few sequences to compare")},
        {"D", std::string()},
    };
    OutliersModel model(outliers);
    // B has an empty list and D an empty text, so both are left out. C, third in the payload, is
    // therefore the second row of the model: row numbers must not be used as payload positions.
    EXPECT_EQ(outline(model), (QStringList{"A", "  s1", "  s2", "C", "  Too few sequences to compare"}));
}

// What viewOf gives for each kind: the view's class, the model's class, what it shows.
struct ViewCase {
    const char* name;
    // Called in the test's body, so the data is built there and not when the cases are registered.
    std::function<std::shared_ptr<model::RecordData>()> make;
    const char* viewClass;
    const char* modelClass;
    QStringList shown;  // the first column's texts (a tree's outline)
};

class ViewOf : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewOf, ShowsEachKindInItsViewOverItsModel) {
    const auto& c = GetParam();
    auto data = c.make();
    // Declared after data and so destroyed before it: the view, a child of this widget, is gone by
    // the time the data is released.
    QWidget parent;
    QWidget* view = viewOf(*data, &parent);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parent(), &parent);
    // Compares the exact class name with its namespace, so a subclass of the expected view or a
    // plain Qt view would fail.
    EXPECT_STREQ(view->metaObject()->className(), c.viewClass);
    auto* items = qobject_cast<QAbstractItemView*>(view);
    ASSERT_NE(items, nullptr);
    ASSERT_NE(items->model(), nullptr);
    EXPECT_STREQ(items->model()->metaObject()->className(), c.modelClass);
    EXPECT_EQ(items->model()->parent(), view);  // the view owns it
    EXPECT_EQ(items->sizeAdjustPolicy(), QAbstractScrollArea::AdjustToContents);
    EXPECT_EQ(items->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(items->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    if (auto* tree = qobject_cast<TreeView*>(view)) {
        EXPECT_TRUE(tree->header()->isHidden());
        EXPECT_EQ(outline(*tree->model()), c.shown);
        // Only the top rows are checked, since in these cases their children have no children of
        // their own to expand.
        for (int r = 0; r < tree->model()->rowCount(); ++r)
            EXPECT_TRUE(tree->isExpanded(tree->model()->index(r, 0))) << r;
    } else {
        auto* table = qobject_cast<TableView*>(view);
        ASSERT_NE(table, nullptr);
        QStringList first;
        for (int r = 0; r < table->model()->rowCount(); ++r)
            first << table->model()->index(r, 0).data().toString();
        EXPECT_EQ(first, c.shown);
        // Section 0 exists because each table case has at least one row.
        EXPECT_EQ(table->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        EXPECT_TRUE(table->styleSheet().contains("QHeaderView::section {padding: 2px 5px 2px 5px;}"));
        // Every column has 10 pixels beyond what its contents need.
        QList<int> widths;
        for (int col = 0; col < table->model()->columnCount(); ++col)
            widths << table->columnWidth(col);
        // The widths had to be read before this call, which replaces them with the bare content
        // widths. A column that was 90 wide must now be 80.
        table->resizeColumnsToContents();
        for (int col = 0; col < table->model()->columnCount(); ++col)
            EXPECT_EQ(widths[col], table->columnWidth(col) + 10) << col;
    }
}

// The list's name heads the column of the series only in its model: the view hides it.
TEST(ViewOfTotal, HidesTheColumnHeader) {
    model::RecordTotal total({{"Number of samples", std::int64_t{3}}});
    QWidget parent;
    auto* table = qobject_cast<TableView*>(viewOf(total, &parent));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->horizontalHeader()->isHidden());
    EXPECT_FALSE(table->verticalHeader()->isHidden());
}

// A kind of data nobody gave a view is a fault of the program, not a crash.
class Unviewed : public model::RecordData {
public:
    Unviewed() { name_from(std::nullopt); }
    std::string_view file_name() const override { return "unviewed.txt"; }
    void export_to(const std::filesystem::path&) const override {}
};

TEST(ViewOfUnknown, IsAnInternalError) {
    Unviewed data;
    // The call must end in an exception and not in a null view, which a caller could go on to use.
    EXPECT_THROW(viewOf(data), InternalError);
}

// The last argument takes each test's name from the case, so names must be unique and made of
// letters, digits and underscores. The four kinds that carry a statistics table share one payload
// and expect the same view and model, so they differ only in the data class that viewOf has to
// recognise.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ViewOf,
    ::testing::Values(
        ViewCase{"total",
                 [] {
                     // A real number, so the expected cell is "1.50" with two decimals.
                     return std::make_shared<model::RecordTotal>(model::RecordTotal::Payload{{"x", 1.5}});
                 },
                 "loomset::gui::TableView",
                 "loomset::gui::SeriesModel",
                 {"1.50"}},
        ViewCase{"by_taxon",
                 [] { return std::make_shared<model::RecordByTaxon>(perSampleTable()); },
                 "loomset::gui::TableView",
                 "loomset::gui::TableModel",
                 {"12", "7"}},
        ViewCase{"by_gene",
                 [] { return std::make_shared<model::RecordByGene>(perSampleTable()); },
                 "loomset::gui::TableView",
                 "loomset::gui::TableModel",
                 {"12", "7"}},
        ViewCase{"by_input",
                 [] { return std::make_shared<model::RecordByInput>(perSampleTable()); },
                 "loomset::gui::TableView",
                 "loomset::gui::TableModel",
                 {"12", "7"}},
        ViewCase{"padded",
                 [] { return std::make_shared<model::RecordPadded>(perSampleTable()); },
                 "loomset::gui::TableView",
                 "loomset::gui::TableModel",
                 {"12", "7"}},
        ViewCase{"foreign",
                 [] {
                     // Just the first sample of the pair is expected, because the test reads only
                     // column 0 of a table.
                     return std::make_shared<model::RecordForeign>(model::RecordForeign::Payload{{"a", "b"}});
                 },
                 "loomset::gui::TableView",
                 "loomset::gui::PairsModel",
                 {"a"}},
        ViewCase{"disjoint",
                 [] {
                     // Two groups of different size, so the outline shows that each sample is
                     // listed under its own group.
                     return std::make_shared<model::RecordDisjoint>(
                         model::RecordDisjoint::Payload{{"a", "b"}, {"c"}});
                 },
                 "loomset::gui::TreeView",
                 "loomset::gui::GroupsModel",
                 {"Group 1", "  a", "  b", "Group 2", "  c"}},
        ViewCase{"outliers",
                 [] {
                     // One marker has a list and the other a text, so both forms of the payload go
                     // through the view; the text becomes a single child.
                     return std::make_shared<model::RecordOutliers>(model::RecordOutliers::Payload{
                         {"A", std::vector<std::string>{"s1"}}, {"B", std::string("failed")}});
                 },
                 "loomset::gui::TreeView",
                 "loomset::gui::OutliersModel",
                 {"A", "  s1", "B", "  failed"}}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace loomset::gui
