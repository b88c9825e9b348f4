#pragma once
// Declared parameters of an engine driver, as data: groups of fields with key, label, type,
// choices, default and help text. The parameter model builds its Field/Group tree and the
// GUI its editors from these tables; the drivers read their values from plain structs.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/model/group.h"

namespace loomset::engines {

struct ParamChoice {
    std::string key;
    std::string text;
};

struct ParamFieldSpec {
    std::string key;
    std::string label;
    std::string type;  // "text", "integer" or "yes/no"
    std::vector<ParamChoice> choices;
    std::string default_value;  // as text: "auto", "0", "yes"
    std::string help;
    std::optional<long> minimum;
};

struct ParamGroupSpec {
    std::string key;
    std::string label;
    std::vector<ParamFieldSpec> fields;
};

// The parameter tree of a driver: a root group "root" holding one group per table entry,
// each with its declared fields (type, choices shown by their texts, default, minimum).
std::shared_ptr<Group> make_param_group(const std::vector<ParamGroupSpec>& layout);

}  // namespace loomset::engines
