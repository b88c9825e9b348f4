/*
 * Checks how samples with too little data are found and then removed. OpCountMissing is called
 * once per gene and keeps running counts per sample; the two exclude_by methods turn these into a
 * set of sample keys, for a threshold given as a share between 0 and 1. OpExcludeSamples takes
 * such a set and returns each gene without those samples, leaving the given gene unchanged.
 */
#include <gtest/gtest.h>

#include "library/stats/exclusion.h"

namespace loomset {
namespace {

// A sequence may be text, empty text or nullopt, and the tests rely on the last two being treated
// differently.
GeneSeries gene(const std::string& name,
                std::vector<std::pair<std::string, std::optional<std::string>>> entries) {
    std::vector<std::string> ids;
    std::vector<std::optional<std::string>> sequences;
    for (auto& [id, sequence] : entries) {
        ids.push_back(id);
        sequences.push_back(sequence);
    }
    return GeneSeries(Series::seqids(name, std::move(ids), std::move(sequences)));
}

std::string repeat(char c, std::size_t n) {
    return std::string(n, c);
}

TEST(Exclusion, SiteCriterionExcludesAtTheThreshold) {
    OpCountMissing count;
    // 900 of 1000 characters missing or gap over two markers; 899 of 1000.
    count.call(gene(
        "M1", {{"at", repeat('N', 400) + repeat('A', 100)}, {"below", repeat('?', 399) + repeat('A', 101)}}));
    count.call(gene("M2", {{"at", repeat('-', 500)}, {"below", repeat('-', 500)}}));
    count.call(gene("M3", {{"empty", ""}, {"half", repeat('A', 10)}, {"absent", std::nullopt}}));
    auto excluded = count.exclude_by_site(90.0 / 100);
    // "empty" has no characters at all and counts as wholly missing, while "half" misses 0 of 10.
    EXPECT_EQ(excluded, (SampleKeySet{{"at"}, {"empty"}}));
    // A nullopt sequence leaves no count, so such a sample can never be excluded by site.
    EXPECT_FALSE(count.counts.contains({"absent"}));
}

TEST(Exclusion, MarkerCriterionCountsAgainstTheBestCoveredSample) {
    OpCountMissing count;
    // Six markers in the dataset; the best-covered sample has four.
    count.call(gene("M1", {{"best", "AC"}, {"three", "AC"}, {"gaps", "--"}}));
    count.call(gene("M2", {{"best", "AC"}, {"three", "AC"}, {"gaps", "AC"}}));
    count.call(gene("M3", {{"best", "AC"}, {"three", "AC"}}));
    count.call(gene("M4", {{"best", "AC"}}));
    // M5 and M6 do not raise the divisor: it stays at the four markers of "best", not the six of
    // the dataset.
    count.call(gene("M5", {{"other", "AC"}}));
    count.call(gene("M6", {{"other", "AC"}}));
    // Missing shares: best 0/4, three 1/4, gaps 3/4 (its all-gap marker counts as missing), other 2/4.
    EXPECT_EQ(count.exclude_by_marker(0.75), (SampleKeySet{{"gaps"}}));
    // "other" misses 2 of 4, exactly 0.5, and reaching the threshold is enough.
    EXPECT_EQ(count.exclude_by_marker(0.5), (SampleKeySet{{"gaps"}, {"other"}}));
    EXPECT_EQ(count.exclude_by_marker(0.25), (SampleKeySet{{"gaps"}, {"other"}, {"three"}}));
    EXPECT_TRUE(count.exclude_by_marker(0.9).empty());
}

TEST(Exclusion, NineOfTenMissingMarkersMeetsANinetyPercentThreshold) {
    OpCountMissing count;
    for (int m = 0; m < 10; ++m) {
        std::vector<std::pair<std::string, std::optional<std::string>>> entries{{"full", "AC"}};
        // "sparse" has data in M0 only, so it misses nine of the ten markers of "full". The share
        // lies right on the threshold, where a rounding error downwards would lose it.
        if (m == 0) entries.push_back({"sparse", "AC"});
        count.call(gene("M" + std::to_string(m), entries));
    }
    EXPECT_EQ(count.exclude_by_marker(90.0 / 100), (SampleKeySet{{"sparse"}}));
}

TEST(Exclusion, EmptyCountExcludesNothing) {
    OpCountMissing count;
    // Every share reaches 0.0, so the sets are empty only because no sample was counted.
    EXPECT_TRUE(count.exclude_by_site(0.0).empty());
    EXPECT_TRUE(count.exclude_by_marker(0.0).empty());
}

TEST(Exclusion, RemovalKeepsTheOtherEntriesAndTheirBytes) {
    auto g = gene("M", {{"a", "AAAA"}, {"b", "CCCC"}, {"c", "GGGG"}});
    OpExcludeSamples exclude({{"b"}, {"nowhere"}});
    auto out = exclude.call(g);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->column().size(), 2u);
    EXPECT_EQ(out->column().key(1), SampleKey{"c"});
    // The same pointer shows that the sequence is shared, not copied: entry 2 of the input is now
    // entry 1.
    EXPECT_EQ(out->column().sequence_ptr(1).get(), g.column().sequence_ptr(2).get());
    EXPECT_EQ(g.column().size(), 3u);

    OpExcludeSamples unrelated({{"nowhere"}});
    auto same = unrelated.call(g);
    // With no key to remove, even the container of the sequences is shared.
    EXPECT_EQ(same->column().sequences_ptr().get(), g.column().sequences_ptr().get());

    OpExcludeSamples all({{"a"}, {"b"}, {"c"}});
    auto emptied = all.call(g);
    ASSERT_TRUE(emptied) << "a gene that loses every entry stays in the stream";
    EXPECT_EQ(emptied->column().size(), 0u);
}

}  // namespace
}  // namespace loomset
