/*
 * Turns field values held in QVariant into display text and puts them in order, choosing by the
 * type stored in the variant. formatField and compareFields share the same tests for integers,
 * reals and sets, so a type added to one of those tests changes both how it is shown and how it is
 * ordered. The functions keep no state.
 */
#include "gui/items/field_format.h"

#include <QSet>
#include <limits>

namespace loomset::gui {

bool isIntegerValue(const QVariant& value) {
    // bool is left out, so formatField shows it as text and not as a number.
    switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        default:
            return false;
    }
}

bool isRealValue(const QVariant& value) {
    int id = value.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

std::optional<qsizetype> setSize(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QSet<QString>>()) return value.value<QSet<QString>>().size();
    if (value.metaType() == QMetaType::fromType<QSet<int>>()) return value.value<QSet<int>>().size();
    if (value.metaType() == QMetaType::fromType<QSet<qlonglong>>())
        return value.value<QSet<qlonglong>>().size();
    return std::nullopt;
}

QString withThousands(qlonglong value) {
    // Negating after the cast to unsigned keeps the lowest qlonglong valid, whose positive
    // counterpart does not fit the signed type.
    QString digits =
        QString::number(value < 0 ? -static_cast<qulonglong>(value) : static_cast<qulonglong>(value));
    QString out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (value < 0) out += u'-';
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes in where the number of digits left is a multiple of three: for 1234567 at i
        // = 1 (six left) and i = 4 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0) out += u',';
        out += digits[i];
    }
    return out;
}

QString formatField(const QVariant& value) {
    if (isIntegerValue(value)) {
        if (value.metaType().id() == QMetaType::ULongLong || value.metaType().id() == QMetaType::ULong) {
            auto v = value.toULongLong();
            // withThousands takes a signed value, so larger ones are shown as plain digits.
            if (v > static_cast<qulonglong>(std::numeric_limits<qlonglong>::max())) return QString::number(v);
        }
        return withThousands(value.toLongLong());
    }
    if (isRealValue(value)) return QString::number(value.toDouble() * 100, 'f', 2) + u'%';
    if (auto size = setSize(value)) return QString::number(*size);
    return value.toString();
}

namespace {

// Full case folding: QString folds one character to one, so the German sharp s is unfolded
// by hand ("Straße" sorts with "STRASSE").
QString folded(const QString& text) {
    QString f = text.toCaseFolded();
    f.replace(QChar(0x00DF), QLatin1String("ss"));
    return f;
}

int sign(int v) {
    return (v > 0) - (v < 0);
}

}  // namespace

int compareFields(const QVariant& a, const QVariant& b) {
    bool absentA = !a.isValid() || a.isNull(), absentB = !b.isValid() || b.isNull();
    // With only `a` absent this is 0 - 1 = -1, so `a` comes first; two absent values are equal.
    if (absentA || absentB) return int(absentB) - int(absentA);
    if (a.metaType().id() == QMetaType::QString && b.metaType().id() == QMetaType::QString) {
        return sign(folded(a.toString()).compare(folded(b.toString())));
    }
    auto sizeA = setSize(a), sizeB = setSize(b);
    if (sizeA && sizeB) return (*sizeA > *sizeB) - (*sizeA < *sizeB);
    if ((isIntegerValue(a) || isRealValue(a)) && (isIntegerValue(b) || isRealValue(b))) {
        // Integers are not compared as doubles, which cannot tell 9007199254740993 from
        // 9007199254740992.
        if (isIntegerValue(a) && isIntegerValue(b)) {
            auto x = a.toLongLong(), y = b.toLongLong();
            return (x > y) - (x < y);
        }
        double x = a.toDouble(), y = b.toDouble();
        return (x > y) - (x < y);
    }
    auto order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less) return -1;
    if (order == QPartialOrdering::Greater) return 1;
    if (order == QPartialOrdering::Equivalent) return 0;
    // Reached when Qt cannot order the two values; their texts decide, here case-sensitively.
    return sign(a.toString().compare(b.toString()));
}

}  // namespace loomset::gui
