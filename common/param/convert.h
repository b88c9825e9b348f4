#pragma once
// What an editor sends (a value, a check state, a number or the text of an entry) made into
// a value of the field's declared type, as the model assigns it.

#include <QVariant>

#include "library/model/field.h"

namespace loomset::param {

// Fails with ValueError "could not convert {value} to {type}" when the text or number does
// not convert; whether the result is allowed is left to the field.
Value convertValue(const QVariant& value, const Field& field);

}  // namespace loomset::param
