/*
 * Exercises the parameter system: single fields with a type, range or list of legal values, groups
 * that nest them, and callable objects whose fields are declared per class. A declaration supplies
 * the default, and a new value is checked before it replaces the old one, so a refusal leaves the
 * field as it was. Groups refer to shared fields, which is how an object's parameter group and the
 * object itself see the same values. Much of the checking is on exact message text, so rewording
 * an error breaks these tests. The last test pins down the text forms and equality of the values
 * themselves.
 */
#include <gtest/gtest.h>

#include <functional>

#include "library/model/configurable.h"
#include "library/model/text_enums.h"

namespace loomset {
namespace {

// Runs the action and returns the text of the ValueError it throws, or a fixed marker if it throws
// nothing. Other exception types are not caught here, so an InternalError fails the test instead
// of passing as a message.
std::string message_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const ValueError& e) {
        return e.what();
    }
    return "<no error>";
}

TEST(Field, DeclarationDefaultsAndAttributes) {
    Field field("padding", {.doc = "Used when padding.", .default_value = "-", .attrs = {{"hidden", true}}});
    EXPECT_EQ(field.key(), "padding");
    // No label was declared, so the key stands in for it.
    EXPECT_EQ(field.label(), "padding");
    EXPECT_EQ(field.doc(), "Used when padding.");
    EXPECT_EQ(field.default_value(), Value("-"));
    EXPECT_EQ(field.value(), Value("-"));
    EXPECT_EQ(field.attrs().at("hidden"), Value(true));
    EXPECT_FALSE(field.type());
    field.set_value(12);  // no declared type: anything goes
    EXPECT_TRUE(field == Value(12));
    // Comparison uses the current value and works across number kinds: the integer 12 is greater
    // than the real 11.5.
    EXPECT_TRUE(field > Value(11.5));
    EXPECT_TRUE(field <= Value(12));
    // Resetting goes back to the declared default, not to the value held before.
    field.reset();
    EXPECT_EQ(field.value(), Value("-"));
}

TEST(Field, KeyMustBeAnIdentifier) {
    EXPECT_EQ(message_of([] { Field("1abc"); }), "key '1abc' is not a valid string identifier");
    EXPECT_EQ(message_of([] { Field("two words"); }), "key 'two words' is not a valid string identifier");
    EXPECT_EQ(message_of([] { Field(""); }), "key '' is not a valid string identifier");
    // A leading underscore is allowed, and digits are allowed after the first character.
    EXPECT_NO_THROW(Field("_private2"));
}

// One attempt to set a value on a field built from the given options. The first member also
// becomes the test's name suffix, so it must be unique within the suite.
struct Refusal {
    const char* what;
    FieldOptions options;
    Value value;
    const char* message;  // nullptr: accepted
};

class FieldValidation : public ::testing::TestWithParam<Refusal> {};

TEST_P(FieldValidation, RefusesWithTheFieldMessageAndKeepsTheOldValue) {
    const Refusal& c = GetParam();
    Field field("count", c.options);
    // A copy made before the attempt, so that a refused value can be shown to have changed
    // nothing.
    const Value before = field.value();
    std::string message = message_of([&] { field.set_value(c.value); });
    if (c.message) {
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(field.value(), before);
    } else {
        EXPECT_EQ(message, "<no error>");
        // compare() is used because == tells number kinds apart. The int_for_real case sets 3 on a
        // real field and passes whether the field keeps 3 or stores 3.0.
        EXPECT_EQ(compare(field.value(), c.value), std::partial_ordering::equivalent);
    }
}

// Both ends belong to the range: 1 and 10 are accepted, 0 and 11 are refused.
FieldOptions ranged() {
    return {.type = ValueType::integer(), .min = 1, .max = 10, .default_value = 5};
}
// The first item of each pair is the legal value and the second is its display text. So the empty
// string is accepted, while "Unpadded" is refused.
FieldOptions mapped() {
    return {.type = ValueType::text(),
            .list = FieldList::map({{"", "Unpadded"}, {"-", "-"}, {"?", "?"}}),
            .default_value = "-"};
}

