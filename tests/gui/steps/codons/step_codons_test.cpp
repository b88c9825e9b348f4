// The Codons page on a real step machine after a real Markers step, fed the example files: the
// list and its summary, toggling by double-click and Enter, the drop-down cell editors, the
// options dialog for one and several markers, Next passing on with `metas`, choices kept across
// renaming on the Markers page and dropped with deletion, and the warning for trimmed subsets.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>

#include "common/widgets/header.h"
#include "common/widgets/navigation_footer.h"
#include "common/widgets/push_button.h"
#include "common/widgets/tool_dialog.h"
#include "common/worker/worker_thread.h"
#include "gui/items/info_label.h"
#include "gui/machine/step_state_machine.h"
#include "gui/model/file_info.h"
#include "gui/model/project.h"
#include "gui/step_progress_bar/step_progress_bar.h"
#include "gui/steps/codons/codon_item.h"
#include "gui/steps/codons/options_dialog.h"
#include "gui/steps/codons/step_codons.h"
#include "gui/steps/filter/filter_item.h"
#include "gui/steps/filter/step_filter.h"
#include "tests/gui/support/gui_app.h"
#include "tests/gui/support/step_frame.h"

namespace loomset::gui::testing {
namespace {

namespace fs = std::filesystem;
using loomset::testing::gui_wait_until;
using model::CodonMeta;
using model::CodonMetas;

// Position matters: entry 0 names the first codon position, entry 2 the third. A blank name falls
// back to the entry at the same index, so {"**_x", "", ""} is gathered as {"**_x", "**_2nd",
// "**_3rd"}.
const CodonNames kDefaults{"**_1st", "**_2nd", "**_3rd"};

// The window frame around Files (stand-in), Markers, Codons and a step after them.
class CodonsStep : public ::testing::Test, protected StepFrame {
protected:
    // The order of the addStep calls is the order Next and Back walk. Files are loaded before
    // leaving the first page, and setup ends on the Codons edit page, so each test begins there
    // with 16S, COI, rag1 and tyr listed and none of them subset.
    void SetUp() override {
        filter = machine->addStep<StepFilter>(QStringLiteral("filter"), QStringLiteral("Markers"));
        codons = machine->addStep<StepCodons>(QStringLiteral("codons"), QStringLiteral("Codons"));
        after = machine->addStep<StepState>(QStringLiteral("export"), QStringLiteral("Export"));
        ASSERT_TRUE(start());
        load(example_files());
        go("next", filter);
        go("next", codons->edit());
    }
    // As the trim step leaves the project: trimming chosen, these markers marked and trimmed.
    void trimmedAs(const std::vector<std::string>& names) {
        // Writes straight to the project and does not touch the page. The warning therefore
        // changes only at the next subset change or the next entry to the page.
        auto& project = machine->project();
        project.trim.skip = false;
        for (const auto& [name, charset] : project.data.charsets()) {
            // The flag is set for every marker, so a second call also unmarks those no longer
            // named; names already added to the trim cache stay there.
            charset->trimmed = std::find(names.begin(), names.end(), name) != names.end();
            if (charset->trimmed) project.trim_cache.add(name);
        }
    }
    void TearDown() override {
        // A dialog a test left open must not outlive the window.
        if (auto* dialog = page()->dialog()) delete dialog;
    }

    // Tests that send real clicks or keys call this first: the window has to be active and the
    // list focused before input behaves as it does for a user. A failure inside returns only from
    // this helper.
    void activate() {
        ASSERT_NO_FATAL_FAILURE(WindowFrame::activate());
        list()->setFocus();
    }

    StepCodonsEdit* page() const { return codons->editPage(); }
    TreeWidget* list() const { return page()->ui().list; }
    // Looks a marker up by its name as read, not by the text shown: after a rename to COX1 the row
    // is still found as "COI". Gives null for a marker deleted on the Markers page, so tests
    // assert the row before using it where that can happen.
    CodonItem* row(const std::string& name) const { return marker_row<CodonItem>(list(), name); }
    // The same lookup on the Markers page. There a deleted marker keeps its row, which is how a
    // test can bring it back.
    FilterItem* markerRow(const std::string& name) const {
        return marker_row<FilterItem>(filter->ui().list, name);
    }
    // Replaces the highlighted rows, which the buttons act on. Each name must have a row, since
    // the pointer is used unchecked.
    void select(const std::vector<std::string>& names) {
        list()->clearSelection();
        for (const auto& name : names)
            row(name)->setSelected(true);
    }
    // Reads the summary's count of markers chosen for subsetting, which is independent of the rows
    // highlighted by select().
    int selected() const { return page()->ui().count("selected")->value().toInt(); }
    // Texts in column order: name, action, genetic code, reading frame, naming. A cleared row
    // reads "-" for the action and leaves the last three blank.
    QStringList cells(const std::string& name) const {
        QStringList texts;
        for (int column = 0; column < 5; ++column)
            texts << row(name)->text(column);
        return texts;
    }

