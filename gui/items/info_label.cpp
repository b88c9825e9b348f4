/*
 * Joins a fixed caption and a changeable value into the label's text, and keeps the value
 * unformatted for value().
 */
#include "gui/items/info_label.h"

#include "gui/items/field_format.h"

namespace loomset::gui {

InfoLabel::InfoLabel(const QString& text, const QVariant& value, QWidget* parent)
    : QLabel(parent), text_(text) {
    setValue(value);
}

void InfoLabel::setValue(const QVariant& value) {
    // An invalid value is stored as "-", so value() returns that text.
    value_ = value.isValid() ? value : QVariant(QStringLiteral("-"));
    QString shown = isIntegerValue(value_) ? withThousands(value_.toLongLong()) : value_.toString();
    setText(text_ + QStringLiteral(": ") + shown);
}

}  // namespace loomset::gui
