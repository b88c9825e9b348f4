/*
 * Reads, prints, compares and type-checks the variant behind Value. The typed readers test the
 * stored alternative and end in wrong_kind(), which throws with the value's repr() in the message.
 * Equality and ordering follow different rules: operator== needs the same kind, while compare()
 * mixes integers and reals. ValueType applies a similar widening, letting an integer stand in for
 * a real.
 */
#include "library/model/value.h"

#include <charconv>
#include <cmath>

namespace loomset {

namespace {

// Merges several lambdas into one visitor, so std::visit picks the branch by the type of the
// stored alternative.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Clang 14 (the fuzzing build) does not deduce aggregate template arguments by itself.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

std::string real_text(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[64];
    // Without a precision, to_chars writes the shortest digits that read back as the same double,
    // which fit easily in the buffer. Thus 0.1 gives "0.1", while 1e+20 already holds an "e" and
    // gets no ".0".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // Keep reals recognisable as reals: 1 is shown as 1.0.
    if (text.find_first_of(".en") == std::string::npos) text += ".0";
    return text;
}

}  // namespace

void Value::wrong_kind(const std::string& wanted) const {
    throw InternalError("value " + repr() + " is not of kind " + wanted);
}

bool Value::as_bool() const {
    if (auto* v = std::get_if<bool>(&data_)) return *v;
    wrong_kind("bool");
}

std::int64_t Value::as_int() const {
    if (auto* v = std::get_if<std::int64_t>(&data_)) return *v;
    wrong_kind("int");
}

double Value::as_real() const {
    if (auto* v = std::get_if<double>(&data_)) return *v;
    // Integers beyond 2^53 in magnitude may be rounded by this conversion.
    if (auto* v = std::get_if<std::int64_t>(&data_)) return static_cast<double>(*v);
    wrong_kind("float");
}

const std::string& Value::as_text() const {
    if (auto* v = std::get_if<std::string>(&data_)) return *v;
    wrong_kind("str");
}

const EnumValue& Value::as_enum() const {
    if (auto* v = std::get_if<EnumValue>(&data_)) return *v;
    wrong_kind("enumeration");
}

const OpaqueValue& Value::as_opaque() const {
    if (auto* v = std::get_if<OpaqueValue>(&data_)) return *v;
    wrong_kind("opaque");
}

std::string Value::str() const {
    // Each alternative of the variant needs a branch here; adding one without a matching lambda
    // can fail to compile or fall into another branch by conversion.
    return std::visit(Overloaded{
                          [](std::monostate) -> std::string { return "None"; },
                          [](bool v) -> std::string { return v ? "True" : "False"; },
                          [](std::int64_t v) { return std::to_string(v); },
                          [](double v) { return real_text(v); },
                          [](const std::string& v) { return v; },
                          [](const EnumValue& v) { return v.text; },
                          [](const OpaqueValue& v) { return "<" + v.type + ">"; },
                      },
                      data_);
}

std::string Value::repr() const {
    if (auto* text = std::get_if<std::string>(&data_)) return quote(*text);
    // Gives the code name, as in "TextCase.Upper", where str() gives the description "Uppercase".
    if (auto* member = std::get_if<EnumValue>(&data_)) return member->type + "." + member->name;
    return str();
}

bool operator==(const Value& a, const Value& b) {
    // The variant compares the alternative first, so integer 1 and real 1.0 are unequal here
    // although compare() calls them equivalent.
    return a.data_ == b.data_;
}

std::partial_ordering compare(const Value& a, const Value& b) {
    using Kind = Value::Kind;
    if (a.is_number() && b.is_number()) {
        // Two integers are compared as integers, since going through double could make large
        // neighbours look equal. A NaN on either side of the real comparison gives unordered.
        if (a.kind() == Kind::Int && b.kind() == Kind::Int) return a.as_int() <=> b.as_int();
        return a.as_real() <=> b.as_real();
    }
    if (a.kind() == Kind::Text && b.kind() == Kind::Text) {
        // Bytes are compared as unsigned values, which for valid UTF-8 matches code point order.
        int c = a.as_text().compare(b.as_text());
        return c < 0 ? std::partial_ordering::less
                     : (c > 0 ? std::partial_ordering::greater : std::partial_ordering::equivalent);
    }
    if (a.kind() == Kind::Enum && b.kind() == Kind::Enum && a.as_enum().type == b.as_enum().type)
        return a.as_enum().value <=> b.as_enum().value;
    if (a.kind() == Kind::Bool && b.kind() == Kind::Bool) return a.as_bool() <=> b.as_bool();
    // Catches the remaining equal pairs, such as none with none or two opaque values sharing one
    // object. A bool against a number stays unordered, because is_number() excludes bools.
    if (a == b) return std::partial_ordering::equivalent;
    return std::partial_ordering::unordered;
}

std::string quote(std::string_view text) {
    // Single quotes unless the text holds one and no double quote, as in the usual
    // quoted form of texts.
    char q =
        (text.find('\'') != std::string_view::npos && text.find('"') == std::string_view::npos) ? '"' : '\'';
    std::string out;
    out.reserve(text.size() + 2);
    out += q;
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Only the chosen quote needs escaping: it's becomes "it's" with no backslash,
                // while a text holding both kinds is put in single quotes and has its single
                // quotes escaped.
                if (c == q) out += '\\';
                out += c;
        }
    }
    out += q;
    return out;
}

// Enumeration and opaque types can't be found by name here and give nothing.
std::optional<ValueType> ValueType::from_name(std::string_view name) {
    if (name == "bool") return boolean();
    if (name == "int") return integer();
    if (name == "float") return real();
    if (name == "str") return text();
    return std::nullopt;
}

bool ValueType::accepts(const Value& value) const {
    // Comes before the exact kind test so that an integer passes for a "float" parameter; the
    // reverse, a real for "int", is refused.
    if (kind_ == Value::Kind::Real) return value.is_number();
    if (value.kind() != kind_) return false;
    if (kind_ == Value::Kind::Enum) return value.as_enum().type == name_;
    if (kind_ == Value::Kind::Opaque) return value.as_opaque().type == name_;
    return true;
}

}  // namespace loomset
