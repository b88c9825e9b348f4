/*
 * Exercises the gene value type and the row container inside it, mostly by comparing addresses
 * instead of contents. A gene holds its series through a shared pointer-like member, so copying,
 * renaming, rekeying and selecting are expected to build new outer objects around the same
 * sequence storage. Equal pointers therefore prove sharing, while the paired content checks prove
 * that the original stayed as it was. The last test covers the sort order and joining of
 * multi-level sample keys.
 */
#include <gtest/gtest.h>

#include "library/model/gene_series.h"
#include "model_test_helpers.h"

namespace loomset {
namespace {

using testing::make_gene;
using testing::seqids;
using testing::texts;

TEST(GeneSeries, DefaultsAreThePublishedOnes) {
    GeneSeries gene;
    EXPECT_FALSE(gene.series.has_value());
    EXPECT_EQ(gene.genetic_code, 0);
    EXPECT_EQ(gene.reading_frame, 0);
    EXPECT_EQ(gene.codon_names, (CodonNames{"**_1st", "**_2nd", "**_3rd"}));
    EXPECT_EQ(gene.missing, "Nn?");
    EXPECT_EQ(gene.gap, "-");
    EXPECT_EQ(gene.stream, nullptr);
    EXPECT_TRUE(gene.tags.empty());
    EXPECT_EQ(GeneSeries::defaults.codon_names, gene.codon_names);
}

TEST(GeneSeries, NameWithoutColumnIsAnInternalError) {
    GeneSeries gene;
    EXPECT_THROW((void)gene.name(), InternalError);
    // The name lives in the series, so without one there is nowhere to store it, and setting fails
    // just as reading does.
    EXPECT_THROW(gene.set_name("COI"), InternalError);
}

TEST(GeneSeries, CopySharesSequenceBytesAndIndex) {
    GeneSeries gene = make_gene("COI", {{"s1", "ACGT"}, {"s2", std::nullopt}});
    gene.tags.set("PaddedLength", true);
    GeneSeries copy = gene.copy();
    // The same storage, not equal contents: nothing was copied.
    EXPECT_EQ(copy.series->sequences_ptr(), gene.series->sequences_ptr());
    EXPECT_EQ(copy.series->index_ptr(), gene.series->index_ptr());
    EXPECT_EQ(copy.series->sequence_ptr(0).get(), gene.series->sequence_ptr(0).get());
    EXPECT_EQ(copy.tags, gene.tags);
}

TEST(GeneSeries, RenameAndRekeyOfACopyKeepBytesAndLeaveTheOriginal) {
    GeneSeries gene = make_gene("COI", {{"s1", "ACGT"}, {"s2", "TT"}});
    const std::string_view* bytes = gene.series->sequence_ptr(0).get();
    // The character address is taken before any copy is made, so the rekeyed gene can later be
    // shown to read the very same characters.
    const char* data = bytes->data();

    GeneSeries renamed = gene.copy();
    renamed.set_name("COX1");
    EXPECT_EQ(gene.name(), "COI");
    EXPECT_EQ(renamed.name(), "COX1");
    EXPECT_EQ(renamed.series->sequences_ptr(), gene.series->sequences_ptr());

    GeneSeries rekeyed = gene.copy();
    rekeyed.series = rekeyed.series->with_index(SampleIndex::seqids({"a", "b"}));
    EXPECT_EQ(seqids(*gene.series), (std::vector<std::string>{"s1", "s2"}));
    EXPECT_EQ(seqids(*rekeyed.series), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(rekeyed.series->sequences_ptr(), gene.series->sequences_ptr());
    EXPECT_EQ(rekeyed.series->sequence_ptr(0)->data(), data);

    GeneSeries tagged = gene.copy();
    tagged.tags.set("MafftRealigned", true);
    EXPECT_FALSE(gene.tags.contains("MafftRealigned"));
}

TEST(GeneSeries, SelectingAndChangingRowsReusesUntouchedBytes) {
    GeneSeries gene = make_gene("COI", {{"s1", "ACGT"}, {"s2", ""}, {"s3", "acgt"}});
    // Row positions are taken in the order given: {2, 0} yields s3 then s1, so row 0 of the subset
    // is row 2 of the source.
    Series subset = gene.series->select({2, 0});
    EXPECT_EQ(seqids(subset), (std::vector<std::string>{"s3", "s1"}));
    EXPECT_EQ(subset.sequence_ptr(0).get(), gene.series->sequence_ptr(2).get());

    // Returning nullopt means "keep this entry", not "make it absent"; only s3 gets new text.
    Series upper = gene.series->transform([](std::string_view text) -> std::optional<std::string> {
        if (text != "acgt") return std::nullopt;
        return std::string("ACGT");
    });
    EXPECT_EQ(texts(upper), (std::vector<std::string>{"ACGT", "", "ACGT"}));
    EXPECT_EQ(upper.sequence_ptr(0).get(), gene.series->sequence_ptr(0).get());
    EXPECT_EQ(texts(*gene.series), (std::vector<std::string>{"ACGT", "", "acgt"}));

    // When no entry changes, even the outer sequence container is reused.
    Series unchanged = gene.series->transform([](std::string_view) { return std::optional<std::string>(); });
    EXPECT_EQ(unchanged.sequences_ptr(), gene.series->sequences_ptr());
}

TEST(GeneSeries, ReadersMoveTextsInWithoutCopying) {
    // The text must be long enough to live on the heap. A short string may sit inside the string
    // object itself, and then its address would change even on a move.
    std::string big(100000, 'A');
    const char* data = big.data();
    std::vector<std::optional<std::string>> sequences;
    // An initializer list would copy the string, because its elements are const.
    sequences.emplace_back(std::move(big));
    Series series = Series::seqids("COI", {"s1"}, std::move(sequences));
    EXPECT_EQ(series.sequence_ptr(0)->data(), data);
}

TEST(GeneSeries, MismatchedKeysAndSequencesAreRefused) {
    EXPECT_THROW(Series::seqids("COI", {"s1", "s2"}, {"A"}), InternalError);
    GeneSeries gene = make_gene("COI", {{"s1", "A"}});
    EXPECT_THROW(gene.series->with_index(SampleIndex::seqids({"a", "b"})), InternalError);
}

TEST(SampleKey, OrdersLevelByLevelByCodePointWithAbsentFirst) {
    // The first levels of a and b tie, so the absent second level decides and sorts before "x".
    SampleKey a{"a", std::nullopt};
    SampleKey b{"a", "x"};
    SampleKey c{"b", "a"};
    SampleKey upper{"Z"};
    SampleKey accented{"\xc3\xa9"};  // é sorts after every ASCII letter
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_LT(upper, SampleKey{"a"});
    EXPECT_LT(SampleKey{"z"}, accented);
    // The absent middle level is skipped, so no doubled separator appears.
    EXPECT_EQ(join_key(SampleKey{"Rana", std::nullopt, "3"}, "_"), "Rana_3");
}

}  // namespace
}  // namespace loomset
