#pragma once
// An ordered collection of parameters (fields and sub-groups), each addressable by its
// key. Children are shared: the root group of an object's parameters holds the object's
// own fields, so setting a value through the group changes the object.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "library/model/field.h"

namespace loomset {

class Group;
using Param = std::variant<std::shared_ptr<Field>, std::shared_ptr<Group>>;

// The key of a field or group child.
const std::string& param_key(const Param& param);

// The nested map that dumps() writes and loads() reads: a field's value, or a group's
// entries in order.
struct ParamDump {
    bool is_group = false;
    Value value;
    std::vector<std::pair<std::string, ParamDump>> children;

    friend bool operator==(const ParamDump&, const ParamDump&) = default;
};

class Group {
public:
    explicit Group(std::string key, std::string label = "", std::string doc = "",
                   std::vector<Param> children = {});
    ~Group();
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;
    Group(Group&& other) noexcept;
    Group& operator=(Group&& other) noexcept;

    const std::string& key() const { return key_; }
    const std::string& label() const { return label_; }
    const std::string& doc() const { return doc_; }
    Group* parent() const { return parent_; }

    // Appends a child under its key (a child of the same key is replaced in place) and
    // sets its parent. A null child fails with "new child None is not a Field or Group".
    void add(Param child);
    void add(Field field) { add(std::make_shared<Field>(std::move(field))); }
    // Removes the child and clears its parent; the removed child is returned.
    Param remove(std::string_view key);

    bool contains(std::string_view key) const;
    // The child of that key; "Group has no attribute or child {child}" when missing.
    const Param& child(std::string_view key) const;
    // The field child of that key; "Group {key} has no Field '{child}'" when there is none.
    Field& field(std::string_view key) const;
    Group& group(std::string_view key) const;
    // Sets a field child's value (validated by the field).
    void set(std::string_view key, Value value) { field(key).set_value(std::move(value)); }
    const Value& get(std::string_view key) const { return field(key).value(); }

    const std::vector<Param>& children() const { return children_; }
    auto begin() const { return children_.begin(); }
    auto end() const { return children_.end(); }
    std::size_t size() const { return children_.size(); }

    ParamDump dumps() const;
    // Sets values from a nested map; every key must name an existing child.
    void loads(const ParamDump& dump);

private:
    void adopt(const Param& child, Group* parent) const;
    void release_children();
    std::string key_;
    std::string label_;
    std::string doc_;
    std::vector<Param> children_;
    Group* parent_ = nullptr;
};

}  // namespace loomset
