#pragma once
// Editor of a yes/no field: a check box labelled with the field's label.

#include "common/param/field_widget.h"

class QCheckBox;

namespace loomset::param {

class BoolWidget : public FieldWidget {
    Q_OBJECT
public:
    BoolWidget(const QModelIndex& index, std::shared_ptr<Field> field, Binding* view,
               QWidget* parent = nullptr);

    void refreshData() override;
    QSize sizeHint() const override;
    QCheckBox* checkBox() const { return checkBox_; }

private:
    QCheckBox* checkBox_;
};

}  // namespace loomset::param
