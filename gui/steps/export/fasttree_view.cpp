/*
 * Adapts the generic parameter form to FastTree: CustomView registers two special editors by field
 * and then takes the model. RadioWidget edits the alignment type and announces a click through
 * dataChanged. ModelListWidget holds that same field, refills its list when the view reports a
 * change of it, and writes a replacement to the model when the new list lacks the current choice.
 */
#include "gui/steps/export/fasttree_view.h"

#include <QComboBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/param/binding.h"
#include "engines/treebridge/fasttree_params.h"

namespace loomset::gui {

namespace {

QString qtext(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

RadioWidget::RadioWidget(const QModelIndex& index, std::shared_ptr<Field> field, param::Binding* view,
                         QWidget* parent)
    : FieldWidget(index, std::move(field), view, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The `field` parameter has been moved into the base by now and is empty, so the member
    // function is needed.
    const FieldList& list = this->field()->list();
    for (const auto& value : list.values()) {
        auto* button = new QRadioButton(qtext(list.text_of(value)), this);
        button->setObjectName(QStringLiteral("choice_") + qtext(value.str()));
        setHelp(button);
        layout->addWidget(button);
        // buttons_ keeps the order of list.values(); refreshData() pairs the two by index.
        buttons_.append(button);
        // clicked, not toggled: following the field from elsewhere writes nothing back.
        connect(button, &QRadioButton::clicked, this, [this, value](bool checked) {
            if (checked) emit dataChanged(this->index(), QVariant::fromValue(value));
        });
    }
    refreshData();
}

// Checks the first button whose choice equals the field's value, which unchecks its siblings.
// Focus given to this widget then goes to that button.
void RadioWidget::refreshData() {
    const auto& values = field()->list().values();
    for (qsizetype i = 0; i < buttons_.size(); ++i) {
        if (values[static_cast<std::size_t>(i)] != field()->value()) continue;
        buttons_[i]->setChecked(true);
        setFocusProxy(buttons_[i]);
        return;
    }
    // A value outside the choices checks nothing (auto-exclusive buttons cannot all be
    // unchecked one by one).
    for (auto* button : buttons_) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

ModelListWidget::ModelListWidget(const QModelIndex& index, std::shared_ptr<Field> field, param::Binding* view,
                                 std::shared_ptr<Field> ncodes, QWidget* parent)
    : ListWidget(index, std::move(field), view, parent), ncodes_(std::move(ncodes)) {
    if (view) {
        // The view reports changes of other fields too, so the index is compared with that of
        // ncodes_ before the list is refilled.
        connect(view, &param::Binding::dataChanged, this, [this](const QModelIndex& changed) {
            auto* model = this->view()->model();
            if (model && changed == model->paramIndex(ncodes_.get())) rebuild();
        });
    }
    rebuild();
}

// An alignment type that does not hold an integer leaves the list empty. refreshData() comes last
// because QComboBox selects the first item added to an empty list by itself, whatever the field
// holds.
void ModelListWidget::rebuild() {
    auto* combo = comboBox();
    combo->clear();
    const auto& code = ncodes_->value();
    if (code.kind() == Value::Kind::Int) {
        for (const auto& choice :
             engines::treebridge::FastTreeParams::models_for(static_cast<int>(code.as_int())))
            combo->addItem(qtext(choice.text), QVariant::fromValue(Value(choice.key)));
    }
    refreshData();
}

// Ends in one of three ways: the field's value is found and selected; the list is empty, so
// nothing is selected and the field is left alone; or entry 0 takes over. With choices A and C and
// a field holding B, A is selected and written to the field.
void ModelListWidget::refreshData() {
    auto* combo = comboBox();
    for (int entry = 0; entry < combo->count(); ++entry) {
        if (combo->itemData(entry).value<Value>() == field()->value()) {
            combo->setCurrentIndex(entry);
            return;
        }
    }
    if (combo->count() == 0) {
        combo->setCurrentIndex(-1);
        return;
    }
    combo->setCurrentIndex(0);
    // Written through the model at once (the editor is not yet wired to its view while it is
    // being built), so the tree never keeps a model the alignment type does not offer. The
    // model's change comes back here and finds the entry.
    if (auto* model = view() ? view()->model() : nullptr) model->setData(index(), combo->itemData(0));
}

CustomView::CustomView(param::Model* model, bool showResetButton, QWidget* parent)
    : View(nullptr, showResetButton, parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (model) {
        const auto ncodes = model->group()->group("sequence").child("ncodes");
        const auto mlModel = model->group()->group("model").child("ml_model");
        auto ncodesField = std::get<std::shared_ptr<Field>>(ncodes);
        binding()->addCustomParamWidget(*ncodesField, param::Binding::factory<RadioWidget>());
        // The factory keeps its own shared pointer to the alignment type field, so the field lives
        // as long as the factory does.
        binding()->addCustomParamWidget(
            *std::get<std::shared_ptr<Field>>(mlModel),
            [ncodesField](const QModelIndex& index, std::shared_ptr<Field> field, param::Binding* view) {
                return new ModelListWidget(index, std::move(field), view, ncodesField);
            });
    }
    // Last, so both editors are registered before the view has a model; a null model gets here
    // without any registration.
    setModel(model);
}

}  // namespace loomset::gui
