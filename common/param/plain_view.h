#pragma once
// The editors of a group's own fields in one column, without group boxes, reset button or
// scrolling (sub-groups are not shown).

#include <QWidget>

#include "common/param/binding.h"

class QVBoxLayout;

namespace loomset::param {

class PlainView : public QWidget {
    Q_OBJECT
public:
    explicit PlainView(Model* model = nullptr, QWidget* parent = nullptr);

    Model* model() const { return binding_->model(); }
    Binding* binding() const { return binding_; }
    void setModel(Model* model);

    // Editors of that very field are made by `factory` (e.g. Binding::factory<MyEditor>()).
    void addCustomParamWidget(const Field& field, EditorFactory factory);

    // Removes the previous editors and builds them anew.
    void draw();

private:
    Binding* binding_;
    QVBoxLayout* layout_;
};

}  // namespace loomset::param
