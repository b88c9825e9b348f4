/*
 * Offers two trimming methods and a way to skip trimming, shows the options panel of the chosen
 * one, and stores the choice in the project when the page is left. The radio buttons are the
 * single source of the choice: get_method() reads them, and the visible panel, the collected
 * options and the stored method all follow from it. draw() must have run before the other methods,
 * since it creates the widgets they read.
 */
#include "gui/steps/trim/step_trim_options.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "common/widgets/resources.h"
#include "common/widgets/rich_radio_button.h"
#include "gui/items/html_label.h"
#include "gui/model/project.h"
#include "gui/steps/trim/trim_panels.h"

namespace loomset::gui {

StepTrimOptions::StepTrimOptions(const QString& name, StepStateMachine* machine, QStackedLayout* stack)
    : StepState(name, machine, stack) {}

QWidget* StepTrimOptions::draw() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(24);
    layout->setContentsMargins(0, 0, 0, 12);

    auto* help = new HtmlLabel(widgets::resources::get("gui", "docs/trim.html"));
    help->setObjectName(QStringLiteral("trimHelp"));
    layout->addWidget(help);

    gblocksButton = new widgets::RichRadioButton(
        QStringLiteral("Colsieve:"),
        QStringLiteral("eliminate poorly aligned positions and divergent regions."));
    gblocksButton->setObjectName(QStringLiteral("gblocks"));
    parewiseButton = new widgets::RichRadioButton(
        QStringLiteral("Parewise:"), QStringLiteral("only keep phylogenetically informative sites."));
    parewiseButton->setObjectName(QStringLiteral("parewise"));
    skipButton = new QRadioButton(QStringLiteral("Skip trimming"));
    skipButton->setObjectName(QStringLiteral("skip"));
    QFont spaced = skipButton->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    skipButton->setFont(spaced);
    // Set before the toggle signal is connected, so this does not reach showPanel(); the call at
    // the end of draw() sets up the first view.
    skipButton->setChecked(true);
    // The group makes the three buttons exclusive and reports their toggles through one signal.
    auto* group = new QButtonGroup(page);
    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(16, 0, 0, 0);
    buttons->setSpacing(16);
    // The casts give the list a single element type, which the loop needs to deduce it.
    for (QRadioButton* button :
         {static_cast<QRadioButton*>(gblocksButton), static_cast<QRadioButton*>(parewiseButton)}) {
        group->addButton(button);
        buttons->addWidget(button, 0, Qt::AlignLeft);
    }
    buttons->addSpacing(16);
    group->addButton(skipButton);
    buttons->addWidget(skipButton, 0, Qt::AlignLeft);

    // The line sits 12 pixels under the buttons; the panel follows at the page's spacing.
    auto* choice = new QVBoxLayout;
    choice->setSpacing(0);
    choice->addLayout(buttons);
    choice->addSpacing(12);
    configure = new QLabel(QStringLiteral(
        "You may configure the trimming parameters below. Hover options for more information."));
    configure->setObjectName(QStringLiteral("configure"));
    configure->setWordWrap(true);
    choice->addWidget(configure);
    layout->addLayout(choice);

    panels_ = new QStackedWidget;
    gblocks = new GblocksOptions;
    parewise = new ParewiseOptions;
    // Skipping has no options, but the stack needs a page to show for it.
    empty_ = new QWidget;
    panels_->addWidget(gblocks);
    panels_->addWidget(parewise);
    panels_->addWidget(empty_);
    layout->addWidget(panels_);
    layout->addStretch(1);

    connect(group, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool checked) {
        // One click toggles two buttons, the old one off and the new one on; reacting to the
        // second alone updates the panel once, when the new choice is in place.
        if (checked) showPanel();
    });
    showPanel();
    return page;
}

void StepTrimOptions::showPanel() {
    const std::string method = get_method();
    // The casts bring the branches to one pointer type, as the conditional operator requires.
    panels_->setCurrentWidget(method == model::kMethodGblocks    ? static_cast<QWidget*>(gblocks)
                              : method == model::kMethodParewise ? static_cast<QWidget*>(parewise)
                                                                 : empty_);
    configure->setVisible(method != model::kMethodSkip);
}

std::string StepTrimOptions::get_method() const {
    if (gblocksButton->isChecked()) return std::string(model::kMethodGblocks);
    if (parewiseButton->isChecked()) return std::string(model::kMethodParewise);
    // Skip is the fallback when neither method is checked, so skipButton itself is not asked.
    return std::string(model::kMethodSkip);
}

// Only the chosen panel is read. Settings made in the other one stay in its widgets but do not
// reach the project.
model::OptionDict StepTrimOptions::get_options_dict() const {
    const std::string method = get_method();
    if (method == model::kMethodGblocks) return gblocks->optionDict();
    if (method == model::kMethodParewise) return parewise->toOptions();
    return {};
}

// The event is not examined here, so the choice is stored whichever way the page is left.
void StepTrimOptions::onExit(QEvent* event) {
    StepState::onExit(event);
    auto& choice = project().trim;
    choice.skip = skipButton->isChecked();
    auto method = get_method();
    auto options = get_options_dict();
    // The revision is touched only for a real difference: leaving twice with Skip selected
    // compares the same method and two empty option sets the second time, and nothing is marked as
    // changed. The comparison has to come before the moves, which give up the local values.
    if (method != choice.method || options != choice.options) {
        choice.method = std::move(method);
        choice.options = std::move(options);
        project().revisions.touch(model::Stage::TrimOptions);
    }
}

}  // namespace loomset::gui
