#pragma once
// One declared, validated parameter of an operator, reader or writer. The user interface
// builds its editors from key, label, doc, type, list and range, so those are kept exactly
// as declared.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "library/model/attr_dict.h"
#include "library/model/value.h"

namespace loomset {

class Group;

// Allowed values of a field: a plain collection, or a map from allowed value to the text
// shown for it. Empty means no restriction.
class FieldList {
public:
    FieldList() = default;
    static FieldList plain(std::vector<Value> values);
    static FieldList map(std::vector<std::pair<Value, std::string>> entries);

    bool empty() const { return values_.empty(); }
    bool is_map() const { return is_map_; }
    bool contains(const Value& value) const;
    // The allowed values (the map's keys), in declared order.
    const std::vector<Value>& values() const { return values_; }
    // The text shown for each value: the map's text, else the value's text form.
    std::string text_of(const Value& value) const;
    const std::vector<std::string>& texts() const { return texts_; }

    friend bool operator==(const FieldList&, const FieldList&) = default;

private:
    std::vector<Value> values_;
    std::vector<std::string> texts_;
    bool is_map_ = false;
};

// Declaration of a field, in the order its members are processed: label, type, list,
// range, default (which also sets the value), value, then any further attributes.
// (Every member has an initialiser so designated initialisers may name only some.)
struct FieldOptions {
    std::optional<std::string> label{};
    std::string doc{};
    std::optional<ValueType> type{};
    FieldList list{};
    std::optional<Value> min{};
    std::optional<Value> max{};
    std::optional<Value> default_value{};
    std::optional<Value> value{};
    std::vector<std::pair<std::string, Value>> attrs{};
};

class Field {
public:
    // Fails with ValueError when `key` is not an identifier or a value is refused.
    explicit Field(std::string key, FieldOptions options = {});

    // A copy is a new field outside any group; assigning to a field keeps its place (its
    // parent) and takes the other field's declaration and value.
    Field(const Field& other);
    Field& operator=(const Field& other);

    const std::string& key() const { return key_; }
    const std::string& label() const { return label_; }
    void set_label(std::string label) { label_ = std::move(label); }
    const std::string& doc() const { return doc_; }
    void set_doc(std::string doc) { doc_ = std::move(doc); }

    const std::optional<ValueType>& type() const { return type_; }
    void set_type(ValueType type) { type_ = std::move(type); }
    // Sets the type by its name; "new type {type} is not a type" for an unknown name.
    void set_type(std::string_view name);

    const FieldList& list() const { return list_; }
    void set_list(FieldList list) { list_ = std::move(list); }
    const std::optional<Value>& min() const { return min_; }
    const std::optional<Value>& max() const { return max_; }
    void set_range(std::optional<Value> min, std::optional<Value> max);

    const Value& default_value() const { return default_; }
    // Declares the default and makes it the value (validated).
    void set_default(Value value);

    const Value& value() const { return value_; }
    // Validates type, list, lower bound and upper bound, in that order; a refused value
    // leaves the previous one in place (ValueError with the field's message).
    void set_value(Value value);
    Field& operator=(Value value) {
        set_value(std::move(value));
        return *this;
    }
    // Puts the default back as the value, without validation.
    void reset() { value_ = default_; }

    const AttrDict<Value>& attrs() const { return attrs_; }
    void set_attr(std::string_view name, Value value) { attrs_.set(name, std::move(value)); }

    Group* parent() const { return parent_; }

    // A field compares as its current value.
    friend bool operator==(const Field& f, const Value& v) { return f.value_ == v; }
    friend std::partial_ordering operator<=>(const Field& f, const Value& v) { return compare(f.value_, v); }

private:
    friend class Group;
    std::string key_;
    std::string label_;
    std::string doc_;
    std::optional<ValueType> type_;
    FieldList list_;
    std::optional<Value> min_;
    std::optional<Value> max_;
    Value default_;
    Value value_;
    AttrDict<Value> attrs_;
    Group* parent_ = nullptr;
};

// True for letters, digits and underscores, not starting with a digit.
bool is_identifier(std::string_view text);

}  // namespace loomset
