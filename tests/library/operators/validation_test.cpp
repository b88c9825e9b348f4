/*
 * Good and bad genes are fed to the checking operators, which either hand a gene on or throw
 * InvalidGeneSeries. A table lists the faults found within one gene, with the exact message for
 * each and the order in which they are reported. Later tests cover faults between genes: a checker
 * remembers accepted names, so its answer depends on earlier calls to the same instance. The last
 * test exercises the duplicate key search directly, with up to 5001 keys.
 */
#include <gtest/gtest.h>

#include "operator_test_helpers.h"

namespace loomset {
namespace {

using testing::make_gene;
using testing::make_multilevel_gene;
using testing::thrown_by;

// One gene that must be refused, built on demand, with the complete message expected for it.
struct InvalidCase {
    std::string label;
    std::function<GeneSeries()> gene;
    std::string message;
};

class CheckValidRefuses : public ::testing::TestWithParam<InvalidCase> {};

// Uses try and catch instead of thrown_by because the error also carries the refused gene, which
// would be lost if just kind and message were kept.
TEST_P(CheckValidRefuses, WithItsMessageAndTheGene) {
    const auto& c = GetParam();
    const GeneSeries gene = c.gene();
    OpCheckValid check;
    try {
        check(gene);
        // Reached if the check returns normally, so a gene accepted by mistake fails the test
        // instead of passing unnoticed.
        FAIL() << "no error for " << c.label;
    } catch (const InvalidGeneSeries& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
        EXPECT_STREQ(e.kind(), "InvalidGeneSeries");
        // The gene in the error must match the one passed in, so a handler can tell which data was
        // refused.
        EXPECT_EQ(e.gene().series, gene.series);
        EXPECT_EQ(e.gene().missing, gene.missing);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckValidRefuses,
    ::testing::Values(InvalidCase{"NoColumn", [] { return GeneSeries(); },
                                  "GeneSeries.series is not a Series"},
                      InvalidCase{"DuplicateKey",
                                  [] {
                                      // The repeated s1 keys are not neighbours and carry
                                      // different texts. The equal texts of s1 and s2 are no
                                      // fault, since keys alone are compared.
                                      return make_gene("A", {{"s1", "AC"}, {"s2", "AC"}, {"s1", "GT"}});
                                  },
                                  "Duplicate indices"},
                      InvalidCase{"DuplicateMultiLevelKey",
                                  [] {
                                      // Two absent values in the same level count as equal, so
                                      // these two keys are duplicates.
                                      return make_multilevel_gene(
                                          "A", {"seqid", "ali_tag"},
                                          {{{"s1", std::nullopt}, "AC"}, {{"s1", std::nullopt}, "GT"}});
                                  },
                                  "Duplicate indices"},
                      // The first failing test wins: a duplicate key is found before the empty name.
                      InvalidCase{"DuplicateKeyBeforeEmptyName",
                                  [] {
                                      return make_gene("", {{"s", "A"}, {"s", "C"}});
                                  },
                                  "Duplicate indices"},
                      InvalidCase{"EmptyName",
                                  [] {
                                      // The same empty name as above but with a single key, so
                                      // that the name test is reached.
                                      return make_gene("", {{"s", "A"}});
                                  },
                                  "Missing gene data: \"name\""},
                      InvalidCase{"EmptyMissing",
                                  [] {
                                      auto g = make_gene("A", {{"s", "A"}});
                                      // Both character sets are emptied, yet the message names
                                      // "missing", which fixes the order of these two tests. The
                                      // next case leaves missing at its default so that the gap
                                      // test is reached.
                                      g.missing = "";
                                      g.gap = "";
                                      return g;
                                  },
                                  "Missing gene data: \"missing\""},
                      InvalidCase{"EmptyGap",
                                  [] {
                                      auto g = make_gene("A", {{"s", "A"}});
                                      g.gap = "";
                                      return g;
                                  },
                                  "Missing gene data: \"gap\""}),
    [](const auto& info) { return info.param.label; });

TEST(CheckValid, PassesAValidGeneItself) {
    // Keys that differ only in a level are distinct; a gene without entries is valid.
    const auto gene = make_multilevel_gene("A", {"seqid", "ali_tag"},
                                           {{{"s1", "x"}, "AC"}, {{"s1", std::nullopt}, std::nullopt}});
    OpCheckValid check;
    auto out = check(gene);
    ASSERT_TRUE(out);
    // A valid gene is handed on with its sequences shared, not copied.
    EXPECT_EQ(out->column().sequences_ptr(), gene.column().sequences_ptr());
    EXPECT_TRUE(check(make_gene("B", {})));
}

TEST(CheckValid, SecondGeneOfTheSameNameIsADuplicate) {
    OpCheckValid check;
    EXPECT_TRUE(check(make_gene("A", {{"s", "AC"}})));
    EXPECT_TRUE(check(make_gene("B", {{"s", "AC"}})));
    EXPECT_EQ(thrown_by([&] {
                  // A different sample and text do not help: the gene name alone decides.
                  check(make_gene("A", {{"t", "GG"}}));
              }),
              (testing::Thrown{"InvalidGeneSeries", "Duplicate gene: 'A'"}));
    // Memory is per instance: a fresh checker accepts the name again.
    OpCheckValid fresh;
    EXPECT_TRUE(fresh(make_gene("A", {{"s", "AC"}})));
}

// A name is remembered only once its gene has passed. If it were stored before the other tests, a
// corrected gene of the same name would be refused as a duplicate.
TEST(CheckValid, RefusedGeneIsNotRemembered) {
    OpCheckValid check;
    auto bad = make_gene("A", {{"s", "A"}});
    bad.gap = "";
    EXPECT_EQ(thrown_by([&] { check(bad); }).message, "Missing gene data: \"gap\"");
    // Same name with the default gap restored, so the earlier refusal left no trace in the
    // checker.
    EXPECT_TRUE(check(make_gene("A", {{"s", "A"}})));
}

TEST(CheckDuplicates, FailsOnTheSecondNameOnly) {
    OpCheckDuplicates check;
    EXPECT_TRUE(check(make_gene("COI", {})));
    // Names are compared with case, so "coi" and "COI" are two genes. Both have no entries, which
    // this operator accepts.
    EXPECT_TRUE(check(make_gene("coi", {})));
    EXPECT_EQ(thrown_by([&] { check(make_gene("COI", {})); }),
              (testing::Thrown{"InvalidGeneSeries", "Duplicate gene: 'COI'"}));
}

TEST(CheckValid, SecondPassThroughOneInstanceFailsOnTheFirstGene) {
    // Builds the same two genes anew for each pass, so a failure in the second pass can come only
    // from the names kept in the checker.
    auto genes = [] {
        return std::vector<GeneSeries>{make_gene("A", {{"s", "A"}}), make_gene("B", {{"s", "C"}})};
    };
    // Shared between both passes, so the second starts with A and B already remembered and stops
    // at A.
    auto check = std::make_shared<OpCheckValid>();
    EXPECT_EQ(testing::names(GeneStream(genes()).pipe(check)), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(thrown_by([&] { testing::names(GeneStream(genes()).pipe(check)); }).message,
              "Duplicate gene: 'A'");
    // A fresh instance per pass, as pipelines make them.
    EXPECT_EQ(testing::names(GeneStream(genes()).pipe(OpCheckValid())), (std::vector<std::string>{"A", "B"}));
}

TEST(HasDuplicateKeys, FindsARepeatAmongManyKeys) {
    // Enough keys that searches collide and run past the end of the table.
    auto index_of = [](std::size_t count, std::optional<std::size_t> repeat) {
        std::vector<std::string> ids;
        for (std::size_t i = 0; i < count; ++i)
            ids.push_back("sample_" + std::to_string(i));
        if (repeat) ids.push_back(ids[*repeat]);
        return SampleIndex::seqids(ids);
    };
    // Zero and one key are the smallest inputs and cannot hold a repeat; 5000 distinct keys must
    // not be reported because of colliding searches.
    EXPECT_FALSE(has_duplicate_keys(index_of(0, std::nullopt)));
    EXPECT_FALSE(has_duplicate_keys(index_of(1, std::nullopt)));
    EXPECT_FALSE(has_duplicate_keys(index_of(5000, std::nullopt)));
    // Repeats the first, a middle and the last identifier, so the two equal keys lie far apart,
    // halfway, or next to each other.
    for (std::size_t repeat : {0, 2499, 4999})
        EXPECT_TRUE(has_duplicate_keys(index_of(5000, repeat))) << repeat;
    // The smallest index that can hold a duplicate: two equal keys and nothing else.
    EXPECT_TRUE(has_duplicate_keys(index_of(1, 0)));
    // Absent and present levels are different keys.
    SampleIndex levels{{"seqid", "ali_tag"}, {{"s1", std::nullopt}, {"s1", "t"}, {std::nullopt, "t"}}};
    EXPECT_FALSE(has_duplicate_keys(levels));
    // Repeats the first key exactly, including its absent level, which turns the distinct set into
    // one with a duplicate.
    levels.keys.push_back({"s1", std::nullopt});
    EXPECT_TRUE(has_duplicate_keys(levels));
}

}  // namespace
}  // namespace loomset
