/*
 * Checks the operators that change sample keys or gene names: merging key levels, renaming
 * samples, keeping the seqid level, and sanitising. Two rules run through the tests: the input
 * gene stays as it was, with the sequence list shared and not copied, and names that become equal
 * or empty are refused with a message quoting the names from before the step. Pointer comparisons
 * show what is shared. Sample clashes are found within one gene, gene name clashes across a
 * stream, so the latter appear while the stream is consumed.
 */
#include <gtest/gtest.h>

#include "operator_test_helpers.h"

namespace loomset {
namespace {

using testing::keys_of;
using testing::make_gene;
using testing::make_multilevel_gene;
using testing::Thrown;
using testing::thrown_by;

const std::nullopt_t absent = std::nullopt;

// One merge: the keys hold a value per entry of levels, in the same order, and level is the name
// expected for the single level that results. The label becomes part of the test name, so it must
// be unique and made of letters and digits.
struct MergeCase {
    std::string label;
    std::vector<std::string> levels;
    std::vector<SampleKey> keys;
    Args args;
    std::string level;
    std::vector<std::string> merged;  // "<absent>" for an absent value
};

class IndexMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(IndexMerge, JoinsTheLevelsUnderOneName) {
    const auto& c = GetParam();
    std::vector<std::pair<SampleKey, std::optional<std::string>>> entries;
    // Row i gets i + 1 letters, so no two rows hold the same sequence.
    for (std::size_t i = 0; i < c.keys.size(); ++i)
        entries.emplace_back(c.keys[i], std::string(i + 1, 'A'));
    const auto gene = make_multilevel_gene("COI", c.levels, entries);
    // Taken by value before the operator runs, so that a change made to the gene's own index would
    // show in the comparison below.
    const auto before = gene.column().index();
    auto out = OpIndexMerge(c.args)(gene);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->column().levels(), std::vector<std::string>{c.level});
    EXPECT_EQ(keys_of(*out), c.merged);
    // Re-keying shares the sequence list and leaves the original alone.
    EXPECT_EQ(out->column().sequences_ptr(), gene.column().sequences_ptr());
    EXPECT_EQ(gene.column().index(), before);
    EXPECT_EQ(out->name(), "COI");
}

// Several levels are always joined with the glue between them, so ('a', absent, 'c') gives 'a__c'
// and three absent values give '__'. With a single level there is nothing to join, and an absent
// value stays absent instead of turning into an empty name. Name and glue can be given by
// position, the name also as 'index'.
INSTANTIATE_TEST_SUITE_P(
    Cases, IndexMerge,
    ::testing::Values(
        MergeCase{"TwoLevels", {"seqid", "ali_tag"}, {{"x", "y"}, {"x", "z"}}, {}, "seqid", {"x_y", "x_z"}},
        MergeCase{"AbsentCountsAsEmpty",
                  {"a", "b", "c"},
                  {{"a", absent, "c"}, {"a", "b", absent}, {absent, absent, absent}},
                  {},
                  "seqid",
                  {"a__c", "a_b_", "__"}},
        MergeCase{"OwnNameAndGlue",
                  {"genus", "species"},
                  {{"Rana", "arvalis"}},
                  Args{{"taxon", " "}, {}},
                  "taxon",
                  {"Rana arvalis"}},
        MergeCase{"OneLevelOnlyRenamed",
                  {"seqid"},
                  {{"s1"}, {absent}},
                  Args{{}, {{"index", "taxon"}}},
                  "taxon",
                  {"s1", "<absent>"}}),
    [](const auto& info) { return info.param.label; });

TEST(IndexMerge, OneSeqidLevelIsReturnedAsItIs) {
    const auto gene = make_gene("COI", {{"s1", "AC"}});
    auto out = OpIndexMerge()(gene);
    ASSERT_TRUE(out);
    // The same pointer, not just equal keys: no new index is built when there is nothing to
    // change.
    EXPECT_EQ(out->column().index_ptr(), gene.column().index_ptr());
}

TEST(IndexMerge, KeysThatBecomeEqualAreRefusedNamingTheOriginals) {
    // Both 'a' + '_' + 'b_c' and 'a_b' + '_' + 'c' give 'a_b_c'. With '|' as glue they become
    // 'a|b_c' and 'a_b|c'. The unrelated first row makes sure that the message picks out the pair
    // that clashes.
    const auto gene = make_multilevel_gene("COI", {"seqid", "ali_tag"},
                                           {{{"s0", "t"}, "A"}, {{"a", "b_c"}, "AC"}, {{"a_b", "c"}, "GT"}});
    EXPECT_EQ(thrown_by([&] { OpIndexMerge()(gene); }),
              (Thrown{"InvalidGeneSeries",
                      "Samples ('a', 'b_c') and ('a_b', 'c') of gene 'COI' have the same name 'a_b_c' after "
                      "merging the key levels"}));
    // With another glue they stay apart.
    EXPECT_TRUE(OpIndexMerge("seqid", "|")(gene));
}

using Renames = std::map<std::string, std::string>;

TEST(RenameSamples, RenamesByNameAndSharesTheSequences) {
    const auto gene = make_gene("COI", {{"Bufo bufo", "AC"}, {"Rana", "GT"}});
    // 'Hyla' is not in this gene. A rename without a matching sample is passed over, so one table
    // can serve genes that hold different samples.
    auto out = OpRenameSamples(Renames{{"Bufo bufo", "Bufo_bufo"}, {"Hyla", "H"}})(gene);
    ASSERT_TRUE(out);
    EXPECT_EQ(keys_of(*out), (std::vector<std::string>{"Bufo_bufo", "Rana"}));
    EXPECT_EQ(out->column().levels(), std::vector<std::string>{"seqid"});
    EXPECT_EQ(out->column().sequences_ptr(), gene.column().sequences_ptr());
    EXPECT_EQ(keys_of(gene), (std::vector<std::string>{"Bufo bufo", "Rana"}));
    // A gene without any of the names is handed on as it is.
    const auto other = make_gene("16S", {{"Rana", "A"}});
    EXPECT_EQ(OpRenameSamples(Renames{{"Bufo bufo", "B"}})(other)->column().index_ptr(),
              other.column().index_ptr());
}

TEST(RenameSamples, SeveralLevelsAreMergedAsTheWritersMergeThem) {
    const auto gene =
        make_multilevel_gene("COI", {"seqid", "ali_tag"}, {{{"s1", "a"}, "AC"}, {{"s2", absent}, "GT"}});
    // The table is searched by the merged name, 's1_a', not by 's1'. The second sample has no
    // rename but is merged all the same, and its absent tag leaves the trailing glue in 's2_'.
    auto out = OpRenameSamples(Renames{{"s1_a", "Bufo"}})(gene);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->column().levels(), std::vector<std::string>{"seqid"});
    EXPECT_EQ(keys_of(*out), (std::vector<std::string>{"Bufo", "s2_"}));
}

