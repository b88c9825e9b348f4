/*
 * Keeps an ordered list of shared fields and sub-groups, finds them by a linear search on their
 * keys, and turns their values into a nested dump and back. Each child has a raw pointer to its
 * parent, so adding, removing, moving and destroying must keep that pointer in step with the list.
 * dumps() and loads() recurse through sub-groups, and loads() writes values through set(), so the
 * fields validate them.
 */
#include "library/model/group.h"

#include <algorithm>

namespace loomset {

const std::string& param_key(const Param& param) {
    return std::visit([](const auto& child) -> const std::string& { return child->key(); }, param);
}

// An empty label falls back to the key: key "gap" with label "" gives the label "gap". The
// initialiser reads key_, not the parameter that was just moved from, which relies on key_ being
// declared before label_.
Group::Group(std::string key, std::string label, std::string doc, std::vector<Param> children)
    : key_(std::move(key)), label_(label.empty() ? key_ : std::move(label)), doc_(std::move(doc)) {
    for (auto& child : children)
        add(std::move(child));
}

Group::~Group() {
    release_children();
}

Group::Group(Group&& other) noexcept
    : key_(std::move(other.key_)),
      label_(std::move(other.label_)),
      doc_(std::move(other.doc_)),
      children_(std::move(other.children_)),
      parent_(other.parent_) {
    // Leaves the source with no children to release; the loop then points them at this object's
    // address.
    other.children_.clear();
    for (const auto& child : children_)
        adopt(child, this);
}

Group& Group::operator=(Group&& other) noexcept {
    // Without this check, a self-move would reach the clear() below and lose the children.
    if (this == &other) return *this;
    // Must run before children_ is overwritten, since the old children may be held elsewhere and
    // would keep pointing here.
    release_children();
    key_ = std::move(other.key_);
    label_ = std::move(other.label_);
    doc_ = std::move(other.doc_);
    children_ = std::move(other.children_);
    other.children_.clear();
    parent_ = other.parent_;
    for (const auto& child : children_)
        adopt(child, this);
    return *this;
}

// Children may outlive the group (they are shared), so they must not keep a pointer to it.
void Group::release_children() {
    for (const auto& child : children_) {
        std::visit(
            [this](const auto& c) {
                // A child that has since been added to another group points there, and that link
                // must stay.
                if (c && c->parent_ == this) c->parent_ = nullptr;
            },
            child);
    }
}

void Group::adopt(const Param& child, Group* parent) const {
    std::visit([parent](const auto& c) { c->parent_ = parent; }, child);
}

void Group::add(Param child) {
    // Checked before adopt() and param_key(), which both dereference the pointer.
    bool null = std::visit([](const auto& c) { return c == nullptr; }, child);
    if (null) throw ValueError("new child None is not a Field or Group");
    adopt(child, this);
    const std::string& key = param_key(child);
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const Param& p) { return param_key(p) == key; });
    if (it != children_.end())
        *it = std::move(child);
    else
        children_.push_back(std::move(child));
}

Param Group::remove(std::string_view key) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const Param& p) { return param_key(p) == key; });
    // child() makes the same comparison, so it throws here and the end iterator is never
    // dereferenced below.
    if (it == children_.end()) child(key);  // fails with the missing-child message
    // Taken out before the erase, so the child survives even when this group held the last
    // reference.
    Param removed = std::move(*it);
    children_.erase(it);
    adopt(removed, nullptr);
    return removed;
}

bool Group::contains(std::string_view key) const {
    return std::any_of(children_.begin(), children_.end(),
                       [&](const Param& p) { return param_key(p) == key; });
}

const Param& Group::child(std::string_view key) const {
    for (const auto& c : children_)
        if (param_key(c) == key) return c;
    throw ValueError("Group has no attribute or child " + std::string(key));
}

Field& Group::field(std::string_view key) const {
    for (const auto& c : children_) {
        if (param_key(c) != key) continue;
        if (auto* field = std::get_if<std::shared_ptr<Field>>(&c)) return **field;
        // A sub-group under this key ends in the same error as a missing key.
        break;
    }
    throw ValueError("Group " + key_ + " has no Field '" + std::string(key) + "'");
}

Group& Group::group(std::string_view key) const {
    const Param& c = child(key);
    if (auto* group = std::get_if<std::shared_ptr<Group>>(&c)) return **group;
    throw ValueError("Group has no attribute or child " + std::string(key));
}

ParamDump Group::dumps() const {
    ParamDump dump;
    dump.is_group = true;
    for (const auto& c : children_) {
        if (auto* field = std::get_if<std::shared_ptr<Field>>(&c)) {
            ParamDump entry;
            entry.value = (*field)->value();
            dump.children.emplace_back((*field)->key(), std::move(entry));
        } else {
            const auto& group = std::get<std::shared_ptr<Group>>(c);
            dump.children.emplace_back(group->key(), group->dumps());
        }
    }
    return dump;
}

void Group::loads(const ParamDump& dump) {
    for (const auto& [key, entry] : dump.children) {
        // Fails first on an unknown key. After that the kinds must agree: a group entry aimed at a
        // field throws in group(), and a plain value aimed at a sub-group throws below.
        const Param& c = child(key);
        if (entry.is_group)
            group(key).loads(entry);
        else if (std::holds_alternative<std::shared_ptr<Field>>(c))
            set(key, entry.value);
        else
            throw ValueError("Group " + key_ + " has no Field '" + key + "'");
    }
}

}  // namespace loomset
