/*
 * Checks parameter values against a declared type, a list of allowed values and two bounds, and
 * stores those that pass. The constructor records the declaration first and then feeds the default
 * and the value through set_value, which does the checking and throws ValueError on refusal.
 * set_default builds on set_value, so a default is held in the same converted form as a value.
 * FieldList keeps allowed values and their display texts in two parallel vectors, matched by
 * position.
 */
#include "library/model/field.h"

#include <algorithm>

namespace loomset {

bool is_identifier(std::string_view text) {
    // This test must come first, because text[0] below needs at least one character. "gap_2"
    // passes, while "2gap" and an empty key do not.
    if (text.empty()) return false;
    auto word = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    };
    if (text[0] >= '0' && text[0] <= '9') return false;
    return std::all_of(text.begin(), text.end(), word);
}

FieldList FieldList::plain(std::vector<Value> values) {
    FieldList list;
    // The texts are made before the values are moved out, and in the same order, since text_of
    // pairs the two vectors by position.
    for (const auto& v : values)
        list.texts_.push_back(v.str());
    list.values_ = std::move(values);
    return list;
}

FieldList FieldList::map(std::vector<std::pair<Value, std::string>> entries) {
    FieldList list;
    list.is_map_ = true;
    for (auto& [value, text] : entries) {
        list.values_.push_back(std::move(value));
        list.texts_.push_back(std::move(text));
    }
    return list;
}

bool FieldList::contains(const Value& value) const {
    return std::find(values_.begin(), values_.end(), value) != values_.end();
}

std::string FieldList::text_of(const Value& value) const {
    auto it = std::find(values_.begin(), values_.end(), value);
    // A value outside the list still gets a text, its own str(), rather than an error.
    if (it == values_.end()) return value.str();
    return texts_[static_cast<std::size_t>(it - values_.begin())];
}

Field::Field(std::string key, FieldOptions options) : key_(std::move(key)) {
    if (!is_identifier(key_)) throw ValueError("key " + quote(key_) + " is not a valid string identifier");
    label_ = options.label ? std::move(*options.label) : key_;
    doc_ = std::move(options.doc);
    type_ = std::move(options.type);
    list_ = std::move(options.list);
    min_ = std::move(options.min);
    max_ = std::move(options.max);
    // Type, list and range are already in place here, so the default is checked against them. An
    // explicit value comes second and wins: default 1 with value 3 starts at 3, and reset()
    // returns it to 1.
    if (options.default_value) set_default(std::move(*options.default_value));
    if (options.value) set_value(std::move(*options.value));
    for (auto& [name, value] : options.attrs)
        attrs_.set(name, std::move(value));
}

// parent_ is left out of the list, so it takes its nullptr initialiser.
Field::Field(const Field& other)
    : key_(other.key_),
      label_(other.label_),
      doc_(other.doc_),
      type_(other.type_),
      list_(other.list_),
      min_(other.min_),
      max_(other.max_),
      default_(other.default_),
      value_(other.value_),
      attrs_(other.attrs_) {}

// Default and value are copied as they stand, without passing through set_value, because the other
// field's declaration comes along with them.
Field& Field::operator=(const Field& other) {
    if (this == &other) return *this;
    Group* parent = parent_;
    key_ = other.key_;
    label_ = other.label_;
    doc_ = other.doc_;
    type_ = other.type_;
    list_ = other.list_;
    min_ = other.min_;
    max_ = other.max_;
    default_ = other.default_;
    value_ = other.value_;
    attrs_ = other.attrs_;
    parent_ = parent;
    return *this;
}

void Field::set_type(std::string_view name) {
    auto type = ValueType::from_name(name);
    if (!type) throw ValueError("new type " + std::string(name) + " is not a type");
    type_ = std::move(*type);
}

// The new bounds apply to later set_value calls; the stored default and value are not checked
// again here.
void Field::set_range(std::optional<Value> min, std::optional<Value> max) {
    min_ = std::move(min);
    max_ = std::move(max);
}

void Field::set_default(Value value) {
    // An absent default (a parameter with no value yet) is declared, not validated.
    if (value.is_none()) {
        default_ = value_ = std::move(value);
        return;
    }
    set_value(value);
    // Copied from value_ rather than from the argument, to pick up the conversion done in
    // set_value: a default of whole number 2 on a real field is kept as a real. If set_value
    // throws, default_ is untouched.
    default_ = value_;
}

void Field::set_value(Value value) {
    // Built before any conversion, so messages show the value as the caller gave it.
    const std::string head = "new value " + value.repr() + " for field " + quote(key_);
    if (type_ && !type_->accepts(value)) throw ValueError(head + " not of type " + type_->name());
    // A real field stores whole numbers as reals, so readers can always ask for a real.
    if (type_ && type_->kind() == Value::Kind::Real && value.kind() == Value::Kind::Int)
        value = Value(value.as_real());
    if (!list_.empty() && !list_.contains(value)) throw ValueError(head + " not in list");
    if (min_ && !min_->is_none()) {
        auto order = compare(value, *min_);
        // An unordered result is neither less nor greater, so without this test an incomparable
        // value would slip past the bound. The bounds themselves are allowed: with a minimum of 0,
        // 0 passes.
        if (order == std::partial_ordering::unordered)
            throw ValueError(head + " cannot be compared with " + min_->repr());
        if (order < 0) throw ValueError(head + " is less than " + min_->str());
    }
    if (max_ && !max_->is_none()) {
        auto order = compare(value, *max_);
        if (order == std::partial_ordering::unordered)
            throw ValueError(head + " cannot be compared with " + max_->repr());
        if (order > 0) throw ValueError(head + " is more than " + max_->str());
    }
    value_ = std::move(value);
}

}  // namespace loomset