    void doubleClick(const std::string& name, int column) {
        auto* item = row(name);
        // Scroll first: visualRect depends on the scroll position, and a row out of view would put
        // the click outside the visible area. The rectangle is in viewport coordinates, hence the
        // click on the viewport rather than on the list.
        list()->scrollToItem(item);
        const QRect cell = list()->visualRect(list()->indexFromItem(item, column));
        loomset::testing::gui_double_click(list()->viewport(), cell.center());
    }
    // The cell editor's open list, once it shows.
    QComboBox* openEditor() const {
        QComboBox* found = nullptr;
        gui_wait_until([&] {
            // Both the box and its popup must be visible; a box alone would mean the editor
            // appeared without dropping its list. If neither shows in time the result is null, so
            // callers assert it.
            for (auto* box : list()->findChildren<QComboBox*>())
                if (box->isVisible() && box->view()->isVisible()) found = box;
            return found != nullptr;
        });
        return found;
    }
    // Waits for the boxes to be hidden, not destroyed, and is true at once when no editor was
    // opened.
    bool editorClosed() const {
        return gui_wait_until([&] {
            for (auto* box : list()->findChildren<QComboBox*>())
                if (box->isVisible()) return false;
            return true;
        });
    }
    // Picks the entry whose data is `value` in the open list, with the keyboard as a user does.
    void choose(QComboBox* box, int value) {
        auto* view = box->view();
        // findData turns the stored value into a position, so a test can ask for frame -2 without
        // knowing where it stands in the list. The value must exist, or the index is invalid and
        // nothing is picked.
        view->setCurrentIndex(view->model()->index(box->findData(value), 0));
        QTest::keyClick(view, Qt::Key_Return);
        ASSERT_TRUE(editorClosed());
    }
    OptionsDialog* openDialog(const std::vector<std::string>& names) {
        select(names);
        page()->ui().button("edit")->click();
        auto* dialog = page()->dialog();
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. The dialog may thus be null, and callers assert it themselves.
        EXPECT_TRUE(dialog && dialog->isVisible());
        EXPECT_TRUE(dialog && dialog->isModal());
        return dialog;
    }
    void accept(OptionsDialog* dialog) {
        // The QPointer turns null when the dialog is destroyed, which happens some time after the
        // click. The caller's own pointer dangles from then on and must be replaced through
        // openDialog() before further use.
        QPointer<OptionsDialog> guard(dialog);
        dialog->okButton->click();
        ASSERT_TRUE(gui_wait_until([&] { return guard.isNull(); })) << "the dialog is destroyed when closed";
    }

