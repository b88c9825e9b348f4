// View and PlainView: one editor per field chosen by its declaration, refused edits answered by
// a "Warning" box and the stored value, reset to defaults, and refreshes of single editors.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "../worker/qt_support.h"
#include "common/param/bool_widget.h"
#include "common/param/entry_widget.h"
#include "common/param/list_widget.h"
#include "common/param/plain_view.h"
#include "common/param/view.h"
#include "sample_params.h"
#include "support/dialog_seam_guard.h"
#include "view_support.h"

namespace loomset::param {
namespace {

using loomset::testing::editorOf;
using loomset::testing::typeInto;

// The order of the members matters. The window is declared after the model and so destroyed before
// it, and it takes the view, its child, along while the model still exists. The application is set
// up once for the suite, before the first fixture object creates its window, because a QWidget
// needs a QApplication.
class ViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loomset::testing::ensure_application(); }
    void SetUp() override {
        // The second argument asks for the reset button, which many tests also use as a place to
        // move the focus to.
        view = new View(&model, true, &window);
        new QVBoxLayout(&window);
        window.layout()->addWidget(view);
        // Focus changes drive part of the behaviour under test, and widgets only get real focus in
        // an active window.
        ASSERT_TRUE(loomset::testing::showActive(window));
    }
    std::shared_ptr<Group> root = loomset::testing::sample_params();
    Model model{root};
    widgets::ToolDialog window;
    View* view = nullptr;
    // The key must belong to a field edited by an EntryWidget; for others editorOf() finds nothing
    // and there is no entry to return.
    QLineEdit* entry(const char* key) { return editorOf<EntryWidget>(view, key)->entry(); }
};

TEST_F(ViewTest, EachFieldGetsTheEditorOfItsDeclaration) {
    EXPECT_NE(editorOf<EntryWidget>(view, "count"), nullptr);
    EXPECT_NE(editorOf<EntryWidget>(view, "ratio"), nullptr);
    EXPECT_NE(editorOf<EntryWidget>(view, "name"), nullptr);
    EXPECT_NE(editorOf<BoolWidget>(view, "flag"), nullptr);
    EXPECT_NE(editorOf<ListWidget>(view, "mode"), nullptr);
    EXPECT_NE(editorOf<ListWidget>(view, "level"), nullptr);
    EXPECT_NE(editorOf<EntryWidget>(view, "depth"), nullptr);
    EXPECT_NE(editorOf<BoolWidget>(view, "verbose"), nullptr);

    // Labels, values and help texts as declared.
    auto* count = editorOf<EntryWidget>(view, "count");
    EXPECT_EQ(count->label()->text(), "Count: ");
    EXPECT_EQ(count->entry()->text(), "3");
    EXPECT_EQ(count->label()->toolTip(), "How many rounds");
    EXPECT_EQ(count->entry()->toolTip(), "How many rounds");
    auto* flag = editorOf<BoolWidget>(view, "flag");
    EXPECT_EQ(flag->checkBox()->text(), "Flag");
    EXPECT_TRUE(flag->checkBox()->isChecked());
    EXPECT_EQ(flag->checkBox()->toolTip(), "Switch it");
    // The editor asks for 5 px more width than its check box and no extra height.
    EXPECT_EQ(flag->sizeHint(), flag->checkBox()->sizeHint() + QSize(5, 0));
    auto* level = editorOf<ListWidget>(view, "level")->comboBox();
    EXPECT_EQ(level->count(), 3);
    EXPECT_EQ(level->itemText(0), "1");
    EXPECT_EQ(level->currentText(), "2");

    // The sub-group is a flat box titled with its label; editors know their depth.
    auto* box = view->findChild<QGroupBox*>("extra");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), "Extra");
    EXPECT_TRUE(box->isFlat());
    // Depth counts from the shown root: its own fields are at 1, those in a group below it at 2.
    EXPECT_EQ(editorOf(view, "count")->depth(), 1);
    EXPECT_EQ(editorOf(view, "depth")->depth(), 2);
    EXPECT_EQ(editorOf(view, "depth")->parentWidget(), box);
    EXPECT_EQ(editorOf(view, "count")->contentsMargins(), QMargins(1, 0, 10, 0));

    auto* reset = view->findChild<QPushButton*>("reset");
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->text(), "Reset to defaults");
    EXPECT_FALSE(reset->isDefault());
    // In a dialog, Return presses an auto-default button. Return is also how an entry sends its
    // text, so without this an edit could set off the reset.
    EXPECT_FALSE(reset->autoDefault());
    EXPECT_FALSE(view->widgetResizable());
}

