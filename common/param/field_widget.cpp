/*
 * Holds what the field editors share: the index and field they stand for, and the link that calls
 * refreshData when the view announces that index.
 */
#include "common/param/field_widget.h"

#include "common/param/binding.h"

namespace loomset::param {

FieldWidget::FieldWidget(const QModelIndex& index, std::shared_ptr<Field> field, Binding* view,
                         QWidget* parent)
    : QFrame(parent), index_(index), field_(std::move(field)), view_(view) {
    setObjectName(QString::fromStdString(field_->key()));
    // Without a view the editor still works, but nothing refreshes it when the model changes.
    if (view_) {
        connect(view_, &Binding::dataChanged, this, [this](const QModelIndex& changed) {
            if (changed == index_) refreshData();
        });
    }
}

void FieldWidget::setDepth(int depth) {
    depth_ = depth;
    // Root-level editors keep clear of the scroll bar.
    if (depth == 1) setContentsMargins(1, 0, 10, 0);
}

void FieldWidget::setHelp(QWidget* widget) const {
    widget->setToolTip(QString::fromStdString(field_->doc()));
}

}  // namespace loomset::param