    StepFilter* filter = nullptr;
    StepCodons* codons = nullptr;
    StepState* after = nullptr;
};

TEST_F(CodonsStep, ListsTheKeptMarkersClearedAndSortedByName) {
    EXPECT_EQ(header->findChild<QLabel*>("taskTitle")->text(), "Character Sets by Codon");
    EXPECT_EQ(header->findChild<QLabel*>("description")->text(), "Select which genes to subset");
    EXPECT_EQ(page()->ui().page->findChild<QLabel*>("instructions")->text(),
              "Select markers for codon subsetting in the character set specifications of the output file. "
              "Double-click an option field to edit it.");
    auto* head = list()->headerItem();
    const QStringList titles{"Name", "Action", "Genetic Code", "Reading Frame", "Naming"};
    const QStringList tips{"Marker name", "Pending action", "Genetic code variant (translation table)",
                           "Reading frame", "Codon naming method"};
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(head->text(column), titles[column]);
        EXPECT_EQ(head->toolTip(column), tips[column]);
        // The mask drops the vertical part of the alignment, so only left, right or centre is
        // compared.
        EXPECT_EQ(head->textAlignment(column) & int(Qt::AlignHorizontal_Mask), int(Qt::AlignLeft));
    }
    EXPECT_EQ(list()->indentation(), 0);
    QStringList names;
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
        names << list()->topLevelItem(i)->text(0);
    EXPECT_EQ(names, (QStringList{"16S", "COI", "rag1", "tyr"}));
    EXPECT_EQ(page()->ui().markers->value().toInt(), 4);
    EXPECT_EQ(page()->ui().markers->toolTip(), "Total number of markers.");
    EXPECT_EQ(page()->ui().count("selected")->toolTip(), "Number of markers selected for subsetting.");
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(cells("COI"), (QStringList{"COI", "-", "", "", ""}));
    EXPECT_FALSE(row("COI")->font(0).bold());
    EXPECT_FALSE(page()->trimWarning()->isVisible());
}

TEST_F(CodonsStep, ButtonsAndEnterSubsetAndClearRows) {
    // The count is followed through the whole test: 2 after subsetting both, 1 after clearing
    // rag1, and still 1 once tyr has been toggled on and off.
    select({"COI", "rag1"});
    page()->ui().button("subset")->click();
    EXPECT_EQ(cells("COI"), (QStringList{"COI", "Subset", "Unknown", "+1", "Default"}));
    EXPECT_TRUE(row("COI")->font(0).bold());
    EXPECT_TRUE(input->data.charsets().at("COI")->split) << "mirrored into the marker's record";
    EXPECT_EQ(selected(), 2);

    select({"rag1"});
    page()->ui().button("clear")->click();
    EXPECT_EQ(cells("rag1"), (QStringList{"rag1", "-", "", "", ""}));
    EXPECT_FALSE(input->data.charsets().at("rag1")->split);
    EXPECT_EQ(selected(), 1);

    // Enter toggles the current row, both ways.
    activate();
    list()->setCurrentItem(row("tyr"));
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_TRUE(row("tyr")->isSubset());
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_FALSE(row("tyr")->isSubset());
    EXPECT_EQ(selected(), 1);

    // Edit with nothing selected opens nothing.
    list()->clearSelection();
    page()->ui().button("edit")->click();
    EXPECT_EQ(page()->dialog(), nullptr);
}

// Double-clicking any cell of a cleared row subsets it (Unknown, +1) and opens no editor; on a
// subset row the name and action cells clear it again.
class CodonsToggleCell : public CodonsStep, public ::testing::WithParamInterface<int> {};

TEST_P(CodonsToggleCell, DoubleClickOnAClearedRowSubsetsIt) {
    activate();
    // The parameter is the column clicked. All five give the same result on a cleared row,
    // including the three that hold editors on a subset row.
    doubleClick("COI", GetParam());
    EXPECT_TRUE(row("COI")->isSubset());
    EXPECT_EQ(cells("COI"), (QStringList{"COI", "Subset", "Unknown", "+1", "Default"}));
    EXPECT_TRUE(editorClosed()) << "no editor on a cleared row";
    EXPECT_EQ(selected(), 1);
    // Only columns 0 and 1 toggle back. A second double-click on columns 2 to 4 would open an
    // editor, which CodonsEditorCell covers.
    if (GetParam() < 2) {
        doubleClick("COI", GetParam());
        EXPECT_FALSE(row("COI")->isSubset());
        EXPECT_EQ(selected(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Columns, CodonsToggleCell, ::testing::Values(0, 1, 2, 3, 4));

// The list and the cell can word the same value differently: the frame list says "+1 (starts with
// 1st codon position)" where the cell says "+1". That is why the text before and the text after
// are held separately.
struct EditorCase {
    const char* label;
    int column;
    int chosen;           // the entry's data
    QString shownBefore;  // the list's selected entry when it opens
    QString cell;         // the cell after the choice
};

// GoogleTest finds this by argument-dependent lookup and prints the label in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const EditorCase& c, std::ostream* os) {
    *os << c.label;
}

class CodonsEditorCell : public CodonsStep, public ::testing::WithParamInterface<EditorCase> {};

TEST_P(CodonsEditorCell, TheListOpensOnTheCurrentValueAndTheChoiceIsWritten) {
    const auto& c = GetParam();
    activate();
    // Two double-clicks are needed: the first subsets the cleared row, the second finds it subset
    // and opens the editor.
    doubleClick("COI", c.column);
    ASSERT_TRUE(row("COI")->isSubset());
    doubleClick("COI", c.column);
    auto* box = openEditor();
    ASSERT_TRUE(box) << "the list opens at once";
    EXPECT_EQ(box->currentText(), c.shownBefore);
    // The editor covers the cell, enlarged by 7, 3, 5 and 1 pixels.
    const QRect cell = list()->visualRect(list()->indexFromItem(row("COI"), c.column));
    // Both rectangles are in viewport coordinates, so they compare directly. The offsets apply to
    // left, top, right and bottom, making the editor 12 pixels wider and 4 taller than the cell.
    EXPECT_EQ(box->geometry(), cell.adjusted(-7, -3, 5, 1));

    // Escape closes without a change.
    QTest::keyClick(box->view(), Qt::Key_Escape);
    ASSERT_TRUE(editorClosed());
    EXPECT_EQ(cells("COI"), (QStringList{"COI", "Subset", "Unknown", "+1", "Default"}));

    doubleClick("COI", c.column);
    // Fetched again because the editor closed by Escape may already be deleted; the old pointer
    // must not be reused.
    box = openEditor();
    ASSERT_TRUE(box);
    choose(box, c.chosen);
    EXPECT_EQ(row("COI")->text(c.column), c.cell);
    EXPECT_TRUE(row("COI")->isSubset());
}

INSTANTIATE_TEST_SUITE_P(Columns, CodonsEditorCell,
                         ::testing::Values(EditorCase{"code", 2, 2, "Unknown", "SGC1"},
                                           EditorCase{"frame", 3, -2, "+1 (starts with 1st codon position)",
                                                      "-2"},
                                           EditorCase{"naming", 4, 1, "Default", "Custom"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(CodonsStep, NamingDefaultResetsTheNamesCustomOnlyTheLabel) {
    activate();
    row("COI")->subset();
    // One name that differs from the defaults is enough for "Custom"; the blank middle one does
    // not prevent it.
    row("COI")->setNames({"**_a", "", "**_c"});
    EXPECT_EQ(row("COI")->text(4), "Custom");
    doubleClick("COI", 4);
    auto* box = openEditor();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->currentText(), "Custom");
    // Entry 0 is Default. The names are checked as well as the label, since "**_a" and "**_c"
    // could otherwise survive behind a cell that reads "Default".
    choose(box, 0);
    EXPECT_EQ(row("COI")->text(4), "Default");
    EXPECT_EQ(row("COI")->choice().names, kDefaults);
}

TEST_F(CodonsStep, DialogForOneMarkerShowsItsChoicesAndStoresTheNames) {
    auto* coi = input->data.charsets().at("COI").get();
    // Renames the record directly, without visiting the Markers page. The name cell shows COX1
    // later on, while the dialog and the row lookup keep to COI.
    model::marker_rename(*coi, "COX1");  // the name field shows the name as read
    auto* dialog = openDialog({"COI"});
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Loomset");
    EXPECT_EQ(dialog->nameField->text(), "COI");
    EXPECT_TRUE(dialog->nameField->isReadOnly());
    EXPECT_FALSE(dialog->subsetBox->isChecked());
    EXPECT_EQ(dialog->subsetBox->text(), " Subset codon positions for all selected markers.");
    auto* block = dialog->findChild<QWidget*>("options");
    EXPECT_FALSE(block->isEnabled()) << "enabled only while the box is checked";
    EXPECT_EQ(dialog->codeBox->currentText(), "Unknown");
    EXPECT_EQ(dialog->codeBox->maximumWidth(), 240);
    EXPECT_EQ(dialog->frameBox->count(), 6);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dialog->codonFields[i]->text().toStdString(), kDefaults[std::size_t(i)]);
        // With the cursor at 0 a name too long for its field shows its beginning, not its end.
        EXPECT_EQ(dialog->codonFields[i]->cursorPosition(), 0);
    }
    EXPECT_TRUE(dialog->okButton->isDefault());

    dialog->subsetBox->setChecked(true);
    EXPECT_TRUE(block->isEnabled());
    dialog->codeBox->setCurrentIndex(dialog->codeBox->findData(2));
    dialog->frameBox->setCurrentIndex(dialog->frameBox->findData(3));
    dialog->codonFields[0]->setText("**_a");
    // Left blank on purpose: the stored result must hold "**_2nd" here, and the reopened dialog
    // must show it filled in.
    dialog->codonFields[1]->setText("");
    dialog->codonFields[2]->setText("**_c");
    accept(dialog);
    EXPECT_EQ(row("COI")->choice().names, (CodonNames{"**_a", "**_2nd", "**_c"}));
    EXPECT_EQ(cells("COI"), (QStringList{"COX1", "Subset", "SGC1", "+3", "Custom"}));
    EXPECT_EQ(selected(), 1);

    // Reopened, it shows what was stored; Cancel changes nothing.
    dialog = openDialog({"COI"});
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->subsetBox->isChecked());
    EXPECT_EQ(dialog->codeBox->currentData().toInt(), 2);
    EXPECT_EQ(dialog->frameBox->currentData().toInt(), 3);
    EXPECT_EQ(dialog->codonFields[1]->text(), "**_2nd");
    // Unchecked before Cancel so that a dialog which wrongly applied its state would clear the
    // row, and the last check would catch it.
    dialog->subsetBox->setChecked(false);
    QPointer<OptionsDialog> guard(dialog);
    dialog->cancelButton->click();
    ASSERT_TRUE(gui_wait_until([&] { return guard.isNull(); }));
    EXPECT_TRUE(row("COI")->isSubset());
}

TEST_F(CodonsStep, DialogForSeveralMarkersShowsSharedValuesAndOkGivesThemToAll) {
    for (const char* name : {"COI", "16S"})
        row(name)->subset();
    row("COI")->setCode(GeneticCode(2));
    row("16S")->setCode(GeneticCode(2));
    // The code is shared but the frames differ, +2 against -1. The dialog can show code 2 for
    // both, while the frame falls back to +1.
    row("COI")->setFrame(ReadingFrame::P2);
    row("16S")->setFrame(ReadingFrame::N1);
    auto* dialog = openDialog({"COI", "16S"});
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->nameField->text(), "2 items selected");
    EXPECT_TRUE(dialog->subsetBox->isChecked());
    EXPECT_EQ(dialog->codeBox->currentData().toInt(), 2);
    EXPECT_EQ(dialog->frameBox->currentText(), "+1 (starts with 1st codon position)");
    accept(dialog);
    // OK writes what the dialog shows, so both frames become +1 although neither was. The name
    // cell is skipped with mid(1), as it differs from row to row.
    for (const char* name : {"COI", "16S"})
        EXPECT_EQ(cells(name).mid(1), (QStringList{"Subset", "SGC1", "+1", "Default"})) << name;

    // A cleared marker among them: the box shows unchecked; OK unchecked clears them all.
    dialog = openDialog({"COI", "16S", "rag1"});
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->nameField->text(), "3 items selected");
    EXPECT_FALSE(dialog->subsetBox->isChecked());
    // COI and 16S still share SGC1, but with the cleared rag1 among them there is no common code
    // left to show.
    EXPECT_EQ(dialog->codeBox->currentText(), "Unknown");
    accept(dialog);
    for (const char* name : {"COI", "16S", "rag1"})
        EXPECT_FALSE(row(name)->isSubset()) << name;
    EXPECT_EQ(selected(), 0);
}

