// The Files page's sample names in the real window: the line that flags names spelled two
// ways, the dialog that lists them, a rename of one sample and a table of renames.

#include <QLineEdit>
#include <QTreeWidget>

#include "gui/steps/input/sample_names_dialog.h"
#include "input_fixture.h"

namespace loomset::gui::testing {
namespace {

using loomset::testing::DialogSeamGuard;

class SampleNamesPage : public InputPageTest {
protected:
    QLabel* line() const { return child<QLabel>("similarNames"); }
    SampleNamesDialog* openDialog() {
        child<QPushButton>("sampleNamesButton")->click();
        SampleNamesDialog* dialog = nullptr;
        gui_wait_until(
            [&] { return (dialog = window->findChild<SampleNamesDialog*>()) && dialog->isVisible(); });
        return dialog;
    }
    QTreeWidgetItem* spelling(SampleNamesDialog* dialog, const QString& name) {
        auto found = dialog->list->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
};

TEST_F(SampleNamesPage, TheExamplesShowNothing) {
    open({qpath(examples_dir() / "COI.fas"), qpath(examples_dir() / "16S.phy"),
          qpath(examples_dir() / "nuclear.zip")});
    EXPECT_FALSE(line()->isVisible());
    EXPECT_TRUE(child<QPushButton>("sampleNamesButton")->isEnabled());
}

TEST_F(SampleNamesPage, TwoSpellingsAreFlaggedAndARenameInTheDialogJoinsThem) {
    dir.write("COI.fas", ">Bufo_bufo\nACGT\n>Rana\nACGA\n");
    dir.write("16S.fas", ">Bufo bufo\nGGCC\n>Rana\nGGCA\n>Hyla\nGGCT\n");
    open({qpath(dir / "COI.fas")});
    EXPECT_FALSE(line()->isVisible());
    dropAndWait({dir / "16S.fas"});
    // Found by the load.
    ASSERT_TRUE(line()->isVisible());
    EXPECT_NE(line()->text().indexOf("2 sample names look like duplicates"), -1)
        << line()->text().toStdString();

    auto* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->list->topLevelItemCount(), 1);
    auto* group = dialog->list->topLevelItem(0);
    EXPECT_EQ(group->text(0), "Group 1");
    ASSERT_EQ(group->childCount(), 2);
    EXPECT_EQ(group->child(0)->text(1), "COI");
    EXPECT_EQ(group->child(1)->text(0), "Bufo bufo");
    EXPECT_EQ(group->child(1)->text(1), "16S");

    // Selecting one spelling proposes the other.
    dialog->list->setCurrentItem(group->child(1));
    EXPECT_EQ(dialog->newName->text(), "Bufo_bufo");
    dialog->renameButton->click();
    EXPECT_EQ(input()->data.sample_renames, (model::SampleRenames{{"Bufo bufo", "Bufo_bufo"}}));
    EXPECT_FALSE(line()->isVisible());
    EXPECT_EQ(dialog->renamed->text(), "1 sample renamed");
    // Nothing is flagged any more: every sample is listed, under the name it is exported under.
    EXPECT_NE(spelling(dialog, "Bufo_bufo"), nullptr);
    EXPECT_EQ(spelling(dialog, "Bufo bufo"), nullptr);

    dialog->clearButton->click();
    EXPECT_TRUE(input()->data.sample_renames.empty());
    EXPECT_TRUE(line()->isVisible());
    dialog->closeButton->click();
}

TEST_F(SampleNamesPage, ATableRenamesManyOrNamesTheLineAtFault) {
    dir.write("COI.fas", ">V12\nACGT\n>V13\nACGA\n");
    dir.write("16S.fas", ">V12\nGGCC\n");
    open({qpath(dir / "COI.fas"), qpath(dir / "16S.fas")});
    auto* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);

    DialogSeamGuard seam;
    const auto bad = dir.write("bad.csv", "V12,Bufo bufo\nV99,Rana\n");
    seam.fileName(qpath(bad));
    seam.answer(QMessageBox::Ok);
    dialog->tableButton->click();
    ASSERT_EQ(seam.shown().size(), 2U);
    EXPECT_EQ(seam.shown()[1].text, "Cannot rename samples:");
    EXPECT_EQ(seam.shown()[1].informativeText, qpath(bad) + "\nLine 2: \"V99\" names no loaded sample");
    EXPECT_TRUE(input()->data.sample_renames.empty());

    seam.fileName(qpath(dir.write("good.tsv", "V12\tBufo bufo\nV13\tRana temporaria\n")));
    dialog->tableButton->click();
    EXPECT_EQ(input()->data.sample_renames,
              (model::SampleRenames{{"V12", "Bufo bufo"}, {"V13", "Rana temporaria"}}));
    EXPECT_EQ(dialog->renamed->text(), "2 samples renamed");
    dialog->closeButton->click();
}

}  // namespace
}  // namespace loomset::gui::testing
