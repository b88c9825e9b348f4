/*
 * Builds the page of exclusive radio buttons and turns the checked one into the project's
 * alignment choice. The buttons hold the choice while the page is open; leaving it copies skip
 * flag and strategy to the project, where the align sets step reads them. The job count takes
 * another path: the spin box writes each change to the project at once. Pointers to the widgets
 * are set while drawing, so code that uses them needs a drawn page.
 */
#include "gui/steps/align/step_align_options.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/widgets/resources.h"
#include "common/widgets/rich_radio_button.h"
#include "gui/items/html_label.h"
#include "gui/model/project.h"

namespace loomset::gui {

namespace {

struct Strategy {
    const char* key;
    const char* text;
    const char* description;
};

// The key ends up in the project and is passed on to the alignment run, and it also forms the
// button's object name, as in "strategy_ginsi"; text and description are only displayed.
const Strategy kStrategies[] = {
    {"auto", "Auto", "(depends on data size)"},
    {"fftns1", "FFT-NS-1", "(fast, progressive method, recommended for >2,000 sequences)"},
    {"ginsi", "G-INS-i", "(thorough, slow, recommended for <200 sequences)"},
};

}  // namespace

StepAlignOptions::StepAlignOptions(const QString& name, StepStateMachine* machine, QStackedLayout* stack)
    : StepState(name, machine, stack) {}

QWidget* StepAlignOptions::draw() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(24);
    layout->setContentsMargins(0, 0, 0, 32);
    auto* help = new HtmlLabel(widgets::resources::get("gui", "docs/mafft.html"));
    help->setObjectName(QStringLiteral("mafftHelp"));
    layout->addWidget(help);
    layout->addSpacing(8);
    layout->addWidget(new QLabel(QStringLiteral("Available strategies:")));

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(16);
    buttons->setContentsMargins(16, 0, 0, 0);
    group_ = new QButtonGroup(page);
    group_->setExclusive(true);
    for (const auto& s : kStrategies) {
        auto* button =
            new widgets::RichRadioButton(QString::fromLatin1(s.text), QString::fromLatin1(s.description));
        button->setObjectName(QStringLiteral("strategy_") + QString::fromLatin1(s.key));
        group_->addButton(button);
        buttons->addWidget(button);
        // "Skip alignment" joins the button group below but not this list, which is how it comes
        // to mean "no strategy".
        strategies_.emplace_back(s.key, button);
    }
    buttons->addSpacing(16);
    auto* skip = new QRadioButton(QStringLiteral("Skip alignment"));
    QFont spaced = skip->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    skip->setFont(spaced);
    skip->setObjectName(QStringLiteral("skipAlignment"));
    skip->setChecked(true);
    group_->addButton(skip);
    buttons->addWidget(skip);
    skipButton_ = skip;
    layout->addLayout(buttons);
    layout->addStretch(1);

    // One setting for every step with work: alignment, trimming, outlier tests, trees.
    auto* jobsRow = new QHBoxLayout;
    auto* jobsLabel = new QLabel(QStringLiteral("Parallel &jobs:"));
    jobs_ = new QSpinBox;
    jobs_->setObjectName(QStringLiteral("parallelJobs"));
    jobs_->setRange(1, 256);
    // Set before the signal is connected, so filling in the stored value does not write back to
    // the project.
    jobs_->setValue(project().jobs);
    jobs_->setToolTip(
        QStringLiteral("How many markers are aligned, trimmed, tested for outliers or given\n"
                       "trees at once. 1 takes them one after the other; the results are the\n"
                       "same whatever the number. Each MAFFT or FastTree job needs its own\n"
                       "memory: with large markers, fewer jobs than cores may be wiser."));
    jobsLabel->setBuddy(jobs_);
    jobsLabel->setToolTip(jobs_->toolTip());
    // No revision is touched here: the number of jobs does not alter results, so finished
    // alignments stay valid.
    connect(jobs_, &QSpinBox::valueChanged, this, [this](int value) { project().jobs = value; });
    jobsRow->setContentsMargins(16, 0, 0, 0);
    jobsRow->addWidget(jobsLabel);
    jobsRow->addWidget(jobs_);
    jobsRow->addStretch(1);
    layout->addLayout(jobsRow);
    return page;
}

// The group is exclusive, so at most one entry matches; with "Skip alignment" checked the loop
// finds none.
std::optional<std::string> StepAlignOptions::get_strategy() const {
    for (const auto& [key, button] : strategies_)
        if (button->isChecked()) return key;
    return std::nullopt;
}

QAbstractButton* StepAlignOptions::button(const std::string& key) const {
    for (const auto& [k, b] : strategies_)
        if (k == key) return b;
    return nullptr;
}

void StepAlignOptions::clear() {
    if (!drawn()) return;  // never shown: its page starts empty when drawn
    // The project's choice went with it.
    skipButton_->setChecked(true);
}

void StepAlignOptions::onExit(QEvent* event) {
    StepState::onExit(event);
    auto& choice = project().align;
    choice.skip = skipButton_->isChecked();
    // Skipping counts as a change of strategy too: going from "auto" to skip compares "auto" with
    // nullopt and touches the stage. Leaving with the same choice touches nothing, so aligned
    // markers are kept.
    if (auto strategy = get_strategy(); strategy != choice.strategy) {
        choice.strategy = std::move(strategy);
        project().revisions.touch(model::Stage::AlignOptions);
    }
}

}  // namespace loomset::gui
