/*
 * Keeps a check box in step with a yes/no field: a click goes out as dataChanged with the new
 * state, and refreshData sets the box from the field.
 */
#include "common/param/bool_widget.h"

#include <QCheckBox>
#include <QHBoxLayout>

namespace loomset::param {

BoolWidget::BoolWidget(const QModelIndex& index, std::shared_ptr<Field> field, Binding* view, QWidget* parent)
    : FieldWidget(index, std::move(field), view, parent),
      checkBox_(new QCheckBox(QString::fromStdString(this->field()->label()), this)) {
    checkBox_->setObjectName(QStringLiteral("input"));
    setHelp(checkBox_);
    setFocusProxy(checkBox_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(checkBox_);
    // clicked, not toggled: only the user's own changes are edits.
    connect(checkBox_, &QCheckBox::clicked, this,
            [this](bool checked) { emit dataChanged(this->index(), checked); });
    refreshData();
}

void BoolWidget::refreshData() {
    const Value& value = field()->value();
    // The kind is tested first, so as_bool is called on a Bool only; a value of another kind shows
    // as unchecked.
    checkBox_->setChecked(value.kind() == Value::Kind::Bool && value.as_bool());
}

QSize BoolWidget::sizeHint() const {
    return checkBox_->sizeHint() + QSize(5, 0);
}

}  // namespace loomset::param