TEST(RenameSamples, TwoSamplesOfOneGeneMayNotShareAName) {
    // A new name is checked against samples that keep theirs, not just against other new names. In
    // the swap further down both names are looked up as they were at the start; one rename after
    // the other would turn both samples into 's1'.
    const auto gene = make_gene("COI", {{"s1", "AC"}, {"s2", "GT"}});
    EXPECT_EQ(thrown_by([&] {
                  OpRenameSamples(Renames{{"s1", "s2"}})(gene);
              }),
              (Thrown{"InvalidGeneSeries",
                      "Samples 's1' and 's2' of gene 'COI' have the same name 's2' after renaming samples"}));
    // A swap is two renames at once, not a clash.
    EXPECT_EQ(keys_of(*OpRenameSamples(Renames{{"s1", "s2"}, {"s2", "s1"}})(gene)),
              (std::vector<std::string>{"s2", "s1"}));
}

TEST(IndexFilter, KeepsTheSeqidLevel) {
    // The seqid level comes second here, so it has to be found by its name and not by its
    // position.
    const auto gene =
        make_multilevel_gene("COI", {"ali_tag", "seqid"}, {{{"t1", "s1"}, "AC"}, {{absent, "s2"}, "G"}});
    auto out = OpIndexFilter()(gene);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->column().levels(), std::vector<std::string>{"seqid"});
    EXPECT_EQ(keys_of(*out), (std::vector<std::string>{"s1", "s2"}));
    EXPECT_EQ(out->column().sequences_ptr(), gene.column().sequences_ptr());
    EXPECT_EQ(gene.column().levels().size(), 2U);

    // With seqid as the one level there is nothing to drop, and the index is handed on as it is.
    const auto plain = make_gene("COI", {{"s1", "AC"}});
    EXPECT_EQ(OpIndexFilter()(plain)->column().index_ptr(), plain.column().index_ptr());
}

