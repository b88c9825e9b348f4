/*
 * Builds the parameter model's tree from the declaration tables. make_param_group() walks groups
 * and fields in table order, turning each field's type name into a ValueType and its textual
 * choices and default into values of that same type.
 */
#include "engines/alnbridge/param_layout.h"

#include <cstdlib>

#include "library/util/error.h"

namespace loomset::engines {

namespace {

ValueType type_of(const ParamFieldSpec& field) {
    if (field.type == "integer") return ValueType::integer();
    if (field.type == "yes/no") return ValueType::boolean();
    if (field.type == "text") return ValueType::text();
    throw InternalError("unknown parameter type '" + field.type + "' of '" + field.key + "'");
}

// A value written as text in the tables ("auto", "0", "yes") in the field's own type.
Value value_of(const ParamFieldSpec& field, const std::string& text) {
    // Text that does not start with a number becomes 0 here without an error; in a yes/no field
    // everything but "yes" is false.
    if (field.type == "integer")
        return Value(static_cast<std::int64_t>(std::strtol(text.c_str(), nullptr, 10)));
    if (field.type == "yes/no") return Value(text == "yes");
    // An unknown type ends up here as text, but type_of() throws for it before the field is added.
    return Value(text);
}

}  // namespace

std::shared_ptr<Group> make_param_group(const std::vector<ParamGroupSpec>& layout) {
    auto root = std::make_shared<Group>("root");
    for (const auto& declared : layout) {
        auto group = std::make_shared<Group>(declared.key, declared.label);
        for (const auto& field : declared.fields) {
            FieldList list;
            if (!field.choices.empty()) {
                std::vector<std::pair<Value, std::string>> entries;
                for (const auto& choice : field.choices)
                    entries.emplace_back(value_of(field, choice.key), choice.text);
                list = FieldList::map(std::move(entries));
            }
            std::optional<Value> minimum;
            // Tests whether a minimum is declared, not its value, so a declared 0 is a real bound.
            if (field.minimum) minimum = Value(static_cast<std::int64_t>(*field.minimum));
            group->add(Field(field.key, {.label = field.label,
                                         .doc = field.help,
                                         .type = type_of(field),
                                         .list = std::move(list),
                                         .min = minimum,
                                         .default_value = value_of(field, field.default_value)}));
        }
        root->add(group);
    }
    return root;
}

}  // namespace loomset::engines