// One text typed into one entry, followed by Return. `stored` is the value in the tree afterwards
// and `shown` the entry's text; after a refusal both are back at the old value.
struct TypingCase {
    const char* name;
    const char* key;
    const char* typed;
    const char* warning;  // the box's text, or nullptr when the edit is taken
    Value stored;
    const char* shown;
};

void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << c.name;
}

// Combines the fixture with WithParamInterface, because TestWithParam would bring in a second
// ::testing::Test base.
class ViewTyping : public ViewTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(ViewTyping, RefusedValuesWarnAndTheEntryShowsTheStoredValue) {
    const auto& c = GetParam();
    loomset::testing::DialogSeamGuard seam;
    // The answer has to be in place before the typing, since the warning comes up while typeInto()
    // is still running.
    if (c.warning) seam.answer(QMessageBox::Ok);
    QLineEdit* input = entry(c.key);
    typeInto(input, c.typed);
    // "depth" lives in the sub-group, so the value is read from whichever group holds the key.
    const Group& owner = root->contains(c.key) ? *root : root->group("extra");
    EXPECT_EQ(owner.get(c.key), c.stored);
    EXPECT_EQ(input->text(), c.shown);
    if (c.warning) {
        ASSERT_EQ(seam.shown().size(), 1u);
        EXPECT_EQ(seam.shown()[0].title, "Warning");
        EXPECT_EQ(seam.shown()[0].text, c.warning);
        // The focus stays in the entry, so the user can type a better value straight away.
        EXPECT_TRUE(input->hasFocus());
    } else {
        EXPECT_TRUE(seam.shown().empty());
    }
    // Leaving the entry afterwards sends nothing again.
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    view->findChild<QPushButton*>("reset")->setFocus();
    EXPECT_FALSE(input->hasFocus());
    EXPECT_EQ(seam.shown().size(), c.warning ? 1u : 0u);
    EXPECT_EQ(changes.size(), 0);
}

