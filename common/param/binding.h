#pragma once
// What View and PlainView share: the model they show, the choice of an editor per field
// (custom editors first), and the round trip of an edit. An edit the model refuses is shown
// in a "Warning" box, and the editor shows the stored value again and takes the focus.

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <unordered_map>

#include "common/param/field_widget.h"
#include "common/param/model.h"

namespace loomset::param {

using EditorFactory =
    std::function<FieldWidget*(const QModelIndex& index, std::shared_ptr<Field> field, Binding* view)>;

class Binding : public QObject {
    Q_OBJECT
public:
    // `view` parents the editors' message boxes (through the window's msgShow when it has one).
    explicit Binding(QWidget* view);

    Model* model() const { return model_; }
    void setModel(Model* model);

    // Editors of that very field are made by `factory`.
    void addCustomParamWidget(const Field& field, EditorFactory factory);
    // The factory of an editor class constructed as (index, field, view).
    template <class Editor>
    static EditorFactory factory() {
        return [](const QModelIndex& index, std::shared_ptr<Field> field, Binding* view) {
            return new Editor(index, std::move(field), view);
        };
    }

    // The editor of the field at `index`, wired to the model.
    FieldWidget* makeEditor(const QModelIndex& index, QWidget* parent);

signals:
    // A field's value changed in the model; the editor of that index refreshes itself.
    void dataChanged(const QModelIndex& index);

private:
    void onModelDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void onEditorChanged(FieldWidget* editor, const QModelIndex& index, const QVariant& value);
    void warn(const QString& text);

    QWidget* view_;
    QPointer<Model> model_;
    QMetaObject::Connection connection_;
    std::unordered_map<const Field*, EditorFactory> custom_;
};

}  // namespace loomset::param
