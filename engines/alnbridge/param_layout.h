#pragma once
// Declared parameters of an engine driver, as data: groups of fields with key, label, type,
// choices, default and help text. The parameter model builds its Field/Group tree and the
// GUI its editors from these tables; the drivers read their values from plain structs.

#include <optional>
#include <string>
#include <vector>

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

}  // namespace loomset::engines
