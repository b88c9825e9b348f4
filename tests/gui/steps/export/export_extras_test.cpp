// The Export page's extra options in the real window: the validation, exclusion and tree
// blocks, their three dialogs (what they load, what OK, Cancel, Reset and the window's close
// button store), and the tree boxes, offered only while every kept marker is aligned or of
// uniform length, as a user reaches the page through the wizard with the real MAFFT.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <string_view>

#include "common/param/entry_widget.h"
#include "common/widgets/navigation_footer.h"
#include "gui/items/marker_list_page.h"
#include "gui/machine/step_state_machine.h"
#include "gui/main/main_window.h"
#include "gui/steps/align/step_align_options.h"
#include "gui/steps/align/step_align_sets.h"
#include "gui/steps/align/step_align_sets_edit.h"
#include "gui/steps/export/diagnoser_options_dialog.h"
#include "gui/steps/export/exclusion_options_dialog.h"
#include "gui/steps/export/fasttree_view.h"
#include "gui/steps/export/step_export.h"
#include "gui/steps/export/step_export_edit.h"
#include "gui/steps/export/tree_options_dialog.h"
#include "gui/steps/filter/filter_list.h"
#include "gui/steps/filter/step_filter.h"
#include "support/dialog_seam_guard.h"
#include "support/test_support.h"
#include "tests/common/param/view_support.h"
#include "tests/gui/support/gui_app.h"
#include "tests/gui/support/wizard_test.h"

namespace loomset::gui::testing {
namespace {

namespace fs = std::filesystem;
using loomset::testing::gui_wait_until;

// Returns the entries in list order, so comparing the result with a QStringList checks the order
// of the offered models as well as their names.
QStringList itemTexts(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Replaces the entry's text key by key, as a user types it (the validator sees every key),
// without Return, which would press the dialog's default button.
void typeText(QLineEdit* entry, const QString& text) {
    // Backspace on the selected text empties the entry before any key of the new text arrives.
    // With an empty `text` no further key is sent, so the entry stays empty; the test of a
    // coefficient that is no number relies on that.
    entry->setFocus();
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Backspace);
    QTest::keyClicks(entry, text);
}

// Types into a parameter entry and leaves it with Tab, which finishes the edit.
void typeAndLeave(QLineEdit* entry, const QString& text) {
    typeText(entry, text);
    // Losing the focus is what ends the edit, so the dialog's window has to be active by now. The
    // tests read the stored parameter right after this call.
    QTest::keyClick(entry, Qt::Key_Tab);
}

// Waits until a dialog closed by the test is gone (they are destroyed when closed).
template <class Dialog>
bool destroyed(const QPointer<Dialog>& dialog) {
    // A QPointer turns null when its object is destroyed. Take the guard before clicking the
    // button that closes the dialog, and leave the raw pointer alone afterwards, since it may
    // dangle as soon as the click has been handled.
    return gui_wait_until([&] { return dialog.isNull(); });
}

// Works on the page in a real main window without loading files or walking the wizard: tests write
// the page's parameters directly, open a dialog through the page's own button, and read the
// parameters back after the dialog has closed.
class ExportExtrasPage : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<Main>(QStringList{});
        // The page is borrowed from the window's state machine, so the pointer holds only as long
        // as `window` lives. The cast is unchecked and relies on the state named "export" being a
        // StepExport.
        page = static_cast<StepExport*>(window->machine->states.at("export"))->editPage();
        window->show();
    }
    void TearDown() override { window->onReject(); }

