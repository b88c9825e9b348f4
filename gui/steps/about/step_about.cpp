/*
 * Lays out the wizard's opening page from two HTML resources, one telling about the tool and one
 * on how to cite it.
 */
#include "gui/steps/about/step_about.h"

#include <QVBoxLayout>

#include "common/widgets/resources.h"
#include "gui/items/html_label.h"

namespace loomset::gui {

StepAbout::StepAbout(const QString& name, StepStateMachine* machine, QStackedLayout* stack)
    : StepState(name, machine, stack) {
    // The wizard's first page, whatever follows it.
    navMode = widgets::NavigationFooter::Mode::First;
}

QWidget* StepAbout::draw() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(24);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* about = new HtmlLabel(widgets::resources::get("gui", "docs/about.html"));
    about->setObjectName(QStringLiteral("about"));
    auto* cite = new HtmlLabel(widgets::resources::get("gui", "docs/cite.html"));
    cite->setObjectName(QStringLiteral("cite"));
    layout->addWidget(about);
    // The stretch takes up the spare height, which keeps the first text at the top and the
    // citation at the bottom edge.
    layout->addStretch(1);
    layout->addWidget(cite);
    return page;
}

}  // namespace loomset::gui
