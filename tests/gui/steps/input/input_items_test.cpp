// The rows of the Files page bound to the model's records: what they show, what writes reach
// the records, and the order of names.

#include <gtest/gtest.h>

#include "gui/items/tree_widget.h"
#include "gui/model/data_set.h"
#include "gui/steps/input/input_items.h"

namespace loomset::gui::testing {
namespace {

// Builds a record without reading a file. The counts are fixed and independent of the markers
// passed in: 2,000 characters with 500 missing for the file, 1,000 with 250 missing for each
// marker. All sample groups come from one data set.
std::shared_ptr<model::File> makeFile(const std::string& path, std::vector<std::string> markers) {
    auto set = model::DataSet::create();
    auto file = std::make_shared<model::File>(path);
    file->format = "Multi-Fasta";
    file->characters = 2000;
    file->characters_missing = 500;
    file->uniform = "Mixed";
    for (const auto& name : markers) {
        auto charset = std::make_shared<model::Charset>(name);
        charset->characters = 1000;
        charset->characters_missing = 250;
        charset->samples = model::DataGroup::create(set, {"a", "b"});
        file->charsets.insert(name, charset);
    }
    file->samples = model::DataGroup::create(set, {"a", "b", "c"});
    return file;
}

TEST(InputItems, RowsShowTheRecordsAndMarkerRowsHaveNoFormat) {
    TreeWidget list;
    list.setColumnCount(6, 2);
    // Two markers with equal numbers, so the checks on child 0 hold whichever of them comes first.
    // The list owns the row once it has been added.
    auto* row = fileRows(makeFile("/data/set", {"COI", "16S"}));
    list.addTopLevelItem(row);
    EXPECT_EQ(row->text(0), "set");
    EXPECT_EQ(row->text(1), "Multi-Fasta");
    EXPECT_EQ(row->text(2), "3");
    // Nucleotides are the characters that are not missing: 2,000 - 500 = 1,500. The missing share
    // is 500 / 2,000 = 25%.
    EXPECT_EQ(row->text(3), "1,500");
    EXPECT_EQ(row->text(4), "25.00%");
    EXPECT_EQ(row->text(5), "Mixed");
    EXPECT_EQ(row->textAlignment(0) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(row->textAlignment(3) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    ASSERT_EQ(row->childCount(), 2);
    auto* marker = row->child(0);
    EXPECT_EQ(marker->text(1), "");
    EXPECT_EQ(marker->text(2), "2");
    // The same rule for a marker: 1,000 - 250 = 750.
    EXPECT_EQ(marker->text(3), "750");
    EXPECT_TRUE(marker->flags() & Qt::ItemNeverHasChildren);
}

TEST(InputItems, DecisionsReachTheMarkerRecordButReadValuesStay) {
    TreeWidget list;
    list.setColumnCount(6, 2);
    auto file = makeFile("/data/COI.fas", {"COI"});
    auto* row = fileRows(file);
    list.addTopLevelItem(row);
    // The cast is unchecked and relies on fileRows making its child rows of this type.
    auto* marker = static_cast<CharsetItem*>(row->child(0));
    marker->set("translation", QString("cox1"));
    marker->set("aligned", true);
    // Writing the name is accepted without an error and has no effect, unlike the two writes
    // before it.
    marker->set("name", QString("renamed"));
    const auto& record = *file->charsets.at("COI");
    EXPECT_EQ(record.translation, "cox1");
    EXPECT_EQ(record.display_name(), "cox1");
    EXPECT_TRUE(record.aligned);
    EXPECT_EQ(record.name, "COI");  // what was read is never written through a row
    // A null value removes the translation instead of storing an empty text, and the display name
    // then falls back to the name as read.
    marker->set("translation", QVariant());
    EXPECT_EQ(record.translation, std::nullopt);
    EXPECT_EQ(marker->get("display_name").toString(), "COI");
}

TEST(InputItems, NamesSortIgnoringCaseAndChildrenSortWithinTheirFile) {
    TreeWidget list;
    list.setColumnCount(6, 2);
    // Neither the files nor the markers are given in sorted order, so an unsorted list would fail.
    // In byte order "C.fas" would come before "a.fas", which shows that letter case is ignored.
    list.addTopLevelItems({fileRows(makeFile("/d/b.fas", {"zeta", "Alpha", "mid"})),
                           fileRows(makeFile("/d/C.fas", {})), fileRows(makeFile("/d/a.fas", {}))});
    list.sortByColumn(0, Qt::AscendingOrder);
    QStringList shown;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        shown << list.topLevelItem(i)->text(0);
    EXPECT_EQ(shown, (QStringList{"a.fas", "b.fas", "C.fas"}));
    auto* b = list.topLevelItem(1);
    // Sorting the list also sorts the rows below each file, among themselves.
    EXPECT_EQ(b->child(0)->text(0), "Alpha");
    EXPECT_EQ(b->child(1)->text(0), "mid");
    EXPECT_EQ(b->child(2)->text(0), "zeta");
}

}  // namespace
}  // namespace loomset::gui::testing