// Out-of-range numbers can be typed: "0" and "11" pass the entry's validator and are refused only
// when sent, which gives the warning. Letters are stopped key by key, so "x1y" leaves "1", and
// that is sent and stored as 1. An empty text is sent too and fails in the conversion.
INSTANTIATE_TEST_SUITE_P(
    Table, ViewTyping,
    ::testing::Values(
        TypingCase{"ZeroIntoARangeStartingAtOne", "count", "0",
                   "new value 0 for field 'count' is less than 1", 3, "3"},
        TypingCase{"AboveTheRange", "count", "11", "new value 11 for field 'count' is more than 10", 3, "3"},
        TypingCase{"EmptyInteger", "count", "", "could not convert '' to int", 3, "3"},
        TypingCase{"LettersNeverEnterAnIntegerEntry", "count", "x1y", nullptr, 1, "1"},
        TypingCase{"LettersNeverEnterARealEntry", "ratio", "x1.5y", nullptr, 1.5, "1.5"},
        TypingCase{"InRange", "count", "7", nullptr, 7, "7"},
        TypingCase{"Real", "ratio", "2.25", nullptr, 2.25, "2.25"},
        TypingCase{"EmptyReal", "ratio", "", "could not convert '' to float", 0.5, "0.5"},
        TypingCase{"Text", "name", "hello world", nullptr, "hello world", "hello world"},
        TypingCase{"NestedField", "depth", "0", "new value 0 for field 'depth' is less than 1", 4, "4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewTest, AHalfTypedNumberIsNeverSentAndLeavingShowsTheValue) {
    loomset::testing::DialogSeamGuard seam;
    QLineEdit* input = entry("ratio");
    // "1e" could still become a number such as 1e5, so the validator lets it be typed but does not
    // accept it as complete. QLineEdit then emits no returnPressed, and the text stays until the
    // focus leaves, when the stored 0.5 comes back.
    typeInto(input, "1e");
    EXPECT_EQ(input->text(), "1e");
    view->findChild<QPushButton*>("reset")->setFocus();
    EXPECT_EQ(input->text(), "0.5");
    EXPECT_EQ(root->get("ratio"), Value(0.5));
}

TEST_F(ViewTest, ResetToDefaultsBringsBackEveryValueAndEditor) {
    typeInto(entry("count"), "7");
    typeInto(entry("depth"), "9");
    editorOf<BoolWidget>(view, "flag")->checkBox()->click();
    auto* mode = editorOf<ListWidget>(view, "mode")->comboBox();
    mode->setFocus();
    // One step down moves from "Alpha" to "Beta", which stores the key "b".
    QTest::keyClick(mode, Qt::Key_Down);
    // These are assertions because the reset proves nothing unless every value has first left its
    // default.
    ASSERT_EQ(root->get("count"), Value(7));
    ASSERT_EQ(root->group("extra").get("depth"), Value(9));
    ASSERT_EQ(root->get("flag"), Value(false));
    ASSERT_EQ(root->get("mode"), Value("b"));

    view->findChild<QPushButton*>("reset")->click();
    EXPECT_EQ(root->get("count"), Value(3));
    EXPECT_EQ(root->group("extra").get("depth"), Value(4));
    EXPECT_EQ(root->get("flag"), Value(true));
    EXPECT_EQ(root->get("mode"), Value("a"));
    EXPECT_EQ(entry("count")->text(), "3");
    EXPECT_EQ(entry("depth")->text(), "4");
    EXPECT_TRUE(editorOf<BoolWidget>(view, "flag")->checkBox()->isChecked());
    EXPECT_EQ(mode->currentText(), "Alpha");
}

TEST_F(ViewTest, AMapListShowsTheTextsAndStoresTheKeys) {
    auto* mode = editorOf<ListWidget>(view, "mode")->comboBox();
    QStringList texts;
    for (int i = 0; i < mode->count(); ++i)
        texts << mode->itemText(i);
    EXPECT_EQ(texts, (QStringList{"Alpha", "Beta", "Neither"}));
    EXPECT_EQ(mode->currentText(), "Alpha");
    mode->setFocus();
    QTest::keyClick(mode, Qt::Key_End);
    // End picks the last item. What reaches the field is that item's key and not the text
    // "Neither".
    EXPECT_EQ(root->get("mode"), Value(""));
    EXPECT_EQ(mode->currentText(), "Neither");

    // The wheel is left to the form around the drop-down.
    QWheelEvent wheel(QPointF(5, 5), mode->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(mode, &wheel);
    EXPECT_FALSE(wheel.isAccepted());
    EXPECT_EQ(mode->currentText(), "Neither");
}

TEST_F(ViewTest, AnOutsideChangeRefreshesOnlyThatEditor) {
    // Unsent text in one entry, and a value changed behind the model's back in another: a
    // refresh of either would show.
    QTest::keyClicks(entry("count"), "9");
    // A change made directly on the tree sends no model signal, so the entry goes on showing 0.5
    // until something refreshes it.
    root->set("ratio", 0.75);
    ASSERT_TRUE(model.setData(model.paramIndex(root->child("name")), QString("outside")));
    EXPECT_EQ(entry("name")->text(), "outside");
    EXPECT_EQ(entry("count")->text(), "39");
    EXPECT_EQ(entry("ratio")->text(), "0.5");

    ASSERT_TRUE(model.setData(model.paramIndex(root->group("extra").child("verbose")), true));
    EXPECT_TRUE(editorOf<BoolWidget>(view, "verbose")->checkBox()->isChecked());
    EXPECT_EQ(entry("ratio")->text(), "0.5");
}

TEST_F(ViewTest, AChangeAcrossTwoGroupsIsRefused) {
    // Both values are changed without a signal. If the view did refresh, the entries would show 5
    // and 6 instead of 3 and 4.
    root->set("count", 5);
    root->group("extra").set("depth", 6);
    // The message handler is a plain function pointer, so the lambda cannot capture and needs a
    // static list. Clearing it keeps a repeated run from seeing old messages.
    static QStringList criticals;
    criticals.clear();
    auto previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg) criticals << text;
        });
    // The signal is sent by hand, as its two corners must lie under one parent and the model's own
    // edits keep to that.
    emit model.dataChanged(model.paramIndex(root->child("count")),
                           model.paramIndex(root->group("extra").child("depth")));
    // The previous handler is put back before the checks, so that their output does not pass
    // through this one.
    qInstallMessageHandler(previous);
    EXPECT_EQ(criticals, QStringList{"View: Model dataChanged items have different parents"});
    EXPECT_EQ(entry("count")->text(), "3");
    EXPECT_EQ(entry("depth")->text(), "4");
}

