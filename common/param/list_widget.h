#pragma once
// Editor of a field with a list of allowed values: a label and a drop-down with one entry per
// allowed value (shown by its text, holding the value itself). The drop-down ignores the
// mouse wheel, so wheeling over it scrolls the surrounding form.

#include "common/param/field_widget.h"

class QComboBox;
class QLabel;

namespace loomset::param {

class ListWidget : public FieldWidget {
    Q_OBJECT
public:
    ListWidget(const QModelIndex& index, std::shared_ptr<Field> field, Binding* view,
               QWidget* parent = nullptr);

    void refreshData() override;
    QLabel* label() const { return label_; }
    QComboBox* comboBox() const { return combo_; }

private:
    QLabel* label_;
    QComboBox* combo_;
};

}  // namespace loomset::param
