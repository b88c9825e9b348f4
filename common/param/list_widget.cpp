/*
 * Offers a field's allowed values in a drop-down whose entries follow the order of the field's
 * list, so positions in both agree. A choice goes out as dataChanged with the stored value, and
 * refreshData selects the entry of the current value.
 */
#include "common/param/list_widget.h"

#include <QComboBox>
#include <QLabel>
#include <QWheelEvent>
#include <algorithm>

#include "common/param/field_layout.h"
#include "common/param/model.h"

namespace loomset::param {

namespace {

class NoWheelComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

}  // namespace

ListWidget::ListWidget(const QModelIndex& index, std::shared_ptr<Field> field, Binding* view, QWidget* parent)
    : FieldWidget(index, std::move(field), view, parent),
      label_(new QLabel(QString::fromStdString(this->field()->label()) + ": ", this)),
      combo_(new NoWheelComboBox(this)) {
    combo_->setObjectName(QStringLiteral("input"));
    // StrongFocus leaves out focus by wheel, which a combo box otherwise accepts.
    combo_->setFocusPolicy(Qt::StrongFocus);
    setHelp(label_);
    setHelp(combo_);
    setFocusProxy(combo_);
    const FieldList& list = this->field()->list();
    // Each entry holds the Value itself, so convertValue need not look it up by text.
    for (const auto& value : list.values())
        combo_->addItem(QString::fromStdString(list.text_of(value)), QVariant::fromValue(value));
    setLayout(new FieldLayout(label_, combo_));
    // activated, not currentIndexChanged: only the user's choices are edits.
    connect(combo_, &QComboBox::activated, this,
            [this](int entry) { emit dataChanged(this->index(), combo_->itemData(entry)); });
    refreshData();
}

void ListWidget::refreshData() {
    const auto& values = field()->list().values();
    auto it = std::find(values.begin(), values.end(), field()->value());
    // A value that is not in the list selects no entry.
    combo_->setCurrentIndex(it == values.end() ? -1 : static_cast<int>(it - values.begin()));
}

}  // namespace loomset::param
