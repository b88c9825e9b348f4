#pragma once
// Editor of an integer, real or text field (and of any field no other editor takes): a label
// and a one-line entry. Return or leaving the entry sends its text; integer and real fields
// accept only an empty text or a number while typing.

#include "common/param/field_widget.h"

class QLabel;
class QLineEdit;

namespace loomset::param {

class EntryWidget : public FieldWidget {
    Q_OBJECT
public:
    EntryWidget(const QModelIndex& index, std::shared_ptr<Field> field, Binding* view,
                QWidget* parent = nullptr);

    void refreshData() override;
    QLabel* label() const { return label_; }
    QLineEdit* entry() const { return entry_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handleEditingFinished();
    QLabel* label_;
    QLineEdit* entry_;
};

}  // namespace loomset::param
