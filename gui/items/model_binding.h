#pragma once
// The data object a list row shows (an input file or a marker of the wizard's model), seen as
// named attributes. The model stays free of widgets: pages write one small binding per kind
// of object.

#include <QString>
#include <QVariant>
#include <optional>

namespace loomset::gui {

class ModelBinding {
public:
    virtual ~ModelBinding() = default;
    // The object's attribute `name`, or nothing when the object has no such attribute.
    virtual std::optional<QVariant> get(const QString& name) const = 0;
    // Writes the attribute; false when the object has no such attribute.
    virtual bool set(const QString& name, const QVariant& value) = 0;
};

}  // namespace loomset::gui
