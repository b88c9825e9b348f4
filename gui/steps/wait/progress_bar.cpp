/*
 * Builds a small column widget, a selectable label over a bar, and keeps pointers to both so that
 * the owning page can set text and values on them directly.
 */
#include "gui/steps/wait/progress_bar.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace loomset::gui {

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent) {
    label_ = new QLabel(QStringLiteral("No task"));
    label_->setObjectName(QStringLiteral("progressLabel"));
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bar_ = new QProgressBar;
    bar_->setObjectName(QStringLiteral("progressBar"));
    bar_->setTextVisible(false);
    bar_->setStyleSheet(QStringLiteral(
        "QProgressBar { background: palette(light); border: 1px solid palette(mid); border-radius: 0px; }"
        "QProgressBar::chunk { background: palette(highlight); }"
        "QProgressBar::chunk:disabled { background: palette(mid); }"));
    // Adding the label and the bar to this layout makes them children of this widget, which then
    // deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label_);
    layout->addWidget(bar_);
}

}  // namespace loomset::gui
