// The parameter tables the engines and writers declare, shown through the views as the later
// pages show them: FastTree's options in a View, a FASTA writer's in a PlainView. Edits reach
// the engine's tree and the writer itself.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "../worker/qt_support.h"
#include "common/param/bool_widget.h"
#include "common/param/entry_widget.h"
#include "common/param/list_widget.h"
#include "common/param/plain_view.h"
#include "common/param/view.h"
#include "engines/alnbridge/param_layout.h"
#include "engines/treebridge/fasttree_params.h"
#include "library/model/text_enums.h"
#include "library/writers/gene_writers.h"
#include "support/dialog_seam_guard.h"
#include "view_support.h"

namespace loomset::param {
namespace {

using loomset::testing::editorOf;

// Collects the shown texts in combo box order, so comparisons check the order as well as the
// wording.
QStringList itemTexts(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

class DeclaredTables : public ::testing::Test {
protected:
    // The application must exist before any widget. `window` is a fixture member and is
    // constructed ahead of SetUp, so SetUp would be too late for this.
    static void SetUpTestSuite() { loomset::testing::ensure_application(); }
    // A layout created with the window as parent installs itself there and is deleted with it.
    void SetUp() override { new QVBoxLayout(&window); }
    widgets::ToolDialog window;
};

TEST_F(DeclaredTables, FastTreeOptionsInAView) {
    // The test keeps this tree and hands it to the model, so edits made through the widgets can be
    // checked directly in `params`.
    auto params = engines::make_param_group(engines::treebridge::FastTreeParams::layout());
    Model model(params);
    auto* view = new View(&model, true, &window);
    window.layout()->addWidget(view);
    // The window has to be shown and active, because the key presses further down depend on
    // keyboard focus.
    ASSERT_TRUE(loomset::testing::showActive(window));

    QStringList titles;
    for (auto* box : view->findChildren<QGroupBox*>())
        titles << box->title();
    EXPECT_EQ(titles, (QStringList{"Sequence", "Model Options", "Topology Refinement"}));
    // Every declared field has its editor, in its group's box.
    for (const auto& group : *params) {
        // std::get throws for an entry that is not a group, so this also requires the top level of
        // the layout to consist of groups.
        const auto& g = *std::get<std::shared_ptr<Group>>(group);
        for (const auto& child : g) {
            // Editors are found by object name, which is the key of the field.
            auto* editor = view->findChild<FieldWidget*>(QString::fromStdString(param_key(child)));
            ASSERT_NE(editor, nullptr) << param_key(child);
            // The box carries the key of the group as its object name, so an editor placed in the
            // wrong box fails here. Depth 2 is a field inside a group.
            EXPECT_EQ(editor->parentWidget()->objectName().toStdString(), g.key());
            EXPECT_EQ(editor->depth(), 2);
        }
    }
    auto* ncodes = editorOf<ListWidget>(view, "ncodes");
    ASSERT_NE(ncodes, nullptr);
    EXPECT_EQ(itemTexts(ncodes->comboBox()), (QStringList{"Nucleotide alignment", "Protein alignment"}));
    EXPECT_NE(editorOf<BoolWidget>(view, "pseudo"), nullptr);
    EXPECT_NE(editorOf<ListWidget>(view, "ml_model"), nullptr);

    // 0 CAT categories: the range starts at 1.
    loomset::testing::DialogSeamGuard seam;
    // The answer is set before the typing starts; otherwise the warning would wait for a user.
    seam.answer(QMessageBox::Ok);
    auto* ncat = editorOf<EntryWidget>(view, "ncat");
    ASSERT_NE(ncat, nullptr);
    // The refused 0 has three visible effects: one warning, the entry going back to 20, and the
    // stored value staying at 20.
    loomset::testing::typeInto(ncat->entry(), "0");
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.shown()[0].title, "Warning");
    EXPECT_EQ(seam.shown()[0].text, "new value 0 for field 'ncat' is less than 1");
    EXPECT_EQ(ncat->entry()->text(), "20");
    EXPECT_EQ(params->group("model").get("ncat"), Value(20));

    // The limit itself is allowed: 1 is stored, where 0 was refused.
    loomset::testing::typeInto(ncat->entry(), "1");
    EXPECT_EQ(params->group("model").get("ncat"), Value(1));
    ncodes->comboBox()->setFocus();
    // One step down goes from "Nucleotide alignment", stored as 4, to "Protein alignment", stored
    // as 20. This 20 has nothing to do with the default of ncat.
    QTest::keyClick(ncodes->comboBox(), Qt::Key_Down);
    EXPECT_EQ(params->group("sequence").get("ncodes"), Value(20));

    // Both values differ from their defaults at this point, ncat being 1 and ncodes 20, so the
    // reset has something to undo in two groups. The combo box must follow the stored value.
    view->findChild<QPushButton*>("reset")->click();
    EXPECT_EQ(params->group("model").get("ncat"), Value(20));
    EXPECT_EQ(params->group("sequence").get("ncodes"), Value(4));
    EXPECT_EQ(ncodes->comboBox()->currentText(), "Nucleotide alignment");
}

TEST_F(DeclaredTables, FastaWriterOptionsInAPlainView) {
    FastaWriter writer(FileType::File);
    // The model works on the writer's own parameters, so an edit in the view shows up in
    // writer.get() without a step to apply it.
    Model model(writer.params());
    auto* view = new PlainView(&model, &window);
    window.layout()->addWidget(view);
    ASSERT_TRUE(loomset::testing::showActive(window));

    QStringList keys;
    for (auto* editor : view->findChildren<FieldWidget*>())
        keys << editor->objectName();
    // The names are field keys, so the text case appears as "case". Their order is that of the
    // editors in the view, and drop_empty comes before sanitize.
    EXPECT_EQ(keys, (QStringList{"case", "padding", "translate_missing", "translate_gap", "drop_empty",
                                 "sanitize"}));

    auto* textCase = editorOf<ListWidget>(view, "case");
    ASSERT_NE(textCase, nullptr);
    EXPECT_EQ(textCase->label()->text(), "Nucleotide Case: ");
    EXPECT_EQ(itemTexts(textCase->comboBox()), (QStringList{"Unchanged", "Uppercase", "Lowercase"}));
    textCase->comboBox()->setFocus();
    // Down moves from the default "Unchanged" to the second item, and the writer then holds the
    // enumeration member, not the word shown.
    QTest::keyClick(textCase->comboBox(), Qt::Key_Down);
    EXPECT_EQ(writer.get("case"), Value(TextCase::Upper));

    // The map's text is shown, its key (here the empty text) stored.
    auto* padding = editorOf<ListWidget>(view, "padding")->comboBox();
    padding->setFocus();
    // End selects the last item, so this depends on "Unpadded" closing the padding list.
    QTest::keyClick(padding, Qt::Key_End);
    EXPECT_EQ(padding->currentText(), "Unpadded");
    EXPECT_EQ(writer.get("padding"), Value(""));

    auto* dropEmpty = editorOf<BoolWidget>(view, "drop_empty");
    ASSERT_NE(dropEmpty, nullptr);
    EXPECT_EQ(dropEmpty->checkBox()->text(), "Drop Empty Sequences");
    // The field starts as true, so a single click turns it off.
    dropEmpty->checkBox()->click();
    EXPECT_EQ(writer.get("drop_empty"), Value(false));
}

}  // namespace
}  // namespace loomset::param