    // Clicks the page's button and returns the dialog it opened over the window.
    template <class Dialog>
    Dialog* open(QPushButton* button) {
        // The click has to return while the dialog is still open, so this helper suits dialogs
        // that are shown without a nested event loop. A disabled button ignores click(), and the
        // count below would then be 0.
        button->click();
        // The search covers the whole tree of children under the window, so a dialog of the same
        // type left over from an earlier step would be counted too. Tests that open a second one
        // therefore wait for destroyed() first.
        auto dialogs = window->findChildren<Dialog*>();
        EXPECT_EQ(dialogs.size(), 1) << "one dialog, made anew for each click";
        // EXPECT_EQ records the failure but goes on, so this return keeps front() from being
        // called on an empty list. Callers check the result with ASSERT_TRUE before they use it.
        if (dialogs.size() != 1) return nullptr;
        auto* dialog = dialogs.front();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->isModal());
        EXPECT_EQ(dialog->windowTitle(), window->title());
        return dialog;
    }
    // Makes trees available as the page does on entry when all markers allow them.
    void treesAvailable() {
        // The flag comes first because updatePhyloLayout() shows or hides the tree widgets
        // according to it. No marker is looked at here, so the tree options can be tested without
        // any loaded data.
        page->phyloAvailable = true;
        page->updatePhyloLayout();
        page->handlePhyloUpdate();
    }
    TreeOptionsDialog* openTrees() {
        treesAvailable();
        // The options button is enabled only while a tree box is checked, and click() on a
        // disabled button does nothing, so without this no dialog would open.
        page->phyloConcat->setChecked(true);
        auto* dialog = open<TreeOptionsDialog>(page->phyloConfig);
        if (dialog) {
            // Focus changes need an active window: typeAndLeave() depends on Tab taking the focus
            // out of an entry, which is what finishes the edit.
            dialog->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        }
        return dialog;
    }
    template <class Editor>
    static Editor* editor(TreeOptionsDialog* dialog, const char* key) {
        // `key` is the name of a parameter field, such as "ncat", and the caller states the widget
        // class it expects for it. Callers that go on to use the result several times check it for
        // null first.
        return loomset::testing::editorOf<Editor>(dialog->view, key);
    }
    // The tree options exist twice on the page, as this parameter tree behind the dialog's view
    // and as the plain `phyloParams`. Several checks compare both, because an edit has to arrive
    // in both.
    const Group& tree() const { return *page->phyloParamTree; }

    std::unique_ptr<Main> window;
    StepExportEdit* page = nullptr;
};

TEST_F(ExportExtrasPage, BlockTextsAndStartingState) {
    EXPECT_EQ(page->diagnoserConfig->text(), "Data validation options");
    EXPECT_EQ(page->diagnoserConfig->toolTip(),
              "Select between a series of diagnostic options \nfor data validation.");
    EXPECT_EQ(page->exclusionConfig->text(), "Exclude missing samples");
    EXPECT_EQ(page->exclusionConfig->toolTip(),
              "Exclude samples with excess of missing data \nbased on missing markers or positions.");
    EXPECT_EQ(page->diagnoserConfig->maximumWidth(), 200);
    EXPECT_EQ(page->phyloConfig->maximumWidth(), 200);
    // The sentence is searched for by its text among the labels below the page's widget. One match
    // is enough: the flag keeps its value once it is true, whatever labels follow.
    bool line = false;
    for (auto* label : page->widget->findChildren<QLabel*>())
        line = line || label->text() == "You may additionally calculate phylogenetic trees using FastTree.";
    EXPECT_TRUE(line);
    EXPECT_EQ(page->phyloWarning->text(),
              "↪ Only available if all sequences are aligned / of uniform length.");
    EXPECT_EQ(page->phyloConcat->text(), "Calculate tree for the concatenated alignment.");
    EXPECT_EQ(page->phyloAll->text(), "Calculate trees for each single-gene alignment.");
    for (auto* box : {page->phyloConcat, page->phyloAll})
        EXPECT_EQ(box->toolTip(), "Requires that all genes are aligned (eg. with MAFFT).");
    EXPECT_EQ(page->phyloConfig->text(), "FastTree options");

    // Nothing computed yet: no trees, the warning instead.
    EXPECT_FALSE(page->phyloAvailable);
    // isHidden() reports the widget's own hidden state. isVisible() would also be false for a
    // widget whose parent is not on screen, so it could not tell a hidden tree box from one on a
    // page that is not being shown.
    EXPECT_FALSE(page->phyloWarning->isHidden());
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{page->phyloConcat, page->phyloAll, page->phyloConfig})
        EXPECT_TRUE(hidden->isHidden());
    EXPECT_EQ(page->diagnoserParams, model::DiagnoserParams{});
    EXPECT_FALSE(page->exclusionParams.by_site);
    EXPECT_FALSE(page->exclusionParams.by_marker);
    EXPECT_EQ(page->exclusionParams.maximum_missing_sites, 90.0);
    EXPECT_EQ(page->exclusionParams.maximum_missing_markers, 90.0);
    // Never opened, the options keep the driver's defaults (jtt with nucleotides).
    EXPECT_EQ(page->phyloParams.maps(), engines::treebridge::FastTreeParams{}.maps());
}