// Covers range ends, type mismatches, lists and enums. There is no conversion from text, bool or
// real to int, but an integer is accepted where a real is declared. Messages show values in their
// quoted form, which is why text appears in quotes, a bool as True, and text containing an
// apostrophe in double quotes.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldValidation,
    ::testing::Values(
        Refusal{"below", ranged(), 0, "new value 0 for field 'count' is less than 1"},
        Refusal{"above", ranged(), 11, "new value 11 for field 'count' is more than 10"},
        Refusal{"low_end", ranged(), 1, nullptr}, Refusal{"high_end", ranged(), 10, nullptr},
        Refusal{"text_for_int", ranged(), "3", "new value '3' for field 'count' not of type int"},
        Refusal{"bool_for_int", ranged(), true, "new value True for field 'count' not of type int"},
        Refusal{"real_for_int", ranged(), 2.5, "new value 2.5 for field 'count' not of type int"},
        Refusal{"int_for_real", {.type = ValueType::real(), .min = 0.0}, 3, nullptr},
        Refusal{"only_min",
                {.type = ValueType::real(), .min = 0.5},
                0.25,
                "new value 0.25 for field 'count' is less than 0.5"},
        Refusal{"map_key", mapped(), "?", nullptr}, Refusal{"map_empty_key", mapped(), "", nullptr},
        Refusal{"map_display_text", mapped(), "Unpadded",
                "new value 'Unpadded' for field 'count' not in list"},
        Refusal{"plain_list",
                {.list = FieldList::plain({" ", "\t"}), .default_value = " "},
                "x",
                "new value 'x' for field 'count' not in list"},
        Refusal{"quoted_text",
                {.type = ValueType::integer()},
                "it's",
                "new value \"it's\" for field 'count' not of type int"},
        Refusal{"enum_type",
                {.type = ValueType::of_enum<TextCase>(), .default_value = TextCase::Unchanged},
                Justification::Left,
                "new value Justification.Left for field 'count' not of type TextCase"},
        Refusal{"enum_member", {.type = ValueType::of_enum<TextCase>()}, TextCase::Upper, nullptr}),
    [](const auto& info) { return std::string(info.param.what); });

// The default passes through the same check as a later value, so a bad declaration fails at
// construction.
TEST(Field, DeclaredDefaultIsValidated) {
    EXPECT_EQ(message_of([] { Field("padding", {.list = FieldList::plain({"-"}), .default_value = "x"}); }),
              "new value 'x' for field 'padding' not in list");
    // An absent default declares a parameter without a value yet, whatever its type.
    Field unset("tag", {.type = ValueType::text(), .default_value = Value()});
    EXPECT_TRUE(unset.value().is_none());
}

TEST(Field, TypeByName) {
    Field field("x");
    // A type can also be given by its short name; "int" is known, while "integer" is refused.
    field.set_type("int");
    EXPECT_EQ(field.type()->name(), "int");
    EXPECT_EQ(message_of([&] { field.set_type("integer"); }), "new type integer is not a type");
}

TEST(Field, CopyIsShallowAndOutsideAnyGroup) {
    Group group("root");
    auto field = std::make_shared<Field>("x", FieldOptions{.default_value = 1});
    group.add(field);
    EXPECT_EQ(field->parent(), &group);
    // The copy takes the value but not the parent, because the group holds the original field and
    // not this one.
    Field copy = *field;
    EXPECT_EQ(copy.parent(), nullptr);
    EXPECT_EQ(copy.value(), Value(1));
}

TEST(Group, ChildrenByKeyInOrder) {
    auto inner = std::make_shared<Group>("tree", "Tree options");
    inner->add(Field("gamma", {.type = ValueType::boolean(), .default_value = false}));
    // The empty label makes the group fall back to its key, "root".
    Group root("root", "", "",
               {std::make_shared<Field>("model", FieldOptions{.default_value = "GTR"}), inner});
    EXPECT_EQ(root.label(), "root");
    EXPECT_EQ(inner->label(), "Tree options");
    EXPECT_EQ(inner->parent(), &root);
    std::vector<std::string> keys;
    for (const auto& child : root)
        keys.push_back(param_key(child));
    EXPECT_EQ(keys, (std::vector<std::string>{"model", "tree"}));

    root.set("model", "JC");
    EXPECT_EQ(root.get("model"), Value("JC"));
    EXPECT_EQ(message_of([&] { root.set("nothing", 1); }), "Group root has no Field 'nothing'");
    // A group child does exist under "tree", but set() reaches fields only and so reports it like
    // a missing key.
    EXPECT_EQ(message_of([&] { root.set("tree", 1); }), "Group root has no Field 'tree'");
    EXPECT_EQ(message_of([&] { (void)root.child("nothing"); }), "Group has no attribute or child nothing");
    EXPECT_EQ(message_of([&] { root.add(std::shared_ptr<Field>()); }),
              "new child None is not a Field or Group");

    // Removal also clears the child's parent pointer. The local shared pointer keeps the group
    // alive, so it can still be inspected.
    Param removed = root.remove("tree");
    EXPECT_EQ(inner->parent(), nullptr);
    EXPECT_FALSE(root.contains("tree"));
}

