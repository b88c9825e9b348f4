// The Markers page on a real step machine, fed a model loaded from real files: the rows and
// their states, the editing rules, Delete / Undo on several rows, the Next check and its
// message, decisions kept across Back and Next, rebuilding after a file was removed, and the
// timestamps the later steps rely on.

#include <gtest/gtest.h>

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>
#include <map>

#include "common/widgets/header.h"
#include "common/widgets/navigation_footer.h"
#include "common/widgets/push_button.h"
#include "common/widgets/tool_dialog.h"
#include "gui/items/info_label.h"
#include "gui/items/view_search_widget.h"
#include "gui/machine/step_state_machine.h"
#include "gui/model/file_info.h"
#include "gui/model/project.h"
#include "gui/step_progress_bar/step_progress_bar.h"
#include "gui/steps/filter/filter_item.h"
#include "gui/steps/filter/step_filter.h"
#include "library/util/error.h"
#include "support/dialog_seam_guard.h"
#include "support/test_support.h"
#include "tests/gui/support/gui_app.h"
#include "tests/gui/support/step_frame.h"

namespace loomset::gui::testing {
namespace {

namespace fs = std::filesystem;
using loomset::testing::gui_wait_until;
using model::Translation;

// The message is compared exactly, including the space before the line break.
const QString kNoMarkers = QStringLiteral("Cannot continue because \nall markers are deleted.");

// The window frame around a machine with the stand-in, the Markers step and a step after it.
class FilterStep : public ::testing::Test, protected StepFrame {
protected:
    void SetUp() override {
        // The steps are added in the order Next follows. The plain step after the Markers page
        // does nothing itself; it gives Next somewhere to go, so a test can tell a page that was
        // left from one that refused.
        filter = machine->addStep<StepFilter>(QStringLiteral("filter"), QStringLiteral("Markers"));
        after = machine->addStep<StepState>(QStringLiteral("align_options"), QStringLiteral("Align"));
        ASSERT_TRUE(start(800, 600));
    }

    // What the Files step does after a load: the files join the model, then its timestamp.
    void load(const std::vector<fs::path>& paths) {
        // The qualified name is needed because this load() hides the one in StepFrame; an
        // unqualified call would call itself. The results are matched to the paths by index and
        // kept under the file name, such as "COI.fas".
        const auto loaded = StepFrame::load(paths);
        for (std::size_t i = 0; i < paths.size(); ++i)
            files[paths[i].filename().string()] = loaded[i];
    }
    void loadExamples() { load(example_files()); }

    void click(const char* name) { footer->button(name)->click(); }
    void activate() {
        ASSERT_NO_FATAL_FAILURE(WindowFrame::activate());
        // The tests send F2, F3, Delete, Undo and Return to the list, and editing and shortcuts
        // need both an active window and the focus.
        list()->setFocus();
    }

    TreeWidget* list() const { return filter->ui().list; }
    // Rows are looked up by the marker's name as read, not the name shown: row("COI") still finds
    // the row after it was renamed to COX1. The result is null when the marker is not in the list.
    FilterItem* row(const std::string& name) const { return marker_row<FilterItem>(list(), name); }
    // The name editor open on the list, if any (closed editors linger hidden until deleted).
    QLineEdit* editor() const {
        for (auto* line : list()->viewport()->findChildren<QLineEdit*>())
            if (line->isVisible()) return line;
        return nullptr;
    }
    QStringList shownNames() const { return shown_rows(list()); }
    QString summary(InfoLabel* label) const { return label->value().toString(); }
    // toInt() gives 0 for a value that is not a number, so a 0 here does not tell a real count
    // from an emptied label.
    int renamed() const { return filter->ui().count("renamed")->value().toInt(); }
    int deleted() const { return filter->ui().count("deleted")->value().toInt(); }
    void select(const std::vector<std::string>& names) {
        // The selection is replaced, not extended, so a handler called next works on exactly the
        // rows named here.
        list()->clearSelection();
        for (const auto& name : names)
            row(name)->setSelected(true);
    }
    // Types `text` into the name cell's editor and commits it with Return, as a user does.
    void typeName(const std::string& name, const QString& text) {
        activate();
        list()->setCurrentItem(row(name));
        QTest::keyClick(list(), Qt::Key_F2);
        auto* line = editor();
        ASSERT_TRUE(line) << "no editor opened";
        // setText() replaces the whole name in one step and also allows an empty text, which is
        // how the empty edit of the scenarios is made.
        line->setText(text);
        QTest::keyClick(line, Qt::Key_Return);
        // The closed editor has to be gone before the row is checked or another edit begins,
        // because editor() returns the first visible one it finds.
        ASSERT_TRUE(gui_wait_until([&] { return !editor(); }));
    }