TEST_F(ExportExtrasPage, TreeOptionsButtonOnlyWithACheckedTreeBox) {
    treesAvailable();
    EXPECT_TRUE(page->phyloWarning->isHidden());
    EXPECT_FALSE(page->phyloConcat->isHidden());
    EXPECT_FALSE(page->phyloAll->isHidden());
    EXPECT_FALSE(page->phyloConfig->isHidden());
    struct Case {
        bool concat, all, enabled;
    };
    // Each case starts from the state the previous one left, so the order matters: one box on,
    // both on, the first off while the second stays on, then both off. The third case shows that
    // unchecking one box does not disable the button while the other is still checked.
    for (const auto& c : {Case{true, false, true}, Case{true, true, true}, Case{false, true, true},
                          Case{false, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "concat " << c.concat << ", all " << c.all);
        page->phyloConcat->setChecked(c.concat);
        page->phyloAll->setChecked(c.all);
        EXPECT_EQ(page->phyloConfig->isEnabled(), c.enabled);
    }
    // Trees no longer available: both boxes are unchecked as they are hidden.
    page->phyloConcat->setChecked(true);
    page->phyloAll->setChecked(true);
    // Unlike treesAvailable(), this does not call handlePhyloUpdate(), so updatePhyloLayout()
    // alone has to lead to the unchecked boxes and the disabled button.
    page->phyloAvailable = false;
    page->updatePhyloLayout();
    EXPECT_FALSE(page->phyloConcat->isChecked());
    EXPECT_FALSE(page->phyloAll->isChecked());
    EXPECT_FALSE(page->phyloConfig->isEnabled());
    EXPECT_FALSE(page->phyloWarning->isHidden());
}

TEST_F(ExportExtrasPage, DiagnoserDialogLoadsAndOkStores) {
    page->diagnoserParams.foreign = false;
    // The value differs from the default coefficient, 20.0, so a dialog that showed defaults
    // instead of the page's parameters would fail the text check below.
    page->diagnoserParams.iqr = 2.5;
    auto* dialog = open<DiagnoserOptionsDialog>(page->diagnoserConfig);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->report->isChecked());
    EXPECT_TRUE(dialog->disjoint->isChecked());
    EXPECT_FALSE(dialog->foreign->isChecked());
    EXPECT_FALSE(dialog->outliers->isChecked());
    EXPECT_EQ(dialog->iqr->text(), "2.5");
    EXPECT_EQ(dialog->report->text(), "Produce summary report tables.");
    EXPECT_EQ(dialog->outliers->text(), "Detect outlier sequences using Strayfinder.");
    EXPECT_EQ(dialog->iqrLabel->text(), " ↪ IQR coefficient:   ");
    EXPECT_EQ(dialog->iqr->toolTip(),
              "Coefficient multiplied by the interquartile range that helps \ndefine an outlier sequence "
              "(default is 1.0).");
    EXPECT_TRUE(dialog->okButton->isDefault());
    // The coefficient only matters with the outlier test.
    EXPECT_FALSE(dialog->iqr->isEnabled());
    EXPECT_FALSE(dialog->iqrLabel->isEnabled());
    dialog->outliers->click();
    EXPECT_TRUE(dialog->iqr->isEnabled());
    EXPECT_TRUE(dialog->iqrLabel->isEnabled());

    // Only non-negative decimals can be typed.
    typeText(dialog->iqr, "-1e3.5x");
    // Keys the validator refuses are dropped one at a time and the rest are kept: of "-1e3.5x" the
    // minus, the "e" and the "x" are refused, leaving 1, 3, the point and 5, which read 13.5.
    EXPECT_EQ(dialog->iqr->text(), "13.5");
    dialog->report->click();
    QPointer<DiagnoserOptionsDialog> guard(dialog);
    dialog->okButton->click();
    ASSERT_TRUE(destroyed(guard));
    // The result mixes three origins: `disjoint` and `foreign` come back as loaded, `report` and
    // `outliers` were each flipped by one click, and `iqr` was typed. A field that OK forgot or
    // exchanged with another would break the comparison.
    EXPECT_EQ(page->diagnoserParams,
              (model::DiagnoserParams{
                  .report = false, .disjoint = true, .foreign = false, .outliers = true, .iqr = 13.5}));
}

