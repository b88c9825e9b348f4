/*
 * Carries edits and changes between a parameter model and the editors of its fields. makeEditor
 * picks an editor and connects it to onEditorChanged, which writes to the model; the model's
 * dataChanged returns through onModelDataChanged and goes out once per row, for the editors to
 * refresh. A model must be set before makeEditor is called.
 */
#include "common/param/binding.h"

#include <QMessageBox>

#include "common/param/bool_widget.h"
#include "common/param/entry_widget.h"
#include "common/param/list_widget.h"
#include "common/widgets/dialog_seam.h"
#include "common/widgets/tool_dialog.h"

namespace loomset::param {

Binding::Binding(QWidget* view) : QObject(view), view_(view) {}

void Binding::setModel(Model* model) {
    // Otherwise a replaced model would keep announcing its rows here. On the first call the
    // connection is empty and nothing happens.
    disconnect(connection_);
    model_ = model;
    if (model_) connection_ = connect(model_, &Model::dataChanged, this, &Binding::onModelDataChanged);
}

void Binding::addCustomParamWidget(const Field& field, EditorFactory factory) {
    // Keyed by the field's address, so an equal field elsewhere is not affected; a second call for
    // the same field replaces the factory.
    custom_[&field] = std::move(factory);
}

FieldWidget* Binding::makeEditor(const QModelIndex& index, QWidget* parent) {
    auto field = model_->field(index);
    FieldWidget* editor = nullptr;
    if (auto custom = custom_.find(field.get()); custom != custom_.end()) {
        // The order decides: a custom factory beats the list, and a Bool field with a list gets
        // the drop-down.
        editor = custom->second(index, field, this);
    } else if (!field->list().empty()) {
        editor = new ListWidget(index, field, this);
    } else if (field->type() && field->type()->kind() == Value::Kind::Bool) {
        editor = new BoolWidget(index, field, this);
    } else {
        editor = new EntryWidget(index, field, this);
    }
    editor->setParent(parent);
    connect(
        editor, &FieldWidget::dataChanged, this,
        [this, editor](const QModelIndex& at, const QVariant& value) { onEditorChanged(editor, at, value); });
    return editor;
}

void Binding::onModelDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    if (topLeft.parent() != bottomRight.parent()) {
        qCritical("View: Model dataChanged items have different parents");
        return;
    }
    // Sends column 0 whichever columns changed, because an editor compares the whole index with
    // its own.
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
        emit dataChanged(model_->index(row, 0, topLeft.parent()));
}

void Binding::onEditorChanged(FieldWidget* editor, const QModelIndex& index, const QVariant& value) {
    if (!model_ || model_->setData(index, value)) return;
    // The message box runs its own event loop, in which the editor may be deleted; the pointer is
    // then null.
    QPointer<FieldWidget> alive(editor);
    warn(model_->setDataError());
    if (!alive) return;
    alive->refreshData();
    alive->setFocus();
}

void Binding::warn(const QString& text) {
    for (QWidget* w = view_; w; w = w->parentWidget()) {
        if (auto* window = qobject_cast<widgets::ToolDialog*>(w)) {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok, window);
            window->msgShow(&box);
            return;
        }
    }
    // A view outside the main window still asks through the seam, so tests can answer.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok, view_);
    if (!widgets::DialogSeam::takeAnswer(box)) box.exec();
}

}  // namespace loomset::param
