// The trim options page on a real step machine: the method buttons and the panel each shows,
// the widgets and layout of both panels, the gaps field's rule, "Restore defaults", the option
// maps the page hands on, and the timestamp it sets only when the choice changed.

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/widgets/rich_radio_button.h"
#include "gui/model/project.h"
#include "gui/steps/trim/trim_panels.h"
#include "tests/gui/steps/trim/trim_fixture.h"

namespace loomset::gui::testing {
namespace {

// Drives the trim options page with its own controls and reads the effect in three places: the
// widgets, the option maps built from them, and the project. The fixture walks the step machine to
// the page, so a test begins with it current and no method clicked. Widgets are reached through
// the panels' members or, for layout checks, by object name, with labels found through their
// buddies. The project is read only after the page has been left, because that is when the choice
// is recorded.
class TrimOptionsPage : public TrimSteps {
protected:
    // The base runs first because go and the steps named here come from it. The marker page lies
    // on the way, so it is passed before options.
    void SetUp() override {
        TrimSteps::SetUp();
        go("next", markers);
        go("next", options);
    }
    // Looks the widget up by object name and type together. A miss is reported with the name, and
    // null is returned; EXPECT is used because gtest's ASSERT macros need a function returning
    // void.
    template <class T>
    T* field(const char* name) const {
        auto* widget = options->widget->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    // Qt links a label to its buddy but not back, so the labels are searched. The result is null
    // when none points at the widget.
    QLabel* labelOf(QWidget* widget) const {
        for (auto* label : options->widget->findChildren<QLabel*>())
            if (label->buddy() == widget) return label;
        return nullptr;
    }
    // Selects by the part of the entry before its colon. The added colon demands the whole name:
    // "gappy" becomes "gappy:", so an entry whose name merely starts that way is not taken. An
    // unknown name leaves the mode as it was.
    void chooseMode(const char* mode) {
        auto* modes = options->parewise->modes;
        for (int i = 0; i < modes->count(); ++i)
            if (modes->itemText(i).startsWith(QString::fromLatin1(mode) + ":")) modes->setCurrentIndex(i);
    }
    // Next and Back again: the page is left in both directions.
    void leaveAndReturn() {
        go("next", after);  // trimming skipped or nothing marked: trim sets passes on
        go("back", options);
    }
};

TEST_F(TrimOptionsPage, SkipAtStartAndEachMethodShowsOnlyItsPanel) {
    EXPECT_TRUE(options->skipButton->isChecked());
    EXPECT_EQ(options->skipButton->font().letterSpacing(), 1);
    EXPECT_EQ(options->get_method(), "skip");
    EXPECT_TRUE(options->get_options_dict().empty());
    EXPECT_FALSE(options->configure->isVisible());
    EXPECT_FALSE(options->gblocks->isVisible());
    EXPECT_FALSE(options->parewise->isVisible());
    EXPECT_EQ(options->gblocksButton->text(), "Colsieve:");
    EXPECT_EQ(options->gblocksButton->description(),
              "eliminate poorly aligned positions and divergent regions.");
    EXPECT_EQ(options->parewiseButton->description(), "only keep phylogenetically informative sites.");

    options->gblocksButton->click();
    EXPECT_EQ(options->get_method(), "gblocks");
    // isVisible holds only if the ancestors are shown too, so this also needs the page to be on
    // screen.
    EXPECT_TRUE(options->configure->isVisible());
    EXPECT_TRUE(options->gblocks->isVisible());
    EXPECT_FALSE(options->parewise->isVisible());
    EXPECT_EQ(options->get_options_dict(), options->gblocks->optionDict());

    options->parewiseButton->click();
    EXPECT_EQ(options->get_method(), "parewise");
    EXPECT_FALSE(options->gblocks->isVisible());
    EXPECT_TRUE(options->parewise->isVisible());
    EXPECT_EQ(options->get_options_dict(), options->parewise->toOptions());

    // The gblocks panel was hidden by the click before, so the frame and the panel open last are
    // what remains to check.
    options->skipButton->click();
    EXPECT_FALSE(options->configure->isVisible());
    EXPECT_FALSE(options->parewise->isVisible());
}

TEST_F(TrimOptionsPage, GblocksFieldsColumnByColumnWithTheirWidgets) {
    options->gblocksButton->click();
    // Qt applies layouts through posted events; positions and widths are read after those have
    // run.
    settle();
    const char* percentages[] = {"gblocks_GT", "gblocks_IS", "gblocks_FS"};
    const char* texts[] = {"gblocks_GC", "gblocks_CP", "gblocks_BL"};
    // Equal indexes form one row: GT beside GC, IS beside CP, FS beside BL.
    for (int row = 0; row < 3; ++row) {
        auto* percent = field<QDoubleSpinBox>(percentages[row]);
        auto* text = field<QLineEdit>(texts[row]);
        EXPECT_EQ(percent->minimum(), 0);
        EXPECT_EQ(percent->maximum(), 100);
        EXPECT_EQ(percent->decimals(), 2);
        EXPECT_EQ(percent->singleStep(), 1.0);
        EXPECT_EQ(percent->suffix(), " %");
        EXPECT_EQ(percent->width(), 100);
        EXPECT_EQ(text->width(), 100);
        // Percentages in the first column, the others in the second, row by row.
        EXPECT_LT(percent->x(), text->x());
        // The first row has nothing above it; later ones must lie lower with the same left edge.
        if (row > 0) {
            EXPECT_GT(percent->y(), field<QDoubleSpinBox>(percentages[row - 1])->y());
            EXPECT_EQ(percent->x(), field<QDoubleSpinBox>(percentages[row - 1])->x());
        }
        EXPECT_EQ(percent->y(), text->y());
        // The casts give both entries one type, which a braced list in a range-for requires.
        for (QWidget* widget : {static_cast<QWidget*>(percent), static_cast<QWidget*>(text)}) {
            auto* label = labelOf(widget);
            ASSERT_TRUE(label) << widget->objectName().toStdString();
            EXPECT_TRUE(label->text().endsWith(":"));
            // Checked before the comparison, since two empty tooltips would also be equal.
            EXPECT_FALSE(widget->toolTip().isEmpty());
            EXPECT_EQ(label->toolTip(), widget->toolTip());
        }
    }
    EXPECT_EQ(labelOf(field<QDoubleSpinBox>("gblocks_IS"))->text(), "Conservation threshold (IS):");
    EXPECT_EQ(field<QLineEdit>("gblocks_GC")->placeholderText(), "-?*");
    EXPECT_EQ(field<QLineEdit>("gblocks_CP")->placeholderText(), "8");
    // qobject_cast yields null for a missing validator as well as for one of another type, so one
    // check covers both.
    EXPECT_TRUE(qobject_cast<const QIntValidator*>(field<QLineEdit>("gblocks_CP")->validator()));
    EXPECT_TRUE(qobject_cast<const QIntValidator*>(field<QLineEdit>("gblocks_BL")->validator()));
    EXPECT_FALSE(field<QLineEdit>("gblocks_GC")->validator());
    EXPECT_EQ(options->gblocks->restore->text(), "Restore defaults");
    EXPECT_EQ(options->gblocks->restore->width(), 200);
}

TEST_F(TrimOptionsPage, EmptiedFieldsCountAsTheirPlaceholdersAndRestoreDefaultsBringsBackTheRest) {
    options->gblocksButton->click();
    auto* gblocks = options->gblocks;
    gblocks->cp->clear();
    gblocks->gc->clear();
    gblocks->is->setValue(70);
    auto converted = gblocks->toOptions();
    EXPECT_EQ(converted.CP, 8);
    EXPECT_EQ(converted.GC, "-?*");
    // The 70 shown in the field becomes the fraction 0.7 in IS_percent, while IS stays unset.
    EXPECT_EQ(converted.IS_percent, 0.7);
    EXPECT_EQ(converted.IS, std::nullopt);

    gblocks->restore->click();
    EXPECT_EQ(gblocks->values(), model::GblocksValues{});
    // text() leaves out the placeholder, so "8" here means the default was really written into the
    // emptied field.
    EXPECT_EQ(gblocks->cp->text(), "8");
    EXPECT_EQ(gblocks->bl->text(), "15");
    EXPECT_EQ(gblocks->is->value(), 50.0);
    EXPECT_EQ(gblocks->fs->value(), 85.0);
}

TEST_F(TrimOptionsPage, GapsFieldFollowsTheMode) {
    options->parewiseButton->click();
    auto* gaps = options->parewise->gaps;
    EXPECT_EQ(options->parewise->modes->count(), 8);
    EXPECT_EQ(options->parewise->modes->itemText(0), "smart-gap: dynamic determination of gaps threshold");
    EXPECT_EQ(gaps->text(), "N/A");
    EXPECT_FALSE(gaps->isEnabled());

    chooseMode("gappy");
    EXPECT_TRUE(gaps->isEnabled());
    EXPECT_EQ(gaps->text(), "90.00 %");
    // 42 differs from the default of 90, so a value carried over to the next mode would show.
    gaps->setValue(42);
    chooseMode("kpi-gappy");
    // An edited value is replaced by the default of the new mode.
    EXPECT_EQ(gaps->text(), "90.00 %");
    gaps->setValue(0);
    EXPECT_EQ(gaps->text(), "0.00 %");  // zero is a threshold in a gappy mode, not "N/A"

    chooseMode("smart-gap");
    EXPECT_EQ(gaps->text(), "N/A");
    EXPECT_FALSE(gaps->isEnabled());
    EXPECT_EQ(options->get_options_dict().size(), 2u);  // no "gaps" entry

    chooseMode("kpic-gappy");
    options->parewise->gapCharacters->setText("x");
    // Both the mode and the gap characters differ from their defaults here, and the gaps field has
    // to follow the mode back to "N/A".
    options->parewise->restore->click();
    EXPECT_EQ(options->parewise->mode(), model::ParewiseTrimmingMode::smart_gap);
    EXPECT_EQ(gaps->text(), "N/A");
    EXPECT_EQ(options->parewise->gapCharacters->text(), "-?*");
}

TEST_F(TrimOptionsPage, ParewiseRowsModeAcrossTheTopThenGapsAndDefinition) {
    options->parewiseButton->click();
    settle();
    auto* mode = field<QComboBox>("parewise_mode");
    auto* gaps = field<QDoubleSpinBox>("parewise_gaps");
    auto* definition = field<QLineEdit>("parewise_gap_characters");
    EXPECT_LT(mode->y(), gaps->y());
    EXPECT_EQ(gaps->y(), definition->y());
    EXPECT_LT(gaps->x(), definition->x());
    EXPECT_EQ(mode->x(), gaps->x());
    // The mode list spans past the gap definition's label.
    EXPECT_GT(mode->x() + mode->width(), labelOf(definition)->x());
}

TEST_F(TrimOptionsPage, LeavingTouchesTheStageOnlyWhenTheChoiceChanged) {
    // -1 stands for a stage not touched yet; the first leaving must raise it even though skip was
    // never clicked.
    EXPECT_EQ(options->project().revisions.revision(model::Stage::TrimOptions), -1);
    leaveAndReturn();
    const int first = options->project().revisions.revision(model::Stage::TrimOptions);
    EXPECT_GE(first, 0);
    EXPECT_EQ(options->project().trim.method, "skip");
    EXPECT_TRUE(options->project().trim.skip);
    // Same choice again, so the number must hold still.
    leaveAndReturn();
    EXPECT_EQ(options->project().revisions.revision(model::Stage::TrimOptions), first);

    options->gblocksButton->click();
    go("back", markers);  // either direction records the choice
    EXPECT_FALSE(options->project().trim.skip);
    EXPECT_EQ(options->project().trim.method, "gblocks");
    EXPECT_EQ(options->project().trim.options, options->gblocks->optionDict());
    // Only the order of revisions is compared, so the tests do not depend on how far one touch
    // advances the number.
    const int second = options->project().revisions.revision(model::Stage::TrimOptions);
    EXPECT_GT(second, first);
    go("next", options);

    // An option change alone counts, also one the run will refuse ("-" in CP).
    options->gblocks->cp->setText("-");
    go("back", markers);
    // The method is still gblocks, so the edited CP text is the only difference that can raise the
    // revision.
    const int third = options->project().revisions.revision(model::Stage::TrimOptions);
    EXPECT_GT(third, second);
    // A last round trip without an edit: the recorded "-" must compare equal to itself and leave
    // the revision alone.
    go("next", options);
    go("back", markers);
    EXPECT_EQ(options->project().revisions.revision(model::Stage::TrimOptions), third);
}

}  // namespace
}  // namespace loomset::gui::testing