TEST_F(ExportExtrasPage, DiagnoserCoefficientThatIsNoNumberKeepsTheStoredOne) {
    // The validator lets both texts stand while typing, an emptied entry and a lone point, yet
    // neither converts to a number. OK therefore meets them and has to leave the stored
    // coefficient as it was.
    for (const QString& typed : {QString(), QStringLiteral(".")}) {
        SCOPED_TRACE(typed.toStdString());
        page->diagnoserParams = {};
        // The coefficient can be edited only with the outlier test on; otherwise the entry is
        // disabled and the typed keys would not reach it.
        page->diagnoserParams.outliers = true;
        auto* dialog = open<DiagnoserOptionsDialog>(page->diagnoserConfig);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->iqr->text(), "20.0");
        typeText(dialog->iqr, typed);
        // A null QString compares equal to an empty one, so the first round checks that the entry
        // really is empty.
        EXPECT_EQ(dialog->iqr->text(), typed);
        // A second change that is valid. Without it, an OK that stored nothing at all would look
        // the same as one that skipped only the coefficient.
        dialog->disjoint->click();
        QPointer<DiagnoserOptionsDialog> guard(dialog);
        dialog->okButton->click();
        ASSERT_TRUE(destroyed(guard));
        EXPECT_EQ(page->diagnoserParams.iqr, 20.0);
        EXPECT_FALSE(page->diagnoserParams.disjoint) << "the boxes are stored all the same";
    }
}

TEST_F(ExportExtrasPage, CancelOrClosingStoresNothing) {
    page->diagnoserParams.outliers = true;
    page->exclusionParams.by_marker = true;
    page->exclusionParams.maximum_missing_markers = 40.0;
    const auto diagnoser = page->diagnoserParams;
    // The second round reuses the same page, so it starts from the values set above only if the
    // first round stored nothing.
    for (const bool viaCancel : {true, false}) {
        SCOPED_TRACE(viaCancel ? "Cancel" : "the window's close button");
        auto* first = open<DiagnoserOptionsDialog>(page->diagnoserConfig);
        ASSERT_TRUE(first);
        for (auto* box : {first->report, first->disjoint, first->foreign, first->outliers})
            box->click();
        typeText(first->iqr, "3");
        QPointer<DiagnoserOptionsDialog> firstGuard(first);
        // click() returns nothing while close() returns a bool, so the cast gives both branches of
        // the conditional the type void.
        viaCancel ? first->cancelButton->click() : static_cast<void>(first->close());
        ASSERT_TRUE(destroyed(firstGuard));
        EXPECT_EQ(page->diagnoserParams, diagnoser);

        auto* second = open<ExclusionOptionsDialog>(page->exclusionConfig);
        ASSERT_TRUE(second);
        // These three edits would turn by_site on, by_marker off and the site maximum from 90 to
        // 10 if they were stored, so each has its own check below.
        second->bySite->click();
        second->byMarker->click();
        second->maximumMissingSites->setValue(10.0);
        QPointer<ExclusionOptionsDialog> secondGuard(second);
        viaCancel ? second->cancelButton->click() : static_cast<void>(second->close());
        ASSERT_TRUE(destroyed(secondGuard));
        EXPECT_FALSE(page->exclusionParams.by_site);
        EXPECT_TRUE(page->exclusionParams.by_marker);
        EXPECT_EQ(page->exclusionParams.maximum_missing_sites, 90.0);
        EXPECT_EQ(page->exclusionParams.maximum_missing_markers, 40.0);
    }
}