TEST_F(CodonsStep, NextPassesOnWithoutAWaitPageAndGathersMetas) {
    row("COI")->subset();
    row("COI")->setCode(GeneticCode(2));
    row("16S")->subset();
    row("16S")->setFrame(ReadingFrame::N3);
    row("16S")->setNames({"a", "b", "c"});
    go("next", after);
    EXPECT_FALSE(codons->worker->isRunning());
    // Settings never touched are gathered with their defaults: 16S has an Unknown code, COI has
    // frame +1 and the default names. Markers that are not subset get no entry.
    EXPECT_EQ(codons->metas, (CodonMetas{{"16S", {GeneticCode::Unknown, ReadingFrame::N3, {"a", "b", "c"}}},
                                         {"COI", {GeneticCode(2), ReadingFrame::P1, kDefaults}}}));

    // Back and Next again: a marker no longer subset loses its entry.
    go("back", codons->edit());
    row("16S")->clear();
    go("next", after);
    // Next builds the metas afresh; an entry from the earlier pass must not linger once its marker
    // is cleared.
    EXPECT_EQ(codons->metas, (CodonMetas{{"COI", {GeneticCode(2), ReadingFrame::P1, kDefaults}}}));
}

TEST_F(CodonsStep, ChoicesSurviveRenamingOnTheMarkersPageUnderTheNameAsRead) {
    row("COI")->subset();
    row("COI")->setCode(GeneticCode(2));
    row("COI")->setNames({"**_x", "", ""});
    go("back", filter);
    // Choices are kept under the name as read, so the rename changes only the text in the name
    // cell, and the entry gathered below is still keyed "COI".
    markerRow("COI")->rename("COX1");
    go("next", codons->edit());
    ASSERT_TRUE(row("COI"));
    EXPECT_EQ(cells("COI"), (QStringList{"COX1", "Subset", "SGC1", "+1", "Custom"}));
    EXPECT_TRUE(row("COI")->font(0).bold());
    EXPECT_EQ(selected(), 1);
    go("next", after);
    EXPECT_EQ(codons->metas,
              (CodonMetas{{"COI", {GeneticCode(2), ReadingFrame::P1, {"**_x", "**_2nd", "**_3rd"}}}}));
}

