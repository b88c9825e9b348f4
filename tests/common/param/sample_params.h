/*
 * Builds the parameter tree on which the model and view tests run. The order of the add() calls is
 * part of the contract, since the tests check row numbers and the order of editors against it. The
 * defaults and limits also recur as literal expectations there, so a change here has to be carried
 * into those tests.
 */
#pragma once
// A small parameter tree with one field of every editor kind and a nested group.

#include <memory>

#include "library/model/group.h"

namespace loomset::testing {

// Each call makes a new tree, so edits in one test cannot reach another.
inline std::shared_ptr<Group> sample_params() {
    auto root = std::make_shared<Group>("root");
    root->add(Field("count", {.label = "Count",
                              .doc = "How many rounds",
                              .type = ValueType::integer(),
                              .min = 1,
                              .max = 10,
                              .default_value = 3}));
    root->add(Field("ratio", {.label = "Ratio", .type = ValueType::real(), .default_value = 0.5}));
    root->add(Field("name", {.label = "Name", .type = ValueType::text(), .default_value = "abc"}));
    root->add(Field(
        "flag", {.label = "Flag", .doc = "Switch it", .type = ValueType::boolean(), .default_value = true}));
    // For a mapped list the default is a key, "a", and not the shown text "Alpha".
    root->add(Field("mode", {.label = "Mode",
                             .type = ValueType::text(),
                             .list = FieldList::map({{"a", "Alpha"}, {"b", "Beta"}, {"", "Neither"}}),
                             .default_value = "a"}));
    root->add(Field("level", {.label = "Level",
                              .type = ValueType::integer(),
                              .list = FieldList::plain({1, 2, 3}),
                              .default_value = 2}));
    auto extra = std::make_shared<Group>("extra", "Extra", "More options");
    extra->add(
        Field("depth", {.label = "Depth", .type = ValueType::integer(), .min = 1, .default_value = 4}));
    extra->add(Field("verbose", {.label = "Verbose", .type = ValueType::boolean(), .default_value = false}));
    root->add(extra);
    return root;
}

}  // namespace loomset::testing
