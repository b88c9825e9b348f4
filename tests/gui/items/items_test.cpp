// Item lists: field formatting, sort keys, rows bound to data objects, tag counters and the
// depth-first walk that wraps around.

#include <gtest/gtest.h>

#include <QSet>
#include <QSignalSpy>

#include "gui/items/field_format.h"
#include "gui/items/header_view.h"
#include "gui/items/model_item.h"
#include "gui/items/tree_widget.h"
#include "library/util/error.h"

namespace loomset::gui {
namespace {

// The type held in value matters as much as its number, since it selects the format.
struct FormatCase {
    QVariant value;
    QString shown;
};

// Integers are grouped in thousands, doubles are taken as fractions and shown as percentages, sets
// show their size and strings pass through. A count stored as a double would therefore come out
// wrong: 1.0 reads "100.00%".
TEST(FieldFormat, ValuesShowByKind) {
    const FormatCase cases[] = {
        {0, "0"},
        {999, "999"},
        {12345, "12,345"},
        {QVariant::fromValue(qlonglong(3456789012)), "3,456,789,012"},
        {-1234567, "-1,234,567"},
        {QVariant::fromValue(uint(1000)), "1,000"},
        {0.5, "50.00%"},
        {0.1234, "12.34%"},
        {1.0, "100.00%"},
        {0.0, "0.00%"},
        {QVariant::fromValue(QSet<QString>{"a", "b", "c"}), "3"},
        {QVariant::fromValue(QSet<int>{}), "0"},
        {QString("COI"), "COI"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatField(c.value), c.shown) << c.shown.toStdString();
}

// A data object with two attributes, as a page's binding would expose a marker.
struct Marker {
    QString name;
    double missing = 0;
};

// Answers for name and missing only. For other fields get returns nullopt and set returns false,
// and the row then keeps the value itself, as it does for samples and taxa.
class MarkerBinding : public ModelBinding {
public:
    explicit MarkerBinding(Marker* m) : m_(m) {}
    std::optional<QVariant> get(const QString& name) const override {
        if (name == "name") return m_->name;
        if (name == "missing") return m_->missing;
        return std::nullopt;
    }
    bool set(const QString& name, const QVariant& value) override {
        if (name == "name")
            m_->name = value.toString();
        else if (name == "missing")
            m_->missing = value.toDouble();
        else
            return false;
        return true;
    }

private:
    // Borrowed, not owned: the Marker must stay in place for as long as the binding is used.
    Marker* m_;
};

// The order fixes the column numbers used throughout the tests: name 0, samples 1, missing 2, taxa
// 3.
const ItemFields kFields{"name", "samples", "missing", "taxa"};

class ItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.setColumnCount(kFields.size());
        tree.setHeaderLabels(kFields.names());
    }
    ModelItem* add(const QString& name, int samples, double missing, QSet<QString> taxa = {}) {
        // The vector holds pointers, so when it grows the Marker objects do not move and the
        // addresses kept by earlier bindings stay valid.
        markers.push_back(std::make_unique<Marker>(Marker{name, missing}));
        // The tree given as parent takes ownership of the row, so tests never delete it.
        auto* item = new ModelItem(&tree, kFields, std::make_shared<MarkerBinding>(markers.back().get()));
        // The binding does not know these two fields, so they are set on the row after it is made.
        item->set("samples", samples);
        item->set("taxa", QVariant::fromValue(taxa));
        return item;
    }
    QStringList order() {
        QStringList names;
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            names << tree.topLevelItem(i)->text(0);
        return names;
    }
    TreeWidget tree;
    std::vector<std::unique_ptr<Marker>> markers;
};

TEST_F(ItemsTest, ColumnsShowTheFieldsAndTheHeaderAlignment) {
    auto* item = add("COI", 1234567, 0.5);
    EXPECT_EQ(item->text(0), "COI");
    EXPECT_EQ(item->data(0, Qt::ToolTipRole).toString(), "COI");
    EXPECT_EQ(item->text(1), "1,234,567");
    EXPECT_EQ(item->text(2), "50.00%");
    // An empty set counts as 0 and does not leave the cell blank.
    EXPECT_EQ(item->text(3), "0");
    EXPECT_EQ(Qt::Alignment(item->textAlignment(0)), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(Qt::Alignment(item->textAlignment(2)), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(tree.header()->sectionResizeMode(0), QHeaderView::Stretch);
    EXPECT_EQ(tree.header()->sectionResizeMode(2), QHeaderView::Fixed);
    EXPECT_EQ(tree.sortColumn(), 0);
}

TEST_F(ItemsTest, SortingUsesTheValuesNotTheShownTexts) {
    add("gamma", 9, 0.5, {"a"});
    add("Beta", 10, 0.05, {"a", "b", "c"});
    add("alpha", 100, 0.25, {"a", "b"});
    // By character codes "Beta" would come before "alpha", so this order also shows that case is
    // ignored.
    tree.sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(order(), (QStringList{"alpha", "Beta", "gamma"}));
    // As texts "5.00%" < "50.00%" < "25.00%" would not hold; as fractions it does.
    tree.sortByColumn(2, Qt::AscendingOrder);
    EXPECT_EQ(order(), (QStringList{"Beta", "alpha", "gamma"}));
    // Compared as texts, "9" would be the largest and gamma would lead; as numbers the order is
    // 100, 10, 9.
    tree.sortByColumn(1, Qt::DescendingOrder);
    EXPECT_EQ(order(), (QStringList{"alpha", "Beta", "gamma"}));
    // Sets are ordered by their size, here 1, 2 and 3.
    tree.sortByColumn(3, Qt::AscendingOrder);
    EXPECT_EQ(order(), (QStringList{"gamma", "alpha", "Beta"}));
}

TEST(FieldCompare, FullCaseFolding) {
    // Full folding turns the sharp s into "ss", which lowering the letters one at a time would not
    // do.
    EXPECT_EQ(compareFields(QString("Straße"), QString("STRASSE")), 0);
    EXPECT_LT(compareFields(QString("apple"), QString("Banana")), 0);
    // A field without a value sorts ahead of any text here.
    EXPECT_LT(compareFields(QVariant(), QString("a")), 0);
    // An int meets a double, 2 against 5.0, and the two are compared as numbers in spite of their
    // types.
    EXPECT_LT(compareFields(2, 0.5 * 10), 0);
}

TEST_F(ItemsTest, RowsReadAndWriteThroughToTheirDataObject) {
    auto* item = add("COI", 3, 0.1);
    // The Marker is changed behind the row's back. get reads it afresh, but the shown text is only
    // brought up to date by updateFields.
    markers[0]->name = "COX1";
    EXPECT_EQ(item->get("name").toString(), "COX1");
    item->updateFields();
    EXPECT_EQ(item->text(0), "COX1");

    // Setting through the row does both at once: it writes to the Marker and refreshes the cell.
    item->set("name", "cox1");
    EXPECT_EQ(markers[0]->name, "cox1");
    EXPECT_EQ(item->text(0), "cox1");
    // Display-only values stay on the row.
    EXPECT_EQ(item->get("samples").toInt(), 3);

    // An edit in the list assigns the field.
    item->setData(0, Qt::EditRole, QString("renamed"));
    EXPECT_EQ(markers[0]->name, "renamed");
    EXPECT_EQ(item->text(0), "renamed");
    EXPECT_EQ(item->toolTip(0), "renamed");
}

// The tree keeps one counter per tag, fed by its rows. tag_new makes a tag known to a row without
// counting it, and tag_set counts changes of state, not calls.
TEST_F(ItemsTest, TagsCountPerTreeAndClearResetsThem) {
    auto* a = add("a", 1, 0);
    auto* b = add("b", 1, 0);
    QSignalSpy updates(&tree, &TreeWidget::signalTagUpdate);
    a->tag_new("marked");
    b->tag_new("marked");
    EXPECT_EQ(tree.tag_get("marked"), 0);
    a->tag_set("marked", true);
    a->tag_set("marked", true);
    b->tag_set("marked", true);
    EXPECT_EQ(tree.tag_get("marked"), 2);
    b->tag_set("marked", false);
    b->tag_set("marked", false);
    EXPECT_EQ(tree.tag_get("marked"), 1);
    // Five tag_set calls gave three signals, as the repeated true on a and the repeated false on b
    // changed nothing.
    EXPECT_EQ(updates.count(), 3);
    EXPECT_EQ(tree.tag_get("never"), 0);

    a->tag_new("deleted");
    a->tag_set("deleted", true);
    // Resets the one counter named and leaves "marked" at 1.
    tree.tag_reset("deleted");
    EXPECT_EQ(tree.tag_get("deleted"), 0);
    EXPECT_EQ(tree.tag_get("marked"), 1);

    // Clearing deletes the rows, so a and b must not be used after this, and the counters start
    // again from 0.
    tree.clear();
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    EXPECT_EQ(tree.tag_get("marked"), 0);
    auto* c = add("c", 1, 0);
    c->tag_new("marked");
    c->tag_set("marked", true);
    EXPECT_EQ(tree.tag_get("marked"), 1);
}

TEST_F(ItemsTest, DepthFirstWalkWrapsAround) {
    // With sorting off the rows keep the order in which they were added, on which the expected
    // walk depends.
    tree.setSortingEnabled(false);
    auto* a = add("a", 1, 0);
    auto* a1 = new WidgetItem(a, kFields);
    auto* a2 = new WidgetItem(a, kFields);
    auto* a2x = new WidgetItem(a2, kFields);
    auto* b = add("b", 1, 0);
    EXPECT_EQ(tree.get_next_item(a), a1);
    EXPECT_EQ(tree.get_next_item(a1), a2);
    EXPECT_EQ(tree.get_next_item(a2), a2x);
    EXPECT_EQ(tree.get_next_item(a2x), b);
    // b is the last row, so the walk goes on with the first one.
    EXPECT_EQ(tree.get_next_item(b), a);

    EXPECT_EQ(tree.iterate(), (std::vector<QTreeWidgetItem*>{a, a1, a2, a2x, b}));
    // Both ends are included, and an end that lies before the start is reached by wrapping: a2x,
    // b, then a and a1.
    EXPECT_EQ(tree.iterate(a2x, a1), (std::vector<QTreeWidgetItem*>{a2x, b, a, a1}));
    // Equal ends give that single item, not a full round of the tree.
    EXPECT_EQ(tree.iterate(b, b), (std::vector<QTreeWidgetItem*>{b}));

    TreeWidget other;
    // A valid item of another tree is refused with a different message from the null pointer
    // below.
    auto* stranger = new QTreeWidgetItem(&other);
    try {
        tree.get_next_item(stranger);
        FAIL();
    } catch (const ValueError& e) {
        EXPECT_STREQ(e.what(), "Item does not belong to tree.");
    }
    try {
        tree.get_next_item(nullptr);
        FAIL();
    } catch (const ValueError& e) {
        EXPECT_STREQ(e.what(), "Invalid item type.");
    }
}

TEST_F(ItemsTest, ColumnsFitContentsAndHeaderTitles) {
    add("a", 1234567890, 0.5);
    tree.resizeColumnsToContents();
    // The title's width plus a margin of 30 is the least width of a column whose header is
    // visible; wider contents can still push it further.
    int title = tree.header()->fontMetrics().horizontalAdvance("samples") + 30;
    EXPECT_EQ(tree.header()->sectionSizeHint(1), title);
    EXPECT_GE(tree.columnWidth(1), title);
    EXPECT_GE(tree.columnWidth(1), tree.fontMetrics().horizontalAdvance("1,234,567,890"));
    // Once the header is hidden its title no longer counts, so column 3 can shrink to fit its
    // short "0".
    tree.setHeaderHidden(true);
    tree.resizeColumnToContents(3);
    EXPECT_LT(tree.columnWidth(3), tree.header()->fontMetrics().horizontalAdvance("taxa") + 30);
    tree.resizeColumnToContents(17);  // out of range: ignored
}

TEST_F(ItemsTest, ShowingMakesTheFirstRowCurrent) {
    // Added in reverse order, so the check tells the first row as sorted from the first one added.
    add("b", 1, 0);
    add("a", 1, 0);
    tree.show();
    // Fatal, because the next line dereferences the pointer.
    ASSERT_NE(tree.currentItem(), nullptr);
    EXPECT_EQ(tree.currentItem()->text(0), "a");
}

}  // namespace
}  // namespace loomset::gui