TEST_F(CodonsStep, DeletingAMarkerDropsOnlyItsChoices) {
    row("COI")->subset();
    row("16S")->subset();
    go("back", filter);
    markerRow("COI")->remove();
    go("next", codons->edit());
    EXPECT_EQ(row("COI"), nullptr);
    EXPECT_EQ(page()->ui().markers->value().toInt(), 3);
    EXPECT_TRUE(row("16S")->isSubset());
    EXPECT_EQ(selected(), 1);
    // Deleting hides the marker from this page but leaves its record among the charsets. The split
    // mark there has to be reset, or it would still be flagged for subsetting.
    EXPECT_FALSE(input->data.charsets().at("COI")->split);

    // Brought back, it starts cleared.
    go("back", filter);
    // On the Markers page clear() withdraws the pending deletion. The row returns here without its
    // former choices, and 16S alone reaches the metas.
    markerRow("COI")->clear();
    go("next", codons->edit());
    ASSERT_TRUE(row("COI"));
    EXPECT_FALSE(row("COI")->isSubset());
    go("next", after);
    EXPECT_EQ(codons->metas.size(), 1u);
    EXPECT_TRUE(codons->metas.contains("16S"));
}

TEST_F(CodonsStep, WarnsWhenASubsetMarkerIsTrimmed) {
    auto* warning = page()->ui().page->findChild<QLabel*>("trimWarning");
    ASSERT_TRUE(warning);
    trimmedAs({"COI", "rag1"});
    // Trimmed markers alone raise no warning; a marker must be both trimmed and subset.
    EXPECT_FALSE(warning->isVisible()) << "no subset marker is trimmed";

    row("rag1")->subset();
    EXPECT_TRUE(warning->isVisible()) << "refreshed when subsetting changes";
    EXPECT_TRUE(warning->text().contains("rag1")) << warning->text().toStdString();
    // COI is trimmed too but not yet subset, so it is not named.
    EXPECT_FALSE(warning->text().contains("COI"));
    row("COI")->subset();
    // The names are listed in sorted order, not in the order of subsetting: rag1 was subset first,
    // yet COI precedes it.
    EXPECT_TRUE(warning->text().contains("COI, rag1")) << warning->text().toStdString();

    // Renamed on the Markers page, the warning names it as it will be exported.
    go("back", filter);
    markerRow("COI")->rename("COX1");
    go("next", codons->edit());
    EXPECT_TRUE(warning->text().contains("COX1, rag1")) << warning->text().toStdString();

    select({"COI", "rag1"});
    page()->ui().button("clear")->click();
    EXPECT_FALSE(warning->isVisible());

    // Checked again on entry: the trim decision may have changed meanwhile.
    row("16S")->subset();
    go("back", filter);
    // Set while the Markers page is showing, so only the entry check can notice it. COI and rag1
    // were cleared above, which leaves 16S as the one marker both subset and trimmed.
    trimmedAs({"COI", "16S", "rag1", "tyr"});
    go("next", codons->edit());
    EXPECT_TRUE(warning->isVisible());
    EXPECT_TRUE(warning->text().contains("16S"));
}

}  // namespace
}  // namespace loomset::gui::testing
