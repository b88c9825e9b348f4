/*
 * Shows the fields among the model's top-level rows as a column of editors; a new model or factory
 * is handed to the binding first, and the column is then rebuilt from it.
 */
#include "common/param/plain_view.h"

#include <QVBoxLayout>

namespace loomset::param {

PlainView::PlainView(Model* model, QWidget* parent)
    : QWidget(parent), binding_(new Binding(this)), layout_(new QVBoxLayout(this)) {
    layout_->setSpacing(8);
    layout_->setContentsMargins(0, 0, 0, 0);
    if (model) setModel(model);
}

void PlainView::setModel(Model* model) {
    binding_->setModel(model);
    draw();
}

void PlainView::addCustomParamWidget(const Field& field, EditorFactory factory) {
    binding_->addCustomParamWidget(field, std::move(factory));
    draw();
}

void PlainView::draw() {
    // takeAt() hands over only the layout item. The editor is a child of this view and would stay
    // visible, so it is deleted separately.
    while (QLayoutItem* item = layout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!model()) return;
    for (int row = 0; row < model()->rowCount(); ++row) {
        const QModelIndex index = model()->index(row, 0);
        if (model()->field(index)) layout_->addWidget(binding_->makeEditor(index, this));
    }
}

}  // namespace loomset::param