TEST_F(ExportExtrasPage, ExclusionDialogLoadsAndOkStores) {
    // The marker half is on at 12.5 while the site half stays off at 90. The two halves differ in
    // both box and number, so a dialog that swapped them would be noticed.
    page->exclusionParams.by_marker = true;
    page->exclusionParams.maximum_missing_markers = 12.5;
    auto* dialog = open<ExclusionOptionsDialog>(page->exclusionConfig);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->bySite->text(), "Maximum missing sites:");
    EXPECT_EQ(dialog->byMarker->text(), "Maximum missing markers:");
    EXPECT_FALSE(dialog->bySite->isChecked());
    EXPECT_TRUE(dialog->byMarker->isChecked());
    EXPECT_EQ(dialog->maximumMissingSites->value(), 90.0);
    EXPECT_EQ(dialog->maximumMissingMarkers->value(), 12.5);
    for (auto* field : {dialog->maximumMissingSites, dialog->maximumMissingMarkers}) {
        EXPECT_EQ(field->minimum(), 0.0);
        EXPECT_EQ(field->maximum(), 100.0);
        EXPECT_EQ(field->decimals(), 2);
        EXPECT_EQ(field->suffix(), " %");
        EXPECT_EQ(field->width(), 100);
    }
    EXPECT_EQ(dialog->maximumMissingSites->toolTip(), dialog->bySite->toolTip());
    // A field only matters with its box.
    EXPECT_FALSE(dialog->maximumMissingSites->isEnabled());
    EXPECT_TRUE(dialog->maximumMissingMarkers->isEnabled());
    dialog->bySite->click();
    dialog->byMarker->click();
    EXPECT_TRUE(dialog->maximumMissingSites->isEnabled());
    EXPECT_FALSE(dialog->maximumMissingMarkers->isEnabled());

    // Typed as a user does; a value beyond 100 is not taken.
    dialog->activateWindow();
    // Without an active window, setFocus() would not bring the keyboard focus to the field the
    // test types into.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    auto* sites = dialog->maximumMissingSites;
    sites->setFocus();
    sites->selectAll();
    QTest::keyClicks(sites, "250");
    // The check is only an upper bound: how many of the three keys the field accepts is left open,
    // as long as the value never passes its maximum of 100.
    EXPECT_LE(sites->value(), 100.0);
    // Whatever remained of "250" is selected so that "75" replaces it instead of being added to
    // it. In a spin box selectAll() leaves out the suffix, so " %" stays in place.
    sites->selectAll();
    QTest::keyClicks(sites, "75");
    QPointer<ExclusionOptionsDialog> guard(dialog);
    // OK is clicked without Tab or Return after the last digit, so a number still being edited has
    // to count as the field's value.
    dialog->okButton->click();
    ASSERT_TRUE(destroyed(guard));
    EXPECT_TRUE(page->exclusionParams.by_site);
    EXPECT_FALSE(page->exclusionParams.by_marker);
    EXPECT_EQ(page->exclusionParams.maximum_missing_sites, 75.0);
    // Turning a box off keeps its number: the marker maximum is still 12.5, ready for when the box
    // is turned on again.
    EXPECT_EQ(page->exclusionParams.maximum_missing_markers, 12.5);
}

