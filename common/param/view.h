#pragma once
// A scrollable form over a parameter model: the root group as a plain frame, each sub-group as
// a flat group box titled with its label, one editor per field, and (unless switched off) a
// "Reset to defaults" button that puts every default back.

#include <QPersistentModelIndex>
#include <QScrollArea>

#include "common/param/binding.h"

namespace loomset::param {

class View : public QScrollArea {
    Q_OBJECT
public:
    explicit View(Model* model = nullptr, bool showResetButton = true, QWidget* parent = nullptr);

    Model* model() const { return binding_->model(); }
    Binding* binding() const { return binding_; }
    // Shows `model` from its root and rebuilds.
    void setModel(Model* model);
    // Rebuilds from that group's index (invalid for the root).
    void setRootIndex(const QModelIndex& index);
    QModelIndex rootIndex() const { return root_; }

    // Editors of that very field are made by `factory` (e.g. Binding::factory<MyEditor>()).
    void addCustomParamWidget(const Field& field, EditorFactory factory);

    // Builds the form anew.
    void draw();

private:
    void drawGroup(const QModelIndex& parent, QWidget* container, int depth);

    Binding* binding_;
    QPersistentModelIndex root_;
    bool showResetButton_;
};

}  // namespace loomset::param
