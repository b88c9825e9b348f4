/*
 * Builds parameter trees from the layout tables of two drivers and checks that the tree says the
 * same as the table. make_param_group turns a layout into a root group holding one group per table
 * entry, and each of those holds its fields. The tests walk down with group_at and field_at, then
 * compare labels, help texts and values. One test also sets values, to show that a choice field
 * refuses what its list lacks.
 */
#include <gtest/gtest.h>

#include "engines/alnbridge/mafft_params.h"
#include "engines/alnbridge/param_layout.h"
#include "engines/treebridge/fasttree_params.h"

namespace loomset::engines {
namespace {

// Searches direct children only, without descending into subgroups. A child group with the same
// key is passed over, and a missing field gives null, which callers check before use.
std::shared_ptr<Field> field_at(const Group& group, const std::string& key) {
    for (const auto& child : group)
        if (auto* f = std::get_if<std::shared_ptr<Field>>(&child); f && (*f)->key() == key) return *f;
    return nullptr;
}

std::shared_ptr<Group> group_at(const Group& group, const std::string& key) {
    for (const auto& child : group)
        if (auto* g = std::get_if<std::shared_ptr<Group>>(&child); g && (*g)->key() == key) return *g;
    return nullptr;
}

TEST(ParamTree, MafftTreeFollowsItsTable) {
    auto root = make_param_group(alnbridge::MafftParams::layout());
    EXPECT_EQ(root->key(), "root");
    auto general = group_at(*root, "general");
    ASSERT_TRUE(general);
    EXPECT_EQ(general->label(), "General");
    auto strategy = field_at(*general, "strategy");
    ASSERT_TRUE(strategy);
    EXPECT_EQ(strategy->value().as_text(), "auto");
    EXPECT_EQ(strategy->list().text_of(Value(std::string("ginsi"))), "G-INS-i");
    strategy->set_value(Value(std::string("fftns1")));
    // The refused value must leave the field as it was, so "fftns1" from the line before is still
    // there afterwards.
    EXPECT_THROW(strategy->set_value(Value(std::string("linsi"))), ValueError);
    EXPECT_EQ(strategy->value().as_text(), "fftns1");
    EXPECT_EQ(field_at(*general, "adjustdirection")->value().as_int(), 0);
}

TEST(ParamTree, EveryDriverFieldGetsItsDeclaredDefault) {
    for (const auto* layout : {&alnbridge::MafftParams::layout(), &treebridge::FastTreeParams::layout()}) {
        auto root = make_param_group(*layout);
        for (const auto& declared : *layout) {
            auto group = group_at(*root, declared.key);
            ASSERT_TRUE(group) << declared.key;
            for (const auto& declared_field : declared.fields) {
                auto field = field_at(*group, declared_field.key);
                ASSERT_TRUE(field) << declared_field.key;
                EXPECT_EQ(field->label(), declared_field.label);
                EXPECT_EQ(field->doc(), declared_field.help);
                // Defaults are declared as text, so the live value is turned back into text first;
                // a yes/no field holds a bool and has to be spelled out as "yes" or "no".
                std::string shown = declared_field.type == "yes/no"
                                        ? (field->value().as_bool() ? "yes" : "no")
                                        : field->value().str();
                if (declared_field.type == "text") shown = field->value().as_text();
                EXPECT_EQ(shown, declared_field.default_value) << declared_field.key;
            }
        }
    }
}

}  // namespace
}  // namespace loomset::engines