TEST(IndexFilter, RefusesKeysWithoutSeqidAndKeysThatCollide) {
    const auto no_seqid = make_multilevel_gene("COI", {"taxon"}, {{{"s1"}, "AC"}});
    EXPECT_EQ(thrown_by([&] { OpIndexFilter()(no_seqid); }),
              (Thrown{"InvalidGeneSeries", "Gene 'COI' has no key level 'seqid'"}));
    // The tags are all that tells these two samples apart, so dropping that level would leave two
    // samples named 's1'.
    const auto tagged =
        make_multilevel_gene("COI", {"seqid", "ali_tag"}, {{{"s1", "a"}, "AC"}, {{"s1", "b"}, "GT"}});
    EXPECT_EQ(
        thrown_by([&] { OpIndexFilter()(tagged); }).message,
        "Samples ('s1', 'a') and ('s1', 'b') of gene 'COI' have the same name 's1' after dropping the other "
        "key levels");
}

TEST(SanitizeGeneNames, RenamesACopyOnly) {
    const auto gene = make_gene("Rana temporaria (voucher 1234)", {{"s1", "AC"}});
    // One operator object sees both genes of this test. It compares names across its calls, so the
    // two must not come out the same.
    OpSanitizeGeneNames op;
    auto out = op(gene);
    ASSERT_TRUE(out);
    // The space and the bracket after 'temporaria' give one underscore together, and the closing
    // bracket at the end gives none.
    EXPECT_EQ(out->name(), "Rana_temporaria_voucher_1234");
    EXPECT_EQ(gene.name(), "Rana temporaria (voucher 1234)");
    EXPECT_EQ(out->column().sequences_ptr(), gene.column().sequences_ptr());
    EXPECT_EQ(out->column().index_ptr(), gene.column().index_ptr());
    // An already clean name comes back as it is.
    auto clean = make_gene("COI", {{"s1", "AC"}});
    EXPECT_EQ(op(clean)->name(), "COI");
}

struct GeneNameClash {
    std::string label;
    std::vector<std::string> names;
    std::string message;
};

class SanitizeGeneNamesRefuses : public ::testing::TestWithParam<GeneNameClash> {};

TEST_P(SanitizeGeneNamesRefuses, NamesThatClashOrVanish) {
    const auto& c = GetParam();
    std::vector<GeneSeries> genes;
    for (const auto& name : c.names)
        genes.push_back(make_gene(name, {{"s1", "AC"}}));
    // The operator sees one gene at a time, so a clash can be noticed when the later gene arrives
    // and not before. Building the stream raises nothing; reading the names from it does.
    GeneStream stream = GeneStream(std::move(genes)).pipe(OpSanitizeGeneNames());
    EXPECT_EQ(thrown_by([&] { testing::names(stream); }), (Thrown{"InvalidGeneSeries", c.message}));
}

// In the first case 'COI' stands between the two genes, so names are compared with all earlier
// ones and not just with the previous one. Genes whose names were equal from the start get a
// message of their own, since sanitising did not cause that clash.
INSTANTIATE_TEST_SUITE_P(
    Cases, SanitizeGeneNamesRefuses,
    ::testing::Values(
        GeneNameClash{"SpaceAndUnderscore",
                      {"cyt b", "COI", "cyt_b"},
                      "Genes 'cyt b' and 'cyt_b' have the same name 'cyt_b' after sanitising"},
        GeneNameClash{"BothChanged",
                      {"Müller", "Mueller!"},
                      "Genes 'Müller' and 'Mueller!' have the same name 'Mueller' after sanitising"},
        GeneNameClash{"NonLatin", {"COI", "Ωμέγα"}, "Gene 'Ωμέγα' has an empty name after sanitising"},
        GeneNameClash{"OnlyPunctuation", {"?!"}, "Gene '?!' has an empty name after sanitising"},
        GeneNameClash{"SameNameTwice", {"COI", "COI"}, "Duplicate gene: 'COI'"}),
    [](const auto& info) { return info.param.label; });

TEST(SanitizeGeneNames, FreshInstancePerPass) {
    // Builds new genes for each pass, because a stream takes its vector. Both passes use the same
    // names: if the names seen were shared between operator objects, the second pass would be
    // refused as full of duplicates.
    auto genes = [] { return std::vector<GeneSeries>{make_gene("cyt b", {}), make_gene("COI", {})}; };
    EXPECT_EQ(testing::names(GeneStream(genes()).pipe(OpSanitizeGeneNames())),
              (std::vector<std::string>{"cyt_b", "COI"}));
    EXPECT_EQ(testing::names(GeneStream(genes()).pipe(OpSanitizeGeneNames())),
              (std::vector<std::string>{"cyt_b", "COI"}));
}