TEST(Group, ChildrenForgetAGroupThatIsGone) {
    auto field = std::make_shared<Field>("x");
    {
        Group group("root");
        group.add(field);
        // Children point back at their group by address, so a move has to redirect them to the new
        // object.
        Group moved = std::move(group);
        EXPECT_EQ(field->parent(), &moved);
    }
    // The field outlives its group here; the group clears the back pointer as it goes, so nothing
    // dangles.
    EXPECT_EQ(field->parent(), nullptr);
}

TEST(Group, DumpsAndLoadsNestedValues) {
    auto inner = std::make_shared<Group>("tree");
    inner->add(Field("gamma", {.type = ValueType::boolean(), .default_value = false}));
    Group root("root", "", "",
               {std::make_shared<Field>("model", FieldOptions{.default_value = "GTR"}), inner});

    // The dump mirrors the tree: a group lists its children as key and dump pairs in order, and a
    // field carries its value.
    ParamDump dump = root.dumps();
    ASSERT_EQ(dump.children.size(), 2u);
    EXPECT_EQ(dump.children[0].first, "model");
    EXPECT_EQ(dump.children[0].second.value, Value("GTR"));
    EXPECT_TRUE(dump.children[1].second.is_group);
    EXPECT_EQ(dump.children[1].second.children[0].second.value, Value(false));

    // Editing the dump does not touch the group; the new values arrive only with loads().
    dump.children[0].second.value = "JC";
    dump.children[1].second.children[0].second.value = true;
    root.loads(dump);
    EXPECT_EQ(root.get("model"), Value("JC"));
    EXPECT_EQ(inner->get("gamma"), Value(true));
    EXPECT_EQ(root.dumps(), dump);

    // A key that the group does not have is an error and is not skipped.
    ParamDump bad;
    bad.is_group = true;
    bad.children.emplace_back("unknown", ParamDump{});
    EXPECT_EQ(message_of([&] { root.loads(bad); }), "Group has no attribute or child unknown");
    ParamDump wrong_type = root.dumps();
    // Loading runs the nested field's own type check, so 3 is refused for the boolean gamma.
    wrong_type.children[1].second.children[0].second.value = 3;
    EXPECT_EQ(message_of([&] { root.loads(wrong_type); }), "new value 3 for field 'gamma' not of type bool");
}

// Declares two fields, which are also the first two positional arguments of classes built on this
// one. Their order is therefore part of the interface.
class Base : public ConfigurableCallable {
public:
    LOOMSET_PARAMS(Base, ConfigurableCallable,
                   Field("case", {.label = "Nucleotide Case",
                                  .type = ValueType::of_enum<TextCase>(),
                                  .list = FieldList::map({{TextCase::Unchanged, "Unchanged"},
                                                          {TextCase::Upper, "Uppercase"},
                                                          {TextCase::Lower, "Lowercase"}}),
                                  .default_value = TextCase::Unchanged}),
                   Field("padding", {.label = "Padding", .type = ValueType::text(), .default_value = "-"}))
};

// Appends width after the inherited fields, making it the third positional argument.
class Derived : public Base {
public:
    LOOMSET_PARAMS(Derived, Base,
                   Field("width", {.type = ValueType::integer(), .min = 1, .max = 10, .default_value = 5}))
    Derived() = default;
    explicit Derived(const Args& args) { update(args); }
};

// Declares a key that its base already has. The conflict surfaces when the class table is asked
// for, not when the class is compiled.
class Redeclaring : public Base {
public:
    LOOMSET_PARAMS(Redeclaring, Base, Field("padding", {.default_value = "?"}))
};

TEST(ConfigurableCallable, TableIsTheBaseThenOwnFields) {
    std::vector<std::string> keys;
    for (const auto& field : Derived::class_params().fields())
        keys.push_back(field.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"case", "padding", "width"}));
    EXPECT_EQ(Derived::class_params().fields()[0].label(), "Nucleotide Case");
    // The derived class has a table of its own, so its extra field does not leak into the base.
    EXPECT_EQ(Base::class_params().fields().size(), 2u);
    EXPECT_THROW(Redeclaring::class_params(), InternalError);
}

TEST(ConfigurableCallable, UpdateTakesPositionalThenKeyedValues) {
    // Positional values follow table order: Upper goes to case and "?" to padding, then width is
    // set by key.
    Derived object({{TextCase::Upper, "?"}, {{"width", 7}}});
    EXPECT_EQ(object.get("case").as<TextCase>(), TextCase::Upper);
    EXPECT_EQ(object.get("padding"), Value("?"));
    EXPECT_EQ(object.get("width"), Value(7));

    // Every update starts again from the declarations.
    object.update({}, {{"padding", ""}});
    // The earlier Upper and 7 are gone, since this update named only padding.
    EXPECT_EQ(object.get("case").as<TextCase>(), TextCase::Unchanged);
    EXPECT_EQ(object.get("width"), Value(5));
    EXPECT_EQ(object.get("padding"), Value(""));
}