    // Next on the Markers page is refused with the message box, and the page stays.
    void expectNextRefused(loomset::testing::DialogSeamGuard& seam) {
        // Counting from the present number lets the helper work with a guard that has already
        // recorded other boxes.
        const auto before = seam.shown().size();
        seam.answer(QMessageBox::Ok);
        click("next");
        ASSERT_TRUE(gui_wait_until([&] { return seam.shown().size() == before + 1; }));
        // Pending work is finished before the page is checked, so a page change that came only
        // after the message would be noticed.
        settle();
        EXPECT_TRUE(in(filter));
        EXPECT_EQ(seam.shown().back().kind, "message");
        EXPECT_EQ(seam.shown().back().text, kNoMarkers);
        EXPECT_EQ(seam.shown().back().title, "Loomset");
    }

    StepFilter* filter = nullptr;
    StepState* after = nullptr;
    std::map<std::string, std::shared_ptr<model::File>> files;
};

TEST_F(FilterStep, ListsEveryMarkerOfEveryFileWithItsCounts) {
    loadExamples();
    go("next", filter);
    EXPECT_EQ(header->findChild<QLabel*>("taskTitle")->text(), "Filter Markers");
    EXPECT_EQ(header->findChild<QLabel*>("description")->text(), "Rename or delete markers");
    EXPECT_TRUE(footer->button("back")->isEnabled());
    EXPECT_TRUE(footer->button("next")->isEnabled());

    auto* head = list()->headerItem();
    const QStringList titles{"Name", "Action", "Samples", "Nucleotides", "Missing", "Uniform"};
    const QStringList tips{"Gene name",
                           "Pending action",
                           "Total number of sequences",
                           "Total number of nucleotide characters",
                           "Proportion of missing data",
                           "Are all sequences of the same length?"};
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(head->text(column), titles[column]);
        EXPECT_EQ(head->toolTip(column), tips[column]);
        // The alignment value can also hold vertical flags; the mask leaves the horizontal part.
        // The two text columns are aligned left, the four with figures right.
        EXPECT_EQ(head->textAlignment(column) & int(Qt::AlignHorizontal_Mask),
                  int(column < 2 ? Qt::AlignLeft : Qt::AlignRight));
    }
    // Sorted by name, letter case ignored.
    EXPECT_EQ(shownNames(), (QStringList{"16S", "COI", "rag1", "tyr"}));
    const auto charsets = input->data.charsets();
    for (const auto& [name, charset] : charsets) {
        auto* item = row(name);
        ASSERT_TRUE(item) << name;
        // This compares pointers, not contents: an edit on the row must reach the record the model
        // holds, and a copy would not do that.
        EXPECT_EQ(item->charset(), charset) << "rows share the model's records";
        EXPECT_EQ(item->text(1), "-");
        EXPECT_EQ(item->text(2), QString::number(charset->samples_len()));
        // The English locale groups the digits whatever the machine's own setting is, so 1234 is
        // expected as "1,234".
        EXPECT_EQ(item->text(3), QLocale(QLocale::English).toString(qlonglong(charset->nucleotides())));
        EXPECT_TRUE(item->text(4).endsWith('%'));
        EXPECT_EQ(item->text(5), QString::fromStdString(charset->uniform));
        // A tree item carries its flags for the whole row, so being editable here does not limit
        // editing to one column. That limit has its own test below.
        EXPECT_TRUE(item->flags() & Qt::ItemIsEditable);
        EXPECT_EQ(item->childCount(), 0);
    }
    EXPECT_EQ(summary(filter->ui().markers), "4");
    EXPECT_EQ(renamed(), 0);
    EXPECT_EQ(deleted(), 0);
    EXPECT_EQ(filter->ui().markers->toolTip(), "Total number of markers.");
    EXPECT_EQ(filter->ui().count("renamed")->toolTip(), "Markers pending renaming.");
    EXPECT_EQ(filter->ui().count("deleted")->toolTip(), "Markers pending deletion.");
}

TEST_F(FilterStep, RowStatesShowInCellsFontsAndCounts) {
    loadExamples();
    go("next", filter);
    auto* coi = row("COI");
    // The row's state follows from its record's translation: the name as read shows "-", a
    // different name shows "Rename", and no value shows "Delete". Here COI passes through COX1 and
    // no value, then returns to COI.
    coi->rename("COX1");
    EXPECT_EQ(coi->text(0), "COX1");
    EXPECT_EQ(coi->text(1), "Rename");
    EXPECT_TRUE(coi->font(0).bold());
    EXPECT_FALSE(coi->font(0).strikeOut());
    EXPECT_EQ(*files["COI.fas"]->charsets.at("COI")->translation, "COX1")
        << "written through to the file's record";
    EXPECT_EQ(renamed(), 1);

    coi->remove();
    EXPECT_EQ(coi->text(0), "COI") << "a deleted marker shows its name as read";
    EXPECT_EQ(coi->text(1), "Delete");
    EXPECT_TRUE(coi->font(0).bold());
    EXPECT_TRUE(coi->font(0).strikeOut());
    EXPECT_FALSE(coi->charset()->translation);
    // Deleting replaces the rename, so the marker moves from one count to the other and is never
    // in both.
    EXPECT_EQ(renamed(), 0);
    EXPECT_EQ(deleted(), 1);

    coi->clear();
    EXPECT_EQ(coi->text(1), "-");
    EXPECT_FALSE(coi->font(0).bold());
    EXPECT_FALSE(coi->font(0).strikeOut());
    // Clear returns to the name as read. The earlier COX1 was dropped by the deletion and does not
    // come back.
    EXPECT_EQ(coi->charset()->translation, "COI");
    EXPECT_EQ(deleted(), 0);
}

// Edits typed into the name cell, one after the other on the same marker, as a user does.
struct EditStep {
    // `text` matters only for Type; the other two kinds act on the selected row and leave it
    // empty.
    enum Kind { Type, Clear, Delete } kind;
    QString text;
    const char* action;  // shown in the Action column afterwards
    QString shown;       // shown in the Name column afterwards
};

struct EditScenario {
    // Becomes the last part of the generated test's name, so it has to be unique in the list and
    // made of letters, digits or underscores.
    const char* name;
    std::vector<EditStep> steps;
};

// WithParamInterface adds the parameter to a fixture that already derives from Test; deriving from
// TestWithParam as well would bring in Test a second time.
class FilterEditing : public FilterStep, public ::testing::WithParamInterface<EditScenario> {};

TEST_P(FilterEditing, FollowsTheRules) {
    loadExamples();
    go("next", filter);
    // The steps run on one row without a reset between them, and the row is checked after each, so
    // a scenario tests how an edit depends on the state before it.
    for (const auto& step : GetParam().steps) {
        switch (step.kind) {
            case EditStep::Type:
                typeName("16S", step.text);
                break;
            case EditStep::Clear:
                select({"16S"});
                filter->handleClear();
                break;
            case EditStep::Delete:
                select({"16S"});
                filter->handleDelete();
                break;
        }
        auto* item = row("16S");
        EXPECT_EQ(item->text(1), step.action) << "after " << step.kind << " " << step.text.toStdString();
        EXPECT_EQ(item->text(0), step.shown);
        // Only 16S is ever edited, so each count is 1 or 0 and can be worked out from the expected
        // action.
        EXPECT_EQ(renamed(), QString(step.action) == "Rename" ? 1 : 0);
        EXPECT_EQ(deleted(), QString(step.action) == "Delete" ? 1 : 0);
    }
}

// The name as read has two meanings. After a rename to rrnL, typing 16S takes the rename back. On
// a deleted row 16S is what the cell already shows, so committing it changes nothing and the
// deletion stays; Clear is needed to lift it. An empty name is ignored in any state tried here.
INSTANTIATE_TEST_SUITE_P(Scenarios, FilterEditing,
                         ::testing::Values(EditScenario{"RenameClearRenameAgain",
                                                        {{EditStep::Type, "rrnL", "Rename", "rrnL"},
                                                         {EditStep::Clear, {}, "-", "16S"},
                                                         {EditStep::Type, "rrnL", "Rename", "rrnL"}}},
                                           EditScenario{"EmptyEditLeavesTheRow",
                                                        {{EditStep::Type, "", "-", "16S"},
                                                         {EditStep::Type, "rrnL", "Rename", "rrnL"},
                                                         {EditStep::Type, "", "Rename", "rrnL"}}},
                                           EditScenario{"NameAsReadUndoesARename",
                                                        {{EditStep::Type, "rrnL", "Rename", "rrnL"},
                                                         {EditStep::Type, "16S", "-", "16S"}}},
                                           EditScenario{"ShownNameLeavesADeletionClearRestores",
                                                        {{EditStep::Delete, {}, "Delete", "16S"},
                                                         {EditStep::Type, "16S", "Delete", "16S"},
                                                         {EditStep::Clear, {}, "-", "16S"}}},
                                           EditScenario{"NewNameOnADeletedMarkerRenames",
                                                        {{EditStep::Delete, {}, "Delete", "16S"},
                                                         {EditStep::Type, "mt16S", "Rename", "mt16S"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilterStep, OnlyTheNameCellIsEdited) {
    loadExamples();
    go("next", filter);
    activate();
    auto* tyr = row("tyr");
    // Starting to edit the Samples cell edits the name.
    list()->edit(list()->indexFromItem(tyr, 2));
    auto* line = editor();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(), "tyr");
    // Both rectangles are in the viewport's coordinates, so the check shows that the editor opened
    // over the Name cell and not over the Samples cell that was asked for.
    EXPECT_TRUE(list()->visualRect(list()->indexFromItem(tyr, 0)).contains(line->geometry().center()));
    QTest::keyClick(line, Qt::Key_Escape);
    ASSERT_TRUE(gui_wait_until([&] { return !editor(); }));

    // Double-clicking the Nucleotides cell, then Enter on a row, edit the name too.
    const QRect cell = list()->visualRect(list()->indexFromItem(tyr, 3));
    // visualRect() is relative to the viewport, so the double-click has to go there and not to the
    // list widget, whose origin differs by the header and the frame.
    loomset::testing::gui_double_click(list()->viewport(), cell.center());
    ASSERT_TRUE(gui_wait_until([&] { return editor(); }));
    EXPECT_EQ(editor()->text(), "tyr");
    EXPECT_TRUE(list()->visualRect(list()->indexFromItem(tyr, 0)).contains(editor()->geometry().center()));
    QTest::keyClick(editor(), Qt::Key_Escape);
    ASSERT_TRUE(gui_wait_until([&] { return !editor(); }));
    list()->setFocus();
    // The current cell is in the Missing column, so Return has to lead to the name from there too.
    list()->setCurrentItem(row("rag1"), 4);
    QTest::keyClick(list(), Qt::Key_Return);
    ASSERT_TRUE(gui_wait_until([&] { return editor(); }));
    EXPECT_EQ(editor()->text(), "rag1");
    QTest::keyClick(editor(), Qt::Key_Escape);

    // Nothing may write another column.
    try {
        // Writes to the item directly, past the list's own redirection to the name cell, so the
        // item itself has to refuse. The error names the column, and the checks after it show that
        // neither the cell nor the record was changed.
        tyr->setData(1, Qt::EditRole, QStringLiteral("Rename"));
        ADD_FAILURE() << "an edit of the Action column was taken";
    } catch (const ValueError& error) {
        EXPECT_STREQ(error.what(), "Cannot edit FilterItem column: 1");
    }
    EXPECT_EQ(tyr->text(1), "-");
    EXPECT_EQ(tyr->charset()->translation, "tyr");
}

TEST_F(FilterStep, DeleteKeyOnThreeRowsAndUndoBringsThemBack) {
    loadExamples();
    go("next", filter);
    activate();
    select({"COI", "rag1", "tyr"});
    QTest::keySequence(list(), QKeySequence::Delete);
    EXPECT_EQ(deleted(), 3);
    EXPECT_EQ(row("16S")->text(1), "-");
    for (const char* name : {"COI", "rag1", "tyr"})
        EXPECT_EQ(row(name)->text(1), "Delete") << name;

    // The three rows are still selected from the deletion, which matters because the action
    // applies to the selection.
    QTest::keySequence(list(), QKeySequence::Undo);
    EXPECT_EQ(deleted(), 0);
    for (const char* name : {"COI", "rag1", "tyr"})
        EXPECT_EQ(row(name)->charset()->translation, name);

    // With nothing selected the buttons change nothing.
    row("COI")->rename("COX1");
    list()->clearSelection();
    filter->ui().button("delete")->click();
    filter->ui().button("clear")->click();
    EXPECT_EQ(deleted(), 0);
    EXPECT_EQ(renamed(), 1);
    // The buttons act on the selection like the keys.
    select({"COI", "16S"});
    filter->ui().button("delete")->click();
    EXPECT_EQ(deleted(), 2);
    EXPECT_EQ(renamed(), 0);
    filter->ui().button("clear")->click();
    EXPECT_EQ(deleted(), 0);
    // COI had been renamed to COX1 before it was deleted, and clearing skips that step and goes
    // straight to the name as read.
    EXPECT_EQ(row("COI")->text(0), "COI");
}

TEST_F(FilterStep, SearchFindsTheNextMarkerByName) {
    loadExamples();
    go("next", filter);
    activate();
    auto* search = filter->ui().search;
    // The text is a pattern and letter case is ignored: "^R" finds rag1 but not tyr, which has its
    // r at the end. Starting from 16S, the search passes over COI.
    search->setText(QStringLiteral("^R"));
    list()->setCurrentItem(row("16S"));
    QTest::keyClick(list(), Qt::Key_F3);
    EXPECT_EQ(list()->currentItem(), row("rag1"));
    // The new name begins with R, so the row becomes a second match after rag1. Its name as read,
    // tyr, would not match.
    row("tyr")->rename("RPL");
    QTest::keyClick(list(), Qt::Key_F3);
    EXPECT_EQ(list()->currentItem(), row("tyr")) << "searches the names shown";
    QTest::keyClick(list(), Qt::Key_F3);
    EXPECT_EQ(list()->currentItem(), row("rag1")) << "wraps around";
}

TEST_F(FilterStep, NextIsRefusedWhileEveryMarkerIsDeleted) {
    loadExamples();
    go("next", filter);
    loomset::testing::DialogSeamGuard seam;
    list()->selectAll();
    filter->handleDelete();
    ASSERT_EQ(deleted(), 4);

    expectNextRefused(seam);

    select({"tyr"});
    filter->handleClear();
    go("next", after);
    EXPECT_EQ(seam.shown().size(), 1u) << "no message once a marker is kept";
    // The map holds decisions, not the full list: a deleted marker has an entry without a value,
    // and tyr, kept under its own name, has no entry.
    EXPECT_EQ(filter->project().translation,
              (Translation{{"16S", std::nullopt}, {"COI", std::nullopt}, {"rag1", std::nullopt}}));
}

TEST_F(FilterStep, NextWithNoMarkersShowsTheSameMessage) {
    // A loaded model without a single marker.
    input->touch();
    go("next", filter);
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    // A list that was built and found empty shows "0", unlike a cleared page, which shows "-".
    EXPECT_EQ(summary(filter->ui().markers), "0");
    loomset::testing::DialogSeamGuard seam;
    expectNextRefused(seam);
    // Back is never refused.
    go("back", input);
}

TEST_F(FilterStep, BackAndNextWithoutChangesKeepDecisionsAndTimestamp) {
    loadExamples();
    go("next", filter);
    // Revisions are compared by order and equality, never by a fixed number. Later steps can tell
    // from them whether their results still fit, so raising one without a real change would cost
    // needless work.
    const int built = filter->project().revisions.revision(model::Stage::Markers);
    EXPECT_GT(built, filter->project().revisions.revision(model::Stage::Files));
    // Leaving without any decision does not touch the markers stage.
    go("next", after);
    EXPECT_EQ(filter->project().revisions.revision(model::Stage::Markers), built);
    EXPECT_TRUE(filter->project().translation.empty());
    go("back", filter);

    row("COI")->rename("COX1");
    row("16S")->remove();
    // The pointer is kept to recognise the row later: a rebuilt list would hold new items, even if
    // they showed the same text.
    auto* rag1 = row("rag1");
    go("next", after);
    const int decided = filter->project().revisions.revision(model::Stage::Markers);
    EXPECT_GT(decided, built);
    // rag1 and tyr are missing because nothing was decided about them.
    const Translation expected{{"COI", "COX1"}, {"16S", std::nullopt}};
    EXPECT_EQ(filter->project().translation, expected);

    // Back to the Files step and on again, files unchanged: same rows, same decisions.
    go("back", filter);
    go("back", input);
    go("next", filter);
    EXPECT_EQ(row("rag1"), rag1) << "the list was not rebuilt";
    EXPECT_EQ(row("COI")->text(0), "COX1");
    EXPECT_EQ(row("16S")->text(1), "Delete");
    EXPECT_EQ(renamed(), 1);
    EXPECT_EQ(deleted(), 1);
    go("next", after);
    // Passing through the page again with the same decisions must not raise the revision, even
    // though the map is handed over once more.
    EXPECT_EQ(filter->project().revisions.revision(model::Stage::Markers), decided);
    EXPECT_EQ(filter->project().translation, expected);

    // A change made and undone before leaving is no change either.
    go("back", filter);
    row("tyr")->rename("TYR");
    row("tyr")->clear();
    go("next", after);
    EXPECT_EQ(filter->project().revisions.revision(model::Stage::Markers), decided);
}

TEST_F(FilterStep, RemovingAFileRebuildsWithoutItsMarkersAndKeepsTheOthers) {
    loadExamples();
    go("next", filter);
    row("rag1")->rename("RAG1");
    row("16S")->remove();
    row("COI")->rename("COX1");
    go("back", input);
    // Taken after going back, so the comparison below covers only what the rebuild does.
    const int before = filter->project().revisions.revision(model::Stage::Markers);

    // The Files step removes COI.fas and marks itself changed.
    ASSERT_TRUE(input->data.remove_file(*files["COI.fas"]));
    // Removing the file changes the data, and touch() marks the change. Both are needed: while the
    // files count as unchanged, the Markers page keeps its rows, as the previous test shows, and
    // COI would stay listed.
    input->touch();
    go("next", filter);
    EXPECT_GT(filter->project().revisions.revision(model::Stage::Markers), before);
    // The rebuilt list shows the new name RAG1, so a decision made before the rebuild is carried
    // over to the new row.
    EXPECT_EQ(shownNames(), (QStringList{"16S", "RAG1", "tyr"}));
    EXPECT_EQ(row("COI"), nullptr);
    EXPECT_EQ(row("16S")->text(1), "Delete");
    EXPECT_TRUE(row("16S")->font(0).strikeOut());
    EXPECT_EQ(row("rag1")->text(1), "Rename");
    EXPECT_EQ(summary(filter->ui().markers), "3");
    // Two markers were renamed before, rag1 and COI. The rename of COI left with its file, so the
    // count falls to 1 and the map below has no entry for it.
    EXPECT_EQ(renamed(), 1);
    EXPECT_EQ(deleted(), 1);

    go("next", after);
    EXPECT_EQ(filter->project().translation, (Translation{{"rag1", "RAG1"}, {"16S", std::nullopt}}));
}

TEST_F(FilterStep, FilesOfOtherToolsJoinTheListInLoadOrder) {
    const auto corpus = loomset::testing::corpus_dir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus on this machine";
    loadExamples();
    // The second load adds to the model instead of replacing it: the 4 example markers and one
    // from each of these three files make 7.
    load({corpus / "phangorn" / "woodmouse.fasta", corpus / "iqtree" / "example.phy",
          corpus / "ncl" / "dnarelaxedphylip_rana.phy"});
    go("next", filter);
    const auto charsets = input->data.charsets();
    ASSERT_EQ(charsets.size(), 7u);
    EXPECT_EQ(list()->topLevelItemCount(), 7);
    EXPECT_EQ(summary(filter->ui().markers), "7");
    for (const auto& [name, charset] : charsets)
        EXPECT_EQ(row(name)->text(2), QString::number(charset->samples_len())) << name;
    // Everything but one marker of another tool's file deleted: Next passes, and the map
    // names every other marker.
    list()->selectAll();
    filter->handleDelete();
    select({"woodmouse"});
    filter->handleClear();
    go("next", after);
    // Seven markers without the one that is kept leave six entries, each of them a deletion.
    EXPECT_EQ(filter->project().translation.size(), 6u);
    EXPECT_FALSE(filter->project().translation.contains("woodmouse"));
    EXPECT_FALSE(filter->project().translation.at("example").has_value());
}

TEST_F(FilterStep, ClearEmptiesTheListAndTheMap) {
    loadExamples();
    go("next", filter);
    row("COI")->remove();
    go("next", after);
    // Makes sure there is something to lose, since the check for an empty map after clear() would
    // otherwise pass without clear() doing anything.
    ASSERT_FALSE(filter->project().translation.empty());
    machine->clear();  // as New does: the project and every step
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_TRUE(filter->project().translation.empty());
    EXPECT_EQ(summary(filter->ui().markers), "-");
    EXPECT_EQ(deleted(), 0);
}

}  // namespace
}  // namespace loomset::gui::testing
