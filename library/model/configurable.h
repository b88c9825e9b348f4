#pragma once
// Declared, validated parameters shared by operators, readers and writers.
//
// A class declares its parameters in one static table built from its base's table
// followed by its own fields; redeclaring a key of the base is an error found when the
// table is built. Each instance holds its own copies of the fields. A subclass writes
//
//     LOOMSET_PARAMS(OpMakeUniform, Operator,
//                    Field("padding", {.type = ValueType::text(), .default_value = ""}))
//
// inside its class body, and its constructors call update() with their arguments.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/model/field.h"
#include "library/model/group.h"

namespace loomset {

class ParamTable {
public:
    ParamTable() = default;
    // The base's fields in the base's order, then `own` in declaration order. A key the
    // base already declares is an InternalError.
    ParamTable(const ParamTable& base, std::vector<Field> own);

    const std::vector<Field>& fields() const { return fields_; }
    // Position of the key in the table, or nothing.
    std::optional<std::size_t> index_of(std::string_view key) const;

private:
    std::vector<Field> fields_;
};

// Values for update(): positional values in table order, then keyed values.
struct Args {
    std::vector<Value> positional;
    std::vector<std::pair<std::string, Value>> keyed;
};

class ConfigurableCallable {
public:
    ConfigurableCallable() = default;
    virtual ~ConfigurableCallable() = default;
    // A copy holds its own copies of the fields, with the same values.
    ConfigurableCallable(const ConfigurableCallable& other);
    ConfigurableCallable& operator=(const ConfigurableCallable& other);

    static const ParamTable& class_params() {
        static const ParamTable table;
        return table;
    }
    virtual const ParamTable& param_table() const { return class_params(); }

    // Resets every parameter to its declaration, then assigns positional values in table
    // order, then keyed values; each through the field's validation. Fails with "Too many
    // arguments" or "Unexpected keyword: {key}" (ValueError).
    ConfigurableCallable& update(const Args& args = {});
    ConfigurableCallable& update(std::vector<Value> positional,
                                 std::vector<std::pair<std::string, Value>> keyed = {}) {
        return update(Args{std::move(positional), std::move(keyed)});
    }

    // The root group "root" whose children are this object's own fields (not copies), in
    // table order. Subclasses may present another order or a subset.
    virtual std::shared_ptr<Group> params();

    bool has_param(std::string_view key) const;
    // The parameter's current value; none for a key this object does not declare.
    Value get(std::string_view key) const;
    // Sets a declared parameter (validated); an undeclared key is "Unexpected keyword: {key}".
    void set(std::string_view key, Value value);
    // The instance's field; an undeclared key is an InternalError.
    Field& field(std::string_view key);
    const Field& field(std::string_view key) const;
    const std::vector<std::shared_ptr<Field>>& fields() const;

protected:
    // A root group holding the named fields of this object, in the given order.
    std::shared_ptr<Group> params_of(const std::vector<std::string_view>& keys);

private:
    std::shared_ptr<Field> find(std::string_view key) const;
    // Fields are copied from the class's table on first use, since a base constructor
    // cannot reach the subclass's table.
    mutable std::vector<std::shared_ptr<Field>> fields_;
    mutable bool fields_ready_ = false;
};

}  // namespace loomset

// Declares the parameter table of `Class`: the table of `Base` followed by the fields given.
#define LOOMSET_PARAMS(Class, Base, ...)                                               \
    static const ::loomset::ParamTable& class_params() {                               \
        static const ::loomset::ParamTable table(Base::class_params(), {__VA_ARGS__}); \
        return table;                                                                  \
    }                                                                                  \
    const ::loomset::ParamTable& param_table() const override {                        \
        return Class::class_params();                                                  \
    }
