#pragma once
// How item lists and summary labels show and order the values of data fields.

#include <QString>
#include <QVariant>
#include <optional>

namespace loomset::gui {

bool isIntegerValue(const QVariant& value);
bool isRealValue(const QVariant& value);
// Number of members when the value is a set (QSet of texts or integers).
std::optional<qsizetype> setSize(const QVariant& value);

// 1234567 -> "1,234,567".
QString withThousands(qlonglong value);

// Integers with comma thousands separators, reals as a percentage with two decimals
// (0.5 -> "50.00%"), sets as their number of members, anything else as its text.
QString formatField(const QVariant& value);

// Sort order of two field values: texts case-insensitively, sets by size, numbers by value;
// an absent value first. Negative, zero or positive.
int compareFields(const QVariant& a, const QVariant& b);

}  // namespace loomset::gui
