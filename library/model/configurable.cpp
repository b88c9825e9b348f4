/*
 * Gives an object its own settable copies of the parameters its class declares. A ParamTable holds
 * the declarations, base class first; fields() copies them into the object on first use, and the
 * other methods reach the values through that list. Object and table keep the same order, so an
 * index found in one is valid in the other. params() and params_of() put the object's own Field
 * pointers into groups.
 */
#include "library/model/configurable.h"

#include <algorithm>

namespace loomset {

ParamTable::ParamTable(const ParamTable& base, std::vector<Field> own) : fields_(base.fields_) {
    for (auto& field : own) {
        // Looks through all fields gathered so far, so a key repeated within own is refused too.
        // Base fields keep their indexes, and with them their positions as arguments.
        if (index_of(field.key()))
            throw InternalError("parameter " + quote(field.key()) + " is already declared by the base class");
        fields_.push_back(std::move(field));
    }
}

std::optional<std::size_t> ParamTable::index_of(std::string_view key) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].key() == key) return i;
    return std::nullopt;
}

ConfigurableCallable::ConfigurableCallable(const ConfigurableCallable& other) {
    *this = other;
}

ConfigurableCallable& ConfigurableCallable::operator=(const ConfigurableCallable& other) {
    // Without this, clear() would empty the very list about to be copied.
    if (this == &other) return *this;
    fields_.clear();
    fields_ready_ = other.fields_ready_;
    // Copies each Field instead of sharing its pointer, so the two objects do not hold the same
    // Field. If other has not built its list yet, this object builds its own later.
    for (const auto& field : other.fields_)
        fields_.push_back(std::make_shared<Field>(*field));
    return *this;
}

// The first call fills the list although the method is const, so it must not run in two threads at
// once.
const std::vector<std::shared_ptr<Field>>& ConfigurableCallable::fields() const {
    if (!fields_ready_) {
        for (const auto& declared : param_table().fields())
            fields_.push_back(std::make_shared<Field>(declared));
        fields_ready_ = true;
    }
    return fields_;
}

ConfigurableCallable& ConfigurableCallable::update(const Args& args) {
    const auto& declared = param_table().fields();
    const auto& own = fields();
    // Checked before the reset, so too many arguments leave the object unchanged. The errors
    // further down come after it.
    if (args.positional.size() > own.size()) throw ValueError("Too many arguments");
    // Reset in place, so that groups already handed out by params() stay attached.
    for (std::size_t i = 0; i < own.size(); ++i)
        *own[i] = declared[i];
    for (std::size_t i = 0; i < args.positional.size(); ++i)
        own[i]->set_value(args.positional[i]);
    for (const auto& [key, value] : args.keyed) {
        auto index = param_table().index_of(key);
        // With two positional arguments, indexes 0 and 1 are taken, and naming either by keyword
        // is refused like an unknown key.
        if (!index || *index < args.positional.size()) throw ValueError("Unexpected keyword: " + key);
        own[*index]->set_value(value);
    }
    return *this;
}

std::shared_ptr<Field> ConfigurableCallable::find(std::string_view key) const {
    for (const auto& field : fields())
        if (field->key() == key) return field;
    return nullptr;
}

bool ConfigurableCallable::has_param(std::string_view key) const {
    return find(key) != nullptr;
}

Value ConfigurableCallable::get(std::string_view key) const {
    auto field = find(key);
    // An unknown key gives an empty Value, whereas set() and field() throw; has_param() tells
    // whether the key exists.
    return field ? field->value() : Value();
}

void ConfigurableCallable::set(std::string_view key, Value value) {
    auto field = find(key);
    if (!field) throw ValueError("Unexpected keyword: " + std::string(key));
    field->set_value(std::move(value));
}

Field& ConfigurableCallable::field(std::string_view key) {
    auto field = find(key);
    if (!field) throw InternalError("no parameter " + quote(key));
    // The reference outlives the local pointer because fields_ holds the Field too. Assigning to
    // the whole object replaces the Fields and ends that.
    return *field;
}

const Field& ConfigurableCallable::field(std::string_view key) const {
    auto field = find(key);
    if (!field) throw InternalError("no parameter " + quote(key));
    return *field;
}

std::shared_ptr<Group> ConfigurableCallable::params() {
    auto root = std::make_shared<Group>("root");
    for (const auto& field : fields())
        root->add(field);
    return root;
}

std::shared_ptr<Group> ConfigurableCallable::params_of(const std::vector<std::string_view>& keys) {
    auto root = std::make_shared<Group>("root");
    for (auto key : keys) {
        auto field = find(key);
        if (!field) throw InternalError("no parameter " + quote(key));
        root->add(field);
    }
    return root;
}

}  // namespace loomset
