// The declared parameters of every operator: keys, order, defaults and types are what the
// option editors are built from, so they are checked exactly.

#include <gtest/gtest.h>

#include <memory>

#include "operator_test_helpers.h"

namespace loomset {
namespace {

using testing::thrown_by;

// Expected declaration of one field, held as plain text. The key doubles as the expected label, so
// a field whose label differs from its key fails the test.
struct ParamSpec {
    std::string key;
    // A field without a type is reported as an empty name, which is how OpTagSet's "value"
    // parameter matches here.
    std::string type;  // "" when the field declares no type
    // Compared with the repr() text of the default, so a string default keeps its quotes: '' is
    // the empty string, while None without quotes is the absent value. Object defaults appear as
    // their type name in angle brackets.
    std::string default_repr;
};

// One row of the table: the name labels the test case and its failure messages, and params lists
// the fields in declaration order. An empty list states that the operator takes no parameters.
struct OperatorSpec {
    std::string name;
    // A factory rather than an instance, so the test case builds its own default-constructed
    // operator and cannot see values left by another test.
    std::function<std::unique_ptr<Operator>()> make;
    std::vector<ParamSpec> params;
};

// Hides the concrete type behind the Operator interface so that all rows fit one vector. It needs
// a default constructor on Op, so an operator without one cannot be listed.
template <class Op>
std::function<std::unique_ptr<Operator>()> maker() {
    return [] { return std::make_unique<Op>(); };
}

const std::vector<OperatorSpec>& operator_specs() {
    // Built on the first call and then kept for the whole run, so the returned reference stays
    // valid and the table does not depend on the initialization order of other globals.
    static const std::vector<OperatorSpec> specs = {
        {"OpPass", maker<OpPass>(), {}},
        {"OpBlock", maker<OpBlock>(), {}},
        {"OpCheckDuplicates", maker<OpCheckDuplicates>(), {}},
        {"OpCheckValid", maker<OpCheckValid>(), {}},
        {"OpTagSet", maker<OpTagSet>(), {{"tag", "str", "''"}, {"value", "", "None"}}},
        {"OpTagDelete", maker<OpTagDelete>(), {{"tag", "str", "''"}}},
        {"OpIndexMerge", maker<OpIndexMerge>(), {{"index", "str", "'seqid'"}, {"glue", "str", "'_'"}}},
        {"OpIndexFilter", maker<OpIndexFilter>(), {}},
        {"OpDropEmpty", maker<OpDropEmpty>(), {}},
        {"OpDropIfAllEmpty", maker<OpDropIfAllEmpty>(), {}},
        {"OpMakeUniform", maker<OpMakeUniform>(), {{"padding", "str", "''"}}},
        {"OpTranslateSequences",
         maker<OpTranslateSequences>(),
         {{"translation", "CharTranslation", "<CharTranslation>"}}},
        {"OpTranslateMissing", maker<OpTranslateMissing>(), {{"missing", "str", "'?'"}}},
        {"OpTranslateGap", maker<OpTranslateGap>(), {{"gap", "str", "'-'"}}},
        {"OpFilterGenes", maker<OpFilterGenes>(), {{"genes", "GeneNameSet", "<GeneNameSet>"}}},
        {"OpStencilGenes",
         maker<OpStencilGenes>(),
         {{"operator", "Operator", "<Operator>"}, {"genes", "GeneNameList", "<GeneNameList>"}}},
        {"OpTranslateGenes",
         maker<OpTranslateGenes>(),
         {{"translation", "GeneTranslation", "<GeneTranslation>"}}},
        {"OpChainGenes", maker<OpChainGenes>(), {{"allow_duplicates", "bool", "False"}}},
        {"OpDetectReadingFrame", maker<OpDetectReadingFrame>(), {}},
        {"OpSanitizeGeneNames", maker<OpSanitizeGeneNames>(), {}},
        {"OpSanitizeSpeciesNames", maker<OpSanitizeSpeciesNames>(), {}},
        {"OpSequenceCase", maker<OpSequenceCase>(), {{"case", "TextCase", "TextCase.Unchanged"}}},
        {"OpSpreadsheetCompatibility", maker<OpSpreadsheetCompatibility>(), {}},
        {"OpReverseComplement", maker<OpReverseComplement>(), {}},
        {"OpReverseNegativeReadingFrames", maker<OpReverseNegativeReadingFrames>(), {}},
        {"OpPadReadingFrames", maker<OpPadReadingFrames>(), {{"padding", "str", "''"}}},
        {"OpExtractCharsets", maker<OpExtractCharsets>(), {}},
        {"OpUpdateMetadata", maker<OpUpdateMetadata>(), {{"metas", "GeneMetas", "<GeneMetas>"}}},
        {"OpApplyToGene", maker<OpApplyToGene>(), {{"func", "GeneFunction", "None"}}},
        {"OpApplyToSeries", maker<OpApplyToSeries>(), {{"func", "SeriesFunction", "None"}}},
    };
    return specs;
}

class OperatorParams : public ::testing::TestWithParam<OperatorSpec> {};

TEST_P(OperatorParams, DeclaresItsParametersInOrder) {
    const auto& layout = GetParam();
    auto op = layout.make();
    auto root = op->params();
    std::vector<std::string> keys;
    for (const auto& field : op->fields())
        keys.push_back(field->key());
    // Fatal on purpose: the loop below indexes the fields by the length of the expected list and
    // would run past the end if the operator declared fewer.
    ASSERT_EQ(op->fields().size(), layout.params.size()) << layout.name;
    for (std::size_t i = 0; i < layout.params.size(); ++i) {
        const Field& field = *op->fields()[i];
        const ParamSpec& want = layout.params[i];
        EXPECT_EQ(field.key(), want.key) << layout.name;
        EXPECT_EQ(field.label(), want.key) << layout.name;
        // type() may be null, and then the empty string stands in for the name instead of a null
        // pointer being dereferenced.
        EXPECT_EQ(field.type() ? field.type()->name() : std::string(), want.type)
            << layout.name << "." << want.key;
        EXPECT_EQ(field.default_value().repr(), want.default_repr) << layout.name << "." << want.key;
        // A newly built operator must already hold its defaults, before any update.
        EXPECT_EQ(field.value(), field.default_value()) << layout.name << "." << want.key;
    }
    // One positional value too many, and a key that is no parameter, are refused.
    std::vector<Value> too_many(layout.params.size() + 1, Value());
    // The limit follows the declared count: for OpPass one value is already too many, for
    // OpIndexMerge it takes three.
    EXPECT_EQ(thrown_by([&] { op->update(too_many); }).message, "Too many arguments") << layout.name;
    EXPECT_EQ(thrown_by([&] {
                  op->update({}, {{"no_such_key", 1}});
              }).message,
              "Unexpected keyword: no_such_key")
        << layout.name;
}

// The lambda turns the operator name into the test name suffix, so names in the table must be
// unique and hold only letters, digits or underscores. The AllOperators prefix keeps these cases
// apart from the plain tests below that use the same suite name.
INSTANTIATE_TEST_SUITE_P(AllOperators, OperatorParams, ::testing::ValuesIn(operator_specs()),
                         [](const auto& info) { return info.param.name; });

TEST(OperatorParams, PositionalAndKeyedValues) {
    // The first braces hold positional values, the second keyed ones. "taxon" fills index, the
    // first declared field, and replaces its default 'seqid'; glue is then set by key.
    OpIndexMerge merge(Args{{"taxon"}, {{"glue", "+"}}});
    EXPECT_EQ(merge.get("index"), Value("taxon"));
    EXPECT_EQ(merge.get("glue"), Value("+"));
    // A parameter already filled by position no longer counts as an open keyword, so giving index
    // twice is an error rather than a silent overwrite.
    EXPECT_EQ(thrown_by([] {
                  OpIndexMerge(Args{{"taxon"}, {{"index", "x"}}});
              }).message,
              "Unexpected keyword: index");
    // Typed parameters go through the field's validation.
    EXPECT_EQ(thrown_by([] {
                  OpChainGenes(Args{{"yes"}, {}});
              }).message,
              "new value 'yes' for field 'allow_duplicates' not of type bool");
    // The name of an enumerator given as text is not converted; the value itself must be a
    // TextCase.
    EXPECT_EQ(thrown_by([] {
                  OpSequenceCase(Args{{}, {{"case", "Upper"}}});
              }).message,
              "new value 'Upper' for field 'case' not of type TextCase");
}

TEST(OperatorParams, StencilDefaultsToPassingEveryGene) {
    OpStencilGenes stencil;
    // The reference points into the value held by the stencil's field, so the stencil has to
    // outlive it.
    const auto& op = stencil.field("operator").value().opaque_as<OperatorPtr>();
    ASSERT_TRUE(op);
    EXPECT_NE(dynamic_cast<OpPass*>(op.get()), nullptr);
}

TEST(OperatorParams, PaddingLongerThanOneCharacterIsRefusedAtConstruction) {
    const std::string message = "parameter 'padding' must be a single character or empty, not '--'";
    EXPECT_EQ(thrown_by([] { OpMakeUniform("--"); }), (testing::Thrown{"ValueError", message}));
    EXPECT_EQ(thrown_by([] { OpPadReadingFrames("--"); }), (testing::Thrown{"ValueError", message}));
    // The keyed constructor applies the same check as the direct one; here just the error kind is
    // compared.
    EXPECT_EQ(thrown_by([] { OpMakeUniform(Args{{}, {{"padding", "ab"}}}); }).kind, "ValueError");
    // A padding changed later through the parameter tree is refused when the gene comes.
    OpMakeUniform uniform("-");
    // The assignment itself succeeds, because the field accepts any string of the right type. The
    // length rule is applied again when the operator is called, here with texts of lengths 2 and
    // 1, so that the shorter one needs padding.
    uniform.params()->field("padding") = "ab";
    EXPECT_EQ(thrown_by([&] {
                  uniform(testing::make_gene("A", {{"s", "AC"}, {"t", "A"}}));
              }).kind,
              "ValueError");
}

}  // namespace
}  // namespace loomset