TEST(SanitizeSpeciesNames, EveryLevelValueOnACopy) {
    const auto gene = make_multilevel_gene(
        "COI", {"species", "voucher"},
        {{{"Rana temporaria", "MNHN 12"}, "AC"}, {{"Bufo", absent}, absent}, {{"Müller's frog", "x"}, "GT"}});
    auto out = OpSanitizeSpeciesNames()(gene);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->column().levels(), (std::vector<std::string>{"species", "voucher"}));
    // keys_of shows the values of a key joined by '|'. Each level is sanitised separately, and an
    // absent value stays absent instead of becoming empty.
    EXPECT_EQ(keys_of(*out),
              (std::vector<std::string>{"Rana_temporaria|MNHN_12", "Bufo|<absent>", "Mueller_s_frog|x"}));
    EXPECT_EQ(keys_of(gene)[0], "Rana temporaria|MNHN 12");
    EXPECT_EQ(out->column().sequences_ptr(), gene.column().sequences_ptr());
    EXPECT_EQ(out->name(), "COI");

    const auto clean = make_gene("COI", {{"Rana_a", "A"}, {"Bufo", "C"}});
    EXPECT_EQ(OpSanitizeSpeciesNames()(clean)->column().index_ptr(), clean.column().index_ptr());
}

TEST(SanitizeSpeciesNames, RefusesSamplesThatClashOrVanish) {
    // The full stop and the space after it give one underscore, so both names end as 'Rana_sp_1'.
    // The message quotes them as they were, which is how the user can find them.
    const auto clash = make_gene("cyt b", {{"Rana sp. 1", "AC"}, {"Bufo", "A"}, {"Rana sp 1", "GT"}});
    EXPECT_EQ(
        thrown_by([&] { OpSanitizeSpeciesNames()(clash); }),
        (Thrown{"InvalidGeneSeries",
                "Samples 'Rana sp. 1' and 'Rana sp 1' of gene 'cyt b' have the same name 'Rana_sp_1' after "
                "sanitising"}));
    const auto vanishes = make_gene("COI", {{"Bufo", "AC"}, {"日本", "GT"}});
    EXPECT_EQ(
        thrown_by([&] { OpSanitizeSpeciesNames()(vanishes); }),
        (Thrown{"InvalidGeneSeries", "Sample '日本' of gene 'COI' has an empty name after sanitising"}));
    // A level that vanishes is fine while the key keeps another value and stays unique.
    const auto tagged = make_multilevel_gene("COI", {"seqid", "ali_tag"}, {{{"Bufo", "?"}, "AC"}});
    // The tag is now an empty value, shown by nothing after the '|', and not an absent one.
    EXPECT_EQ(keys_of(*OpSanitizeSpeciesNames()(tagged)), std::vector<std::string>{"Bufo|"});
    // Both seqids vanish and the tags are equal, so the keys meet as ('', 'a'). Here the clash is
    // reported and not the empty value, because the tag still gives the key some text.
    const auto two =
        make_multilevel_gene("COI", {"seqid", "ali_tag"}, {{{"日本", "a"}, "AC"}, {{"中国", "a"}, "G"}});
    EXPECT_EQ(thrown_by([&] { OpSanitizeSpeciesNames()(two); }).message,
              "Samples ('日本', 'a') and ('中国', 'a') of gene 'COI' have the same name ('', 'a') after "
              "sanitising");
}

TEST(SanitizeAndMerge, WriterChainCatchesKeysThatMeetOnlyAfterBoth) {
    // Neither step alone makes these equal: sanitising gives (a, b_c) and (a_b, c).
    const auto gene =
        make_multilevel_gene("COI", {"seqid", "ali_tag"}, {{{"a", "b c"}, "AC"}, {{"a b", "c"}, "GT"}});
    GeneStream stream = GeneStream(std::vector<GeneSeries>{gene})
                            .pipe(OpCheckValid())
                            .pipe(OpSanitizeGeneNames())
                            .pipe(OpSanitizeSpeciesNames())
                            .pipe(OpIndexMerge());
    // The merge is the step that refuses, so the message shows the keys as it received them,
    // already sanitised: 'b_c' and 'a_b', not 'b c' and 'a b'.
    EXPECT_EQ(
        thrown_by([&] { testing::names(stream); }).message,
        "Samples ('a', 'b_c') and ('a_b', 'c') of gene 'COI' have the same name 'a_b_c' after merging the "
        "key levels");
}

}  // namespace
}  // namespace loomset
