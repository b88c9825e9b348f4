/*
 * Checks the operators that change a gene's attributes, column or tags, or hand it to a caller's
 * function. Changes land on a copy: the tests look at the input afterwards, and often check that
 * both genes still share one sequence list. A refused attribute or tag shows up as a ValueError.
 */
#include <gtest/gtest.h>

#include "operator_test_helpers.h"

namespace loomset {
namespace {

using testing::make_gene;
using testing::texts;
using testing::Thrown;
using testing::thrown_by;

TEST(UpdateMetadata, SetsTheListedAttributesOfNamedGenes) {
    GeneMetas metas;
    metas["COI"] = AttrDict<Value>{{"genetic_code", 2},
                                   {"reading_frame", -3},
                                   {"codon_names", to_value(CodonNames{"**_a", "**_b", "**_c"})},
                                   {"missing", "N"},
                                   {"gap", "."}};
    OpUpdateMetadata op(metas);
    const auto coi = make_gene("COI", {{"s", "ACGT"}});
    auto out = op(coi);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->genetic_code, 2);
    EXPECT_EQ(out->reading_frame, -3);
    EXPECT_EQ(out->codon_names, (CodonNames{"**_a", "**_b", "**_c"}));
    EXPECT_EQ(out->missing, "N");
    EXPECT_EQ(out->gap, ".");
    EXPECT_EQ(out->column().sequences_ptr(), coi.column().sequences_ptr());
    EXPECT_EQ(coi.reading_frame, 0);
    EXPECT_EQ(coi.missing, "Nn?");

    // A gene that the metadata does not list keeps its own values, here code 0 and the default
    // codon names.
    const auto other = make_gene("16S", {{"s", "ACGT"}});
    out = op(other);
    EXPECT_EQ(out->genetic_code, 0);
    EXPECT_EQ(out->codon_names, GeneSeries::defaults.codon_names);
}

TEST(UpdateMetadata, RefusesUnknownAttributesAndWrongValues) {
    const auto gene = make_gene("COI", {{"s", "ACGT"}});
    // The returned lambda builds the operator and applies it in one go, so a refusal counts
    // whether it comes from the constructor or from the call. It takes metas by value because that
    // local is gone by the time the lambda runs; gene outlives it and can be held by reference.
    auto with = [&](std::string name, Value value) {
        GeneMetas metas;
        metas["COI"].set(name, std::move(value));
        return [&gene, metas] {
            OpUpdateMetadata op(metas);
            op(gene);
        };
    };
    EXPECT_EQ(thrown_by(with("colour", 1)), (Thrown{"ValueError", "GeneSeries has no attribute 'colour'"}));
    // 4 has the right type but is no reading frame; the text +1 below is refused for its type and
    // not converted.
    EXPECT_EQ(thrown_by(with("reading_frame", 4)).kind, "ValueError");
    EXPECT_EQ(thrown_by(with("reading_frame", "+1")),
              (Thrown{"ValueError", "gene attribute 'reading_frame' must be an integer, not '+1'"}));
    EXPECT_EQ(thrown_by(with("missing", 1)),
              (Thrown{"ValueError", "gene attribute 'missing' must be a text, not 1"}));
    EXPECT_EQ(thrown_by(with("codon_names", "x")).kind, "ValueError");
}

TEST(UpdateMetadata, RenameThroughTheNameAttribute) {
    // Metadata is looked up under the old name; the new one appears on the returned copy only.
    GeneMetas metas;
    metas["COI"].set("name", "cox1");
    const auto gene = make_gene("COI", {{"s", "ACGT"}});
    EXPECT_EQ(OpUpdateMetadata(metas)(gene)->name(), "cox1");
    EXPECT_EQ(gene.name(), "COI");
}

TEST(ApplyToGene, ResultOfTheFunctionOrTheGene) {
    const auto gene = make_gene("COI", {{"s", "ACGT"}});
    EXPECT_EQ(OpApplyToGene()(gene)->column().sequences_ptr(), gene.column().sequences_ptr());
    int calls = 0;
    // Returning nullopt drops the gene. The counter shows that the function ran once for each of
    // the two genes.
    OpApplyToGene counting([&](const GeneSeries& g) -> std::optional<GeneSeries> {
        ++calls;
        if (g.name() == "drop") return std::nullopt;
        return g;
    });
    EXPECT_TRUE(counting(gene));
    EXPECT_FALSE(counting(make_gene("drop", {})));
    EXPECT_EQ(calls, 2);
    // An exception of the function (a cancelled work) reaches the consumer.
    OpApplyToGene failing([](const GeneSeries&) -> std::optional<GeneSeries> { throw ValueError("stop"); });
    EXPECT_EQ(thrown_by([&] { failing(gene); }).message, "stop");
}

TEST(ApplyToSeries, ReplacesTheColumnOfACopy) {
    const auto gene = make_gene("COI", {{"s1", "ACGT"}, {"s2", "GG"}});
    EXPECT_EQ(OpApplyToSeries()(gene)->column().sequences_ptr(), gene.column().sequences_ptr());
    OpApplyToSeries first_only([](const Series& column) { return column.select({0}); });
    auto out = first_only(gene);
    EXPECT_EQ(texts(out->column()), std::vector<std::string>{"ACGT"});
    EXPECT_EQ(gene.column().size(), 2U);
}

TEST(Tags, SetAndDeleteOnCopies) {
    // The operators work on each other's results, from gene to tagged to none to untagged, so an
    // earlier gene can be checked for tags that a later step must not touch.
    const auto gene = make_gene("COI", {{"s", "ACGT"}});
    auto tagged = OpTagSet("MafftRealigned", true)(gene);
    ASSERT_TRUE(tagged);
    EXPECT_EQ(tagged->tags.at("MafftRealigned"), Value(true));
    EXPECT_TRUE(gene.tags.empty());
    EXPECT_EQ(tagged->column().sequences_ptr(), gene.column().sequences_ptr());
    // The value defaults to none.
    auto none = OpTagSet(Args{{"PaddedLength"}, {}})(*tagged);
    EXPECT_TRUE(none->tags.at("PaddedLength").is_none());
    // The tags are listed in the order in which they were set.
    EXPECT_EQ(none->tags.keys(), (std::vector<std::string>{"MafftRealigned", "PaddedLength"}));

    auto untagged = OpTagDelete("MafftRealigned")(*none);
    EXPECT_EQ(untagged->tags.keys(), std::vector<std::string>{"PaddedLength"});
    EXPECT_TRUE(none->tags.contains("MafftRealigned"));
}

TEST(Tags, RefuseBadNamesAndMissingTags) {
    const auto gene = make_gene("COI", {{"s", "ACGT"}});
    EXPECT_EQ(thrown_by([&] { OpTagSet("1st", 1)(gene); }),
              (Thrown{"ValueError", "tag '1st' is not a valid string identifier"}));
    EXPECT_EQ(thrown_by([&] { OpTagSet()(gene); }).message, "tag '' is not a valid string identifier");
    // The name is checked before the lookup: the gene has no tag a-b either, yet the error is
    // about the identifier.
    EXPECT_EQ(thrown_by([&] { OpTagDelete("a-b")(gene); }).message,
              "tag 'a-b' is not a valid string identifier");
    EXPECT_EQ(thrown_by([&] { OpTagDelete("Absent")(gene); }),
              (Thrown{"ValueError", "gene 'COI' has no tag 'Absent'"}));
}

}  // namespace
}  // namespace loomset
