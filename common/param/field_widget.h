#pragma once
// Base of the editor of one field. An editor shows the field's value, reports the user's
// edits as dataChanged(index, value) and refreshes itself when its view announces a change of
// its own index. setFocus() reaches the input widget (it is the editor's focus proxy).

#include <QFrame>
#include <QPersistentModelIndex>
#include <QVariant>
#include <memory>

#include "library/model/field.h"

namespace loomset::param {

class Binding;

class FieldWidget : public QFrame {
    Q_OBJECT
public:
    FieldWidget(const QModelIndex& index, std::shared_ptr<Field> field, Binding* view,
                QWidget* parent = nullptr);

    const QPersistentModelIndex& index() const { return index_; }
    const std::shared_ptr<Field>& field() const { return field_; }
    Binding* view() const { return view_; }

    // Nesting level in a View: 1 for the root's own fields, 0 when not in a View.
    int depth() const { return depth_; }
    void setDepth(int depth);

    // Shows the field's current value without reporting it as an edit.
    virtual void refreshData() = 0;

signals:
    void dataChanged(const QModelIndex& index, const QVariant& value);

protected:
    // Label and input widget carry the field's help text.
    void setHelp(QWidget* widget) const;

private:
    QPersistentModelIndex index_;
    std::shared_ptr<Field> field_;
    Binding* view_;
    int depth_ = 0;
};

}  // namespace loomset::param
