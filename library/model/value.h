#pragma once
// The values a declared parameter (and a gene tag) can hold: none, yes/no, integer, real,
// text, a member of an enumeration with texts, or an opaque shared object (sets of names,
// maps, callables, operators) that is compared by identity.

#include <any>
#include <compare>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "library/util/error.h"

namespace loomset {

// One member of an enumeration: the enumeration's name, the member's integer value, its
// name in code ("Upper") and its description shown to users ("Uppercase").
struct EnumValue {
    std::string type;
    int value = 0;
    std::string name;
    std::string text;

    friend bool operator==(const EnumValue& a, const EnumValue& b) {
        return a.type == b.type && a.value == b.value;
    }
};

// A value of any other C++ type, shared and never changed; equal only to itself.
struct OpaqueValue {
    std::string type;
    std::shared_ptr<const std::any> data;

    friend bool operator==(const OpaqueValue& a, const OpaqueValue& b) { return a.data == b.data; }
};

// An enumeration takes part in values when ADL finds `EnumValue to_enum_value(E)`.
template <class E>
concept ValueEnum = std::is_enum_v<E> && requires(E e) {
    { to_enum_value(e) } -> std::same_as<EnumValue>;
};

class Value {
public:
    enum class Kind { None, Bool, Int, Real, Text, Enum, Opaque };

    Value() = default;
    Value(std::nullopt_t) {}
    Value(bool b) : data_(b) {}
    template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>) Value(I i)
        : data_(static_cast<std::int64_t>(i)) {}
    template <std::floating_point F>
    Value(F f) : data_(static_cast<double>(f)) {}
    Value(char) = delete;  // a character is a one-letter text: write "-", not '-'
    Value(const char* text) : data_(std::string(text)) {}
    Value(std::string text) : data_(std::move(text)) {}
    Value(std::string_view text) : data_(std::string(text)) {}
    Value(EnumValue member) : data_(std::move(member)) {}
    template <ValueEnum E>
    Value(E member) : data_(to_enum_value(member)) {}
    Value(OpaqueValue opaque) : data_(std::move(opaque)) {}
    // An absent optional becomes none.
    template <class T>
    Value(const std::optional<T>& v) {
        if (v) *this = Value(*v);
    }

    // Wraps any other object; `type` names it in messages and type checks.
    template <class T>
    static Value opaque(std::string type, T object) {
        return Value(OpaqueValue{std::move(type), std::make_shared<const std::any>(std::move(object))});
    }

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool is_none() const { return kind() == Kind::None; }
    bool is_number() const { return kind() == Kind::Int || kind() == Kind::Real; }
    explicit operator bool() const = delete;

    // Typed reads; a wrong kind is a programming error (InternalError).
    bool as_bool() const;
    std::int64_t as_int() const;
    double as_real() const;  // an integer reads as a real too
    const std::string& as_text() const;
    const EnumValue& as_enum() const;
    const OpaqueValue& as_opaque() const;
    template <ValueEnum E>
    E as() const {
        const EnumValue& member = as_enum();
        if (member.type != to_enum_value(E{}).type) wrong_kind("enumeration " + to_enum_value(E{}).type);
        return static_cast<E>(member.value);
    }
    template <class T>
    const T& opaque_as() const {
        const auto* object = std::any_cast<T>(as_opaque().data.get());
        if (!object) wrong_kind("opaque " + as_opaque().type);
        return *object;
    }

    // The plain text form: texts as they are, numbers in shortest form, members by
    // description, none as "None".
    std::string str() const;
    // The quoted form used in messages: texts in single quotes, the rest as str() except
    // enumeration members ("TextCase.Upper").
    std::string repr() const;

    friend bool operator==(const Value& a, const Value& b);

private:
    [[noreturn]] void wrong_kind(const std::string& wanted) const;
    std::variant<std::monostate, bool, std::int64_t, double, std::string, EnumValue, OpaqueValue> data_;
};

// Order of two values: numbers by value (integers and reals mixed), texts by code point,
// members of one enumeration by value; anything else is unordered.
std::partial_ordering compare(const Value& a, const Value& b);

// Quoted form of a text, as repr() shows it.
std::string quote(std::string_view text);

// The declared type of a parameter: a value kind, and for enumerations and opaque
// values the type's name.
class ValueType {
public:
    static ValueType boolean() { return ValueType(Value::Kind::Bool, "bool"); }
    static ValueType integer() { return ValueType(Value::Kind::Int, "int"); }
    static ValueType real() { return ValueType(Value::Kind::Real, "float"); }
    static ValueType text() { return ValueType(Value::Kind::Text, "str"); }
    static ValueType opaque(std::string name) { return ValueType(Value::Kind::Opaque, std::move(name)); }
    template <ValueEnum E>
    static ValueType of_enum() {
        return ValueType(Value::Kind::Enum, to_enum_value(E{}).type);
    }
    // The type of that name ("bool", "int", "float", "str"), or nothing.
    static std::optional<ValueType> from_name(std::string_view name);

    Value::Kind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    bool accepts(const Value& value) const;

    friend bool operator==(const ValueType&, const ValueType&) = default;

private:
    ValueType(Value::Kind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
    Value::Kind kind_;
    std::string name_;
};

}  // namespace loomset
