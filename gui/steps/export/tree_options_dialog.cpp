#include "gui/steps/export/tree_options_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "common/param/model.h"
#include "gui/model/phylo_options.h"
#include "gui/steps/export/fasttree_view.h"

namespace loomset::gui {

namespace {
constexpr int kGroupIndent = 24;
}

TreeOptionsDialog::TreeOptionsDialog(QWidget* parent, const QString& title, std::shared_ptr<Group> tree,
                                     engines::treebridge::FastTreeParams& params)
    : QDialog(parent), tree_(std::move(tree)), params_(params) {
    setObjectName(QStringLiteral("treeOptions"));
    setWindowTitle(title);
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);

    model_ = new param::Model(tree_, this);
    // Before the view is built: building it may already correct the model.
    connect(model_, &param::Model::dataChanged, this, &TreeOptionsDialog::store);
    view = new CustomView(model_, false);
    view->setObjectName(QStringLiteral("fasttreeView"));
    view->setStyleSheet(
        QStringLiteral("QScrollArea#fasttreeView { border: 0px; border-bottom: 1px solid palette(mid); }"));
    if (auto* form = view->widget()) {
        form->layout()->setContentsMargins(16, 12, 8, 12);
        form->adjustSize();
        // The group boxes indent their content by style sheet, which their size hints leave
        // out: without the room, the longest check box text would be cut off.
        form->resize(form->width() + kGroupIndent, form->height());
    }

    resetButton = new QPushButton(QStringLiteral("Reset"));
    resetButton->setObjectName(QStringLiteral("reset"));
    resetButton->setAutoDefault(false);
    okButton = new QPushButton(QStringLiteral("OK"));
    okButton->setObjectName(QStringLiteral("ok"));
    okButton->setDefault(true);
    connect(resetButton, &QPushButton::clicked, this, [this] { model_->resetParams(); });
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addSpacing(16);
    buttons->addStretch(1);
    buttons->addWidget(resetButton);
    buttons->addWidget(okButton);
    buttons->addSpacing(16);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view, 1);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->addSpacing(16);

    // Wide enough for the form beside the scroll bar; the height is the user's to change.
    const int formWidth = view->widget() ? view->widget()->width() : 0;
    resize(formWidth + view->verticalScrollBar()->sizeHint().width() + 2 * view->frameWidth(), 520);
    store();
}

void TreeOptionsDialog::store() {
    params_ = model::fasttree_params_of(*tree_);
}

}  // namespace loomset::gui