TEST(ConfigurableCallable, UpdateFailures) {
    Derived object;
    // Three fields are declared, so the fourth positional value has nowhere to go.
    EXPECT_EQ(message_of([&] { object.update({TextCase::Upper, "-", 3, 4}); }), "Too many arguments");
    EXPECT_EQ(message_of([&] {
                  // The first positional value has already filled case, so naming it again is
                  // refused with the same message as an unknown key.
                  object.update({TextCase::Upper}, {{"case", TextCase::Lower}});
              }),
              "Unexpected keyword: case");
    EXPECT_EQ(message_of([&] { object.update({}, {{"colour", 1}}); }), "Unexpected keyword: colour");
    EXPECT_EQ(message_of([&] {
                  object.update({}, {{"width", 0}});
              }),
              "new value 0 for field 'width' is less than 1");
}

TEST(ConfigurableCallable, ValuesArePerInstance) {
    Derived a;
    Derived b;
    a.set("width", 9);
    EXPECT_EQ(b.get("width"), Value(5));
    // Setting a value on an instance leaves the class table's defaults alone, so later objects
    // still start from 5.
    EXPECT_EQ(Derived::class_params().fields()[2].value(), Value(5));
    // Copying an object copies its fields too; were they shared, setting 2 on c would change a as
    // well.
    Derived c = a;
    c.set("width", 2);
    EXPECT_EQ(a.get("width"), Value(9));
    EXPECT_EQ(c.get("width"), Value(2));
}

TEST(ConfigurableCallable, ParamsGroupHoldsTheObjectsOwnFields) {
    Derived object;
    auto params = object.params();
    EXPECT_EQ(params->key(), "root");
    std::vector<std::string> keys;
    for (const auto& child : *params)
        keys.push_back(param_key(child));
    EXPECT_EQ(keys, (std::vector<std::string>{"case", "padding", "width"}));
    // The group holds the object's own fields and not copies, so a write through it shows up in
    // the object.
    params->set("width", 8);
    EXPECT_EQ(object.get("width"), Value(8));
    // An update resets the fields in place: the group still reaches them.
    object.update({}, {{"width", 3}});
    EXPECT_EQ(params->get("width"), Value(3));
    EXPECT_EQ(message_of([&] { params->set("width", 11); }),
              "new value 11 for field 'width' is more than 10");
    // The refused 11 leaves the 3 from the last update in place, seen from the object as well as
    // from the group.
    EXPECT_EQ(object.get("width"), Value(3));
}

TEST(ConfigurableCallable, UndeclaredKeyReadsAsNone) {
    Derived object;
    // Reading an undeclared key is tolerated, so a caller can probe for an optional parameter;
    // setting one is an error.
    EXPECT_TRUE(object.get("adjust_frames").is_none());
    EXPECT_FALSE(object.has_param("adjust_frames"));
    EXPECT_EQ(message_of([&] { object.set("adjust_frames", true); }), "Unexpected keyword: adjust_frames");
}

TEST(Value, TextAndQuotedForms) {
    EXPECT_EQ(Value().repr(), "None");
    EXPECT_EQ(Value(true).str(), "True");
    EXPECT_EQ(Value(3).repr(), "3");
    // A real keeps its decimal point in text, so it can be told apart from the integer 1.
    EXPECT_EQ(Value(1.0).repr(), "1.0");
    EXPECT_EQ(Value(0.1).repr(), "0.1");
    EXPECT_EQ(Value("a\tb").repr(), "'a\\tb'");
    // For an enum, str() gives the description meant for display, and repr() gives the type and
    // member name.
    EXPECT_EQ(Value(TextCase::Upper).str(), "Uppercase");
    EXPECT_EQ(Value(TextCase::Upper).repr(), "TextCase.Upper");
    // Equality needs the same kind as well as the same amount; compare() is the way to match 1
    // with 1.0.
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_EQ(compare(Value(1), Value(1.0)), std::partial_ordering::equivalent);
    // Opaque values are equal by identity: a copy equals its source, while a second one built from
    // the same contents does not.
    Value a = Value::opaque("GeneSet", std::vector<std::string>{"COI"});
    Value b = a;
    EXPECT_EQ(a, b);
    EXPECT_NE(a, Value::opaque("GeneSet", std::vector<std::string>{"COI"}));
    EXPECT_EQ(b.opaque_as<std::vector<std::string>>().front(), "COI");
    // The stored type is checked on access, so asking for another one throws.
    EXPECT_THROW(b.opaque_as<int>(), InternalError);
    EXPECT_THROW((void)Value(1).as_text(), InternalError);
}

}  // namespace
}  // namespace loomset
