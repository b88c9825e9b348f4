/*
 * Turns what an editor sends into a value fit for a field. convertValue passes a ready Value
 * through, keeps the nearest kind for an untyped field and otherwise picks a helper by the kind of
 * the declared type. Helpers that find no match end in refuse, which throws, so a caller gets
 * either a converted value or an exception.
 */
#include "common/param/convert.h"

#include <QLocale>

#include "common/param/model.h"
#include "library/util/error.h"

namespace loomset::param {

namespace {

// An untyped field keeps what the editor sent, in the nearest kind of value.
Value plainValue(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::UnknownType:
            return {};
        case QMetaType::Bool:
            return value.toBool();
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
            return static_cast<std::int64_t>(value.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return value.toDouble();
        default:
            return value.toString().toStdString();
    }
}

// Being noreturn, it lets the helpers end with this call instead of a return.
[[noreturn]] void refuse(const QVariant& value, const std::string& type) {
    throw ValueError("could not convert " + quote(value.toString().toStdString()) + " to " + type);
}

Value toInteger(const QVariant& value) {
    bool ok = false;
    if (value.typeId() == QMetaType::Double) {
        double real = value.toDouble();
        auto whole = static_cast<std::int64_t>(real);
        // Only whole numbers pass: 3.0 casts to 3 and compares equal, while 3.5 also casts to 3,
        // differs and is refused.
        if (static_cast<double>(whole) == real) return whole;
    } else if (value.typeId() != QMetaType::Bool) {
        qlonglong number = QLocale::c().toLongLong(value.toString().trimmed(), &ok);
        if (ok) return static_cast<std::int64_t>(number);
    }
    refuse(value, "int");
}

Value toReal(const QVariant& value) {
    bool ok = false;
    // For a Bool, ok is never set and stays false, so the 0 is not returned and the value is
    // refused.
    double number =
        value.typeId() == QMetaType::Bool ? 0 : QLocale::c().toDouble(value.toString().trimmed(), &ok);
    if (!ok) refuse(value, "float");
    return number;
}

Value toBool(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    const QString text = value.toString().trimmed().toLower();
    // Numbers arrive here as text too: 1 is true and 0 is false, but 2 is refused.
    if (text == "true" || text == "yes" || text == "1") return true;
    if (text == "false" || text == "no" || text == "0") return false;
    refuse(value, "bool");
}

// An enumeration or object is chosen from the field's list by its text.
Value fromList(const QVariant& value, const Field& field) {
    const std::string text = value.toString().toStdString();
    for (const auto& member : field.list().values()) {
        // Either the value's own text or its display text matches; the first match in list order
        // wins.
        if (member.str() == text || field.list().text_of(member) == text) return member;
    }
    refuse(value, field.type()->name());
}

}  // namespace

Value convertValue(const QVariant& value, const Field& field) {
    // Not compared with the field's type here; ListWidget sends its entries this way.
    if (value.typeId() == qMetaTypeId<Value>()) return value.value<Value>();
    if (!field.type()) return plainValue(value);
    switch (field.type()->kind()) {
        case Value::Kind::Bool:
            return toBool(value);
        case Value::Kind::Int:
            return toInteger(value);
        case Value::Kind::Real:
            return toReal(value);
        case Value::Kind::Text:
            return value.toString().toStdString();
        default:
            return fromList(value, field);
    }
}

}  // namespace loomset::param