// A custom editor: an entry that stores texts in upper case, and counts its refreshes.
class ShoutEditor : public FieldWidget {
public:
    // The refresh at the end fills the entry with the stored value, so `refreshes` is already 1
    // for a new editor.
    ShoutEditor(const QModelIndex& index, std::shared_ptr<Field> field, Binding* view)
        : FieldWidget(index, std::move(field), view), entry(new QLineEdit(this)) {
        // Focus given to the editor itself goes on to the entry.
        setFocusProxy(entry);
        // The entry's own text is left alone here. The upper-case form appears only when the
        // stored value comes back through refreshData(), so "loud" turning into "LOUD" shows the
        // whole round trip.
        connect(entry, &QLineEdit::returnPressed, this,
                [this] { emit dataChanged(this->index(), entry->text().toUpper()); });
        refreshData();
    }
    void refreshData() override {
        ++refreshes;
        entry->setText(QString::fromStdString(field()->value().str()));
    }
    QLineEdit* entry;
    int refreshes = 0;
};

TEST_F(ViewTest, ACustomEditorServesItsFieldOnly) {
    // The existing default editor of "name" is replaced at once, while the other fields keep
    // theirs.
    view->addCustomParamWidget(root->field("name"), Binding::factory<ShoutEditor>());
    auto* custom = editorOf<ShoutEditor>(view, "name");
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->entry->text(), "abc");
    EXPECT_NE(editorOf<EntryWidget>(view, "count"), nullptr);
    typeInto(custom->entry, "loud");
    EXPECT_EQ(root->get("name"), Value("LOUD"));
    EXPECT_EQ(custom->entry->text(), "LOUD");
    // The count is taken after the edit of "name", so any further refresh would have to come from
    // the change of "count".
    const int before = custom->refreshes;
    model.setData(model.paramIndex(root->child("count")), 4);
    EXPECT_EQ(custom->refreshes, before);
}

TEST_F(ViewTest, ARootIndexShowsThatGroupAlone) {
    // The view is rebuilt with "extra" as its top, so the editor of "count" is gone and "depth"
    // moves from depth 2 to 1.
    view->setRootIndex(model.paramIndex(root->child("extra")));
    EXPECT_EQ(editorOf(view, "count"), nullptr);
    EXPECT_EQ(editorOf(view, "depth")->depth(), 1);
    typeInto(entry("depth"), "2");
    // This is set behind the view's back, so the reset has to work on the stored values and not on
    // what the editors show.
    root->group("extra").set("verbose", true);
    view->findChild<QPushButton*>("reset")->click();
    EXPECT_EQ(root->group("extra").get("depth"), Value(4));
    EXPECT_EQ(root->group("extra").get("verbose"), Value(false));
}

TEST(ViewWithoutReset, HasNoButton) {
    loomset::testing::ensure_application();
    auto root = loomset::testing::sample_params();
    Model model(root);
    // The view has no parent here; being declared after the model, it is destroyed first.
    View view(&model, false);
    EXPECT_EQ(view.findChild<QPushButton*>(), nullptr);
    EXPECT_NE(editorOf(&view, "count"), nullptr);
}

TEST(PlainViewTest, ShowsOnlyTheRootsOwnFieldsAndWarnsThroughTheSeam) {
    loomset::testing::ensure_application();
    auto root = loomset::testing::sample_params();
    Model model(root);
    QWidget window;
    auto* view = new PlainView(&model, &window);
    QStringList keys;
    for (auto* editor : view->findChildren<FieldWidget*>())
        keys << editor->objectName();
    // The order is that of the tree, and "depth" and "verbose" are absent because the sub-group is
    // left out.
    EXPECT_EQ(keys, (QStringList{"count", "ratio", "name", "flag", "mode", "level"}));
    EXPECT_EQ(view->findChild<QGroupBox*>(), nullptr);
    EXPECT_EQ(view->findChild<QPushButton*>(), nullptr);
    EXPECT_EQ(view->layout()->spacing(), 8);
    EXPECT_EQ(view->layout()->contentsMargins(), QMargins());

    view->addCustomParamWidget(root->field("name"), Binding::factory<ShoutEditor>());
    // Still six: the custom editor takes the place of the old one instead of joining it.
    EXPECT_EQ(view->findChildren<FieldWidget*>().size(), 6);
    EXPECT_NE(editorOf<ShoutEditor>(view, "name"), nullptr);

    // Outside the main window the box still goes through the seam.
    loomset::testing::DialogSeamGuard seam;
    seam.answer(QMessageBox::Ok);
    typeInto(editorOf<EntryWidget>(view, "count")->entry(), "0");
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.shown()[0].title, "Warning");
    EXPECT_EQ(seam.shown()[0].text, "new value 0 for field 'count' is less than 1");
    EXPECT_EQ(editorOf<EntryWidget>(view, "count")->entry()->text(), "3");
}

}  // namespace
}  // namespace loomset::param
