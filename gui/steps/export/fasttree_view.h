#pragma once
// The FastTree options as a parameter form: the standard grouped view, in which the alignment
// type is a column of radio buttons and the ML model list offers only the models of the
// chosen alignment type (correcting a model that does not fit to the first one offered).

#include <QList>

#include "common/param/list_widget.h"
#include "common/param/view.h"

class QRadioButton;

namespace loomset::gui {

// One radio button per choice of the field, in choice order; the checked one has the focus.
class RadioWidget : public param::FieldWidget {
    Q_OBJECT
public:
    RadioWidget(const QModelIndex& index, std::shared_ptr<Field> field, param::Binding* view,
                QWidget* parent = nullptr);

    void refreshData() override;
    const QList<QRadioButton*>& buttons() const { return buttons_; }

private:
    QList<QRadioButton*> buttons_;
};

// The ML model list, filled with the models offered for the current alignment type (the
// field `ncodes`), and rebuilt whenever that changes.
class ModelListWidget : public param::ListWidget {
    Q_OBJECT
public:
    ModelListWidget(const QModelIndex& index, std::shared_ptr<Field> field, param::Binding* view,
                    std::shared_ptr<Field> ncodes, QWidget* parent = nullptr);

    // Selects the current model; one not offered is replaced by the first offered.
    void refreshData() override;

private:
    void rebuild();
    std::shared_ptr<Field> ncodes_;
};

// The grouped parameter view over a FastTree parameter tree (sequence, model, topology), with
// the two editors above; the vertical scroll bar is always shown, the horizontal one never.
class CustomView : public param::View {
    Q_OBJECT
public:
    CustomView(param::Model* model, bool showResetButton = true, QWidget* parent = nullptr);
};

}  // namespace loomset::gui