TEST_F(ExportExtrasPage, TreeDialogCorrectsTheModelToTheAlignmentType) {
    auto* dialog = openTrees();
    ASSERT_TRUE(dialog);
    auto* radio = editor<RadioWidget>(dialog, "ncodes");
    auto* models = editor<ModelListWidget>(dialog, "ml_model");
    ASSERT_TRUE(radio);
    ASSERT_TRUE(models);
    EXPECT_FALSE(dialog->view->findChild<QPushButton*>("reset")) << "the dialog has its own Reset";
    EXPECT_EQ(dialog->view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(dialog->view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    ASSERT_EQ(radio->buttons().size(), 2);
    EXPECT_EQ(radio->buttons()[0]->text(), "Nucleotide alignment");
    EXPECT_EQ(radio->buttons()[1]->text(), "Protein alignment");
    // The tooltip is compared with the field's doc text in the parameter tree, so a change of that
    // text needs no change here.
    EXPECT_EQ(radio->buttons()[1]->toolTip().toStdString(), tree().group("sequence").field("ncodes").doc());

    // The defaults: nucleotides, whose models do not include jtt, so jc is stored.
    EXPECT_TRUE(radio->buttons()[0]->isChecked());
    EXPECT_EQ(itemTexts(models->comboBox()), (QStringList{"JC", "GTR"}));
    EXPECT_EQ(models->comboBox()->currentText(), "JC");
    // Opening the dialog is itself an edit: with no click made, the stored jtt has already become
    // jc in the parameter tree and in `phyloParams` alike. Parameters of a page whose dialog was
    // opened therefore differ from those of one where it never was.
    EXPECT_EQ(tree().group("model").get("ml_model"), Value("jc"));
    EXPECT_EQ(page->phyloParams.model.ml_model, "jc");

    // The stored jc is not among the protein models, so the choice falls to the first entry of the
    // new list, JTT. The same rule gave JC for nucleotides.
    radio->buttons()[1]->click();
    EXPECT_EQ(page->phyloParams.sequence.ncodes, 20);
    EXPECT_EQ(itemTexts(models->comboBox()), (QStringList{"JTT", "WAG", "LG"}));
    EXPECT_EQ(models->comboBox()->currentText(), "JTT");
    EXPECT_EQ(page->phyloParams.model.ml_model, "jtt");
    // A model chosen from the list is stored at once.
    models->comboBox()->setFocus();
    // End moves to the last entry, LG. The list shows models in capitals, while the parameters
    // hold them in lower case.
    QTest::keyClick(models->comboBox(), Qt::Key_End);
    EXPECT_EQ(models->comboBox()->currentText(), "LG");
    EXPECT_EQ(page->phyloParams.model.ml_model, "lg");
    EXPECT_EQ(tree().group("model").get("ml_model"), Value("lg"));

    // Reset brings back jtt with nucleotides, then the same correction to jc.
    auto* ncat = editor<param::EntryWidget>(dialog, "ncat");
    ASSERT_TRUE(ncat);
    typeAndLeave(ncat->entry(), "4");
    // The number is stored as soon as Tab finishes the edit, before OK is clicked.
    EXPECT_EQ(page->phyloParams.model.ncat, 4);
    dialog->resetButton->click();
    EXPECT_TRUE(radio->buttons()[0]->isChecked());
    EXPECT_EQ(itemTexts(models->comboBox()), (QStringList{"JC", "GTR"}));
    EXPECT_EQ(models->comboBox()->currentText(), "JC");
    EXPECT_EQ(ncat->entry()->text(), "20");
    // Built from the defaults with the single corrected field, and compared through maps(), so a
    // parameter that Reset failed to restore also shows, not just the ones edited here.
    auto expected = engines::treebridge::FastTreeParams{};
    expected.model.ml_model = "jc";
    EXPECT_EQ(page->phyloParams.maps(), expected.maps());

    QPointer<TreeOptionsDialog> guard(dialog);
    dialog->okButton->click();
    ASSERT_TRUE(destroyed(guard));
}

TEST_F(ExportExtrasPage, TreeDialogRefusesZeroCategoriesAndKeepsEditsWhenClosed) {
    auto* dialog = openTrees();
    ASSERT_TRUE(dialog);
    auto* ncat = editor<param::EntryWidget>(dialog, "ncat");
    ASSERT_TRUE(ncat);
    {
        loomset::testing::DialogSeamGuard seam;
        // The answer is set up before typing because the warning appears while Tab is still being
        // handled. By the time typeAndLeave() returns, the box has been shown and answered, so no
        // wait is needed before counting it.
        seam.answer(QMessageBox::Ok);
        typeAndLeave(ncat->entry(), "0");
        ASSERT_EQ(seam.shown().size(), 1u);
        EXPECT_EQ(seam.shown()[0].title, "Warning");
        EXPECT_EQ(seam.shown()[0].text, "new value 0 for field 'ncat' is less than 1");
    }
    // A refused number leaves no trace: the entry returns to the last accepted value, 20, and the
    // stored parameter was never changed.
    EXPECT_EQ(ncat->entry()->text(), "20");
    EXPECT_EQ(page->phyloParams.model.ncat, 20);

    editor<RadioWidget>(dialog, "ncodes")->buttons()[1]->click();
    typeAndLeave(ncat->entry(), "7");
    auto* support = dialog->view->findChild<QWidget*>("support")->findChild<QCheckBox*>();
    ASSERT_TRUE(support);
    // Support is on at first, so this one click turns it off, as the check after closing expects.
    support->click();
    // The window's close button: there is nothing to cancel, every edit stays.
    QPointer<TreeOptionsDialog> guard(dialog);
    dialog->close();
    ASSERT_TRUE(destroyed(guard));
    // The edits were stored while they were made, so closing has nothing left to store or throw
    // away. The model followed the switch to protein, from jc to jtt.
    EXPECT_EQ(page->phyloParams.sequence.ncodes, 20);
    EXPECT_EQ(page->phyloParams.model.ml_model, "jtt");
    EXPECT_EQ(page->phyloParams.model.ncat, 7);
    EXPECT_FALSE(page->phyloParams.topology.support);

    // A new dialog shows the stored values.
    auto* again = openTrees();
    ASSERT_TRUE(again);
    EXPECT_TRUE(editor<RadioWidget>(again, "ncodes")->buttons()[1]->isChecked());
    EXPECT_EQ(editor<param::EntryWidget>(again, "ncat")->entry()->text(), "7");
    // This time loading needs no correction, because the stored jtt belongs to the protein list
    // that 20 codes select.
    EXPECT_EQ(editor<ModelListWidget>(again, "ml_model")->comboBox()->currentText(), "JTT");
    again->close();
}

TEST_F(ExportExtrasPage, SettingsSurviveNew) {
    page->diagnoserParams.outliers = true;
    page->exclusionParams.by_site = true;
    // No dialog is involved here to keep the two forms of the options in step, so the test sets
    // the parameter tree and the plain parameters itself.
    page->phyloParamTree->group("model").set("ncat", Value(3));
    page->phyloParams.model.ncat = 3;
    treesAvailable();
    page->phyloAll->setChecked(true);
    // What New on the last page does before the Files page shows again.
    window->machine->clear();
    EXPECT_TRUE(page->diagnoserParams.outliers);
    EXPECT_TRUE(page->exclusionParams.by_site);
    EXPECT_EQ(page->phyloParams.model.ncat, 3);
    EXPECT_EQ(page->phyloParamTree->group("model").get("ncat"), Value(3));
    EXPECT_TRUE(page->phyloAll->isChecked());
}

// --- Reached through the wizard ---

class ExportExtrasWizard : public WizardTest {
protected:
    void SetUp() override {
        // The three rows here are 8 characters long, the gap included, so the marker is uniform as
        // read. The rows of ragged.fas have 10, 9 and 9 characters, which makes it the one marker
        // that blocks the trees.
        dir.write("even.fas", ">a\nACGTACGT\n>b\nAC-TACGT\n>c\nACGAACGT\n");
        dir.write("ragged.fas", ">a\nACGTACGTAA\n>b\nACGTCGTAA\n>c\nACGTACGAA\n");
        // A fatal failure inside a helper ends only that helper. The macro passes it on, so that
        // the step pointers are not fetched after a failed start.
        ASSERT_NO_FATAL_FAILURE(open({"even.fas", "ragged.fas"}, dir.path()));
        filter = step<StepFilter>("filter");
        options = step<StepAlignOptions>("align_options");
        sets = step<StepAlignSets>("align_sets");
        page = step<StepExport>("export")->editPage();
    }
    // Next (or Back) one page at a time until `to` shows; the real MAFFT may run on the way.
    void walk(const QAbstractState* to, const char* button = "next") {
        // The string_view makes this a comparison of text; == on two char pointers would compare
        // addresses. Any word other than "next" means Back.
        walkTo(to, std::string_view(button) == "next" ? NavigateAction::Next : NavigateAction::Back, 60000);
    }
    void toExport() { walk(page); }
    // Deletes the marker on the Markers page, or (`keep`) takes it back as read.
    void markRagged(bool keep) {
        walk(filter, "back");
        auto* list = filter->ui().list;
        // value(0) gives a null pointer when no row matches, which the assertion then reports,
        // where indexing an empty list would be an error. The search goes by the name shown, and
        // this marker is never renamed here.
        auto* row = list->findItems("ragged", Qt::MatchExactly).value(0);
        ASSERT_TRUE(row);
        // Both handlers act on the selected rows, so a selection left from before would change
        // other markers as well. Afterwards the wizard still stands on the Markers page, and the
        // caller has to walk on.
        list->clearSelection();
        row->setSelected(true);
        keep ? filter->handleClear() : filter->handleDelete();
    }
    // This and warningShown() are not opposites: a page that showed both the warning and a tree
    // box would fail either one, so a half-updated layout cannot pass.
    bool treesShown() const {
        return page->phyloAvailable && !page->phyloConcat->isHidden() && !page->phyloAll->isHidden() &&
               !page->phyloConfig->isHidden() && page->phyloWarning->isHidden();
    }
    bool warningShown() const {
        return !page->phyloAvailable && page->phyloConcat->isHidden() && page->phyloAll->isHidden() &&
               page->phyloConfig->isHidden() && !page->phyloWarning->isHidden();
    }

    StepFilter* filter = nullptr;
    StepAlignOptions* options = nullptr;
    StepAlignSets* sets = nullptr;
    StepExportEdit* page = nullptr;
};

TEST_F(ExportExtrasWizard, TreesOnlyWhileEveryKeptMarkerIsAlignedOrUniform) {
    ASSERT_NO_FATAL_FAILURE(toExport());
    EXPECT_TRUE(warningShown()) << "ragged.fas is kept, neither aligned nor of one length";

    // Deleted, it no longer stands in the way.
    ASSERT_NO_FATAL_FAILURE(markRagged(false));
    ASSERT_NO_FATAL_FAILURE(toExport());
    // Only even.fas is left among the kept markers, and it is uniform without any alignment.
    EXPECT_TRUE(treesShown());
    EXPECT_FALSE(page->phyloConcat->isChecked());
    EXPECT_FALSE(page->phyloConfig->isEnabled());
    page->phyloConcat->click();
    page->phyloAll->click();
    EXPECT_TRUE(page->phyloConfig->isEnabled());
    // Nothing changed on the way: the boxes stay as the user left them.
    walk(step("codons"), "back");
    ASSERT_NO_FATAL_FAILURE(toExport());
    EXPECT_TRUE(treesShown());
    EXPECT_TRUE(page->phyloConcat->isChecked());
    EXPECT_TRUE(page->phyloAll->isChecked());

    // Kept again: hidden and both boxes unchecked.
    ASSERT_NO_FATAL_FAILURE(markRagged(true));
    ASSERT_NO_FATAL_FAILURE(toExport());
    EXPECT_TRUE(warningShown());
    EXPECT_FALSE(page->phyloConcat->isChecked());
    EXPECT_FALSE(page->phyloAll->isChecked());

    // Aligned with MAFFT, it counts as aligned.
    walk(options, "back");
    options->button("fftns1")->click();
    walk(sets->edit());
    // The button picks every marker for alignment, the already uniform one included, so ragged.fas
    // reaches MAFFT without being selected by name.
    sets->editPage()->ui().button("alignAll")->click();
    // Not walk(): Next must not be pressed again on the done page.
    ASSERT_NO_FATAL_FAILURE(next());
    ASSERT_TRUE(gui_wait_until([&] { return in(sets->done()); }, 60000));
    ASSERT_NO_FATAL_FAILURE(toExport());
    // The file itself is still ragged. What counts now is the aligned version of the marker, so
    // the availability has to be worked out anew after a run.
    EXPECT_TRUE(treesShown());

    // "Skip alignment" afterwards: the marker is taken as loaded again, and trees go.
    walk(options, "back");
    options->skipButton()->click();
    ASSERT_NO_FATAL_FAILURE(toExport());
    EXPECT_TRUE(warningShown());
}

}  // namespace
}  // namespace loomset::gui::testing
