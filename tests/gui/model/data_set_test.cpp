// Sample groups on a shared set: block splitting keeps every group's members, unions count a
// sample once, and iteration keeps the order in which samples were first seen.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "gui/model/data_set.h"

namespace loomset::gui::model {
namespace {

using Items = std::vector<std::string>;

// Order and repeats are lost here, so a caller that cares about either must check it separately.
std::set<std::string> as_set(const Items& items) {
    return {items.begin(), items.end()};
}

// All three groups exist before the first check, so a later split that damaged an earlier group
// would show. The second group takes b and c out of the block of a, b, c, and the third then parts
// b from c.
TEST(DataGroup, OverlappingMarkersShareSamples) {
    auto set = DataSet::create();
    auto first = DataGroup::create(set, {"a", "b", "c"});
    auto second = DataGroup::create(set, {"b", "c", "d"});
    auto third = DataGroup::create(set, {"b"});
    EXPECT_EQ(first->size(), 3u);
    EXPECT_EQ(second->size(), 3u);
    EXPECT_EQ(third->size(), 1u);
    EXPECT_EQ(third->iterate(), Items{"b"});
    EXPECT_EQ(first->iterate(), (Items{"a", "b", "c"}));
    EXPECT_EQ(second->iterate(), (Items{"b", "c", "d"}));

    auto file = DataGroup::create(set);
    EXPECT_FALSE(*file);
    // b and c are in both parts, so the union holds 3 + 3 - 2 = 4 samples.
    file->merge({first.get(), second.get()});
    EXPECT_EQ(file->size(), 4u);
    EXPECT_EQ(file->iterate(), (Items{"a", "b", "c", "d"}));

    auto only_third = DataGroup::create(set);
    only_third->merge({third.get()});
    EXPECT_EQ(only_third->size(), 1u);
    EXPECT_TRUE(*only_third);
    EXPECT_EQ(set->size(), 4u);
}

TEST(DataGroup, UnionOverFilesCountsASharedSampleOnce) {
    auto set = DataSet::create();
    auto f1 = DataGroup::create(set, {"x", "shared"});
    auto f2 = DataGroup::create(set, {"shared", "y"});
    auto all = DataGroup::create(set);
    // f1 is passed twice on purpose: neither a repeated part nor the sample common to both files
    // may be counted again.
    all->merge({f1.get(), f2.get(), f1.get()});
    EXPECT_EQ(all->size(), 3u);
    EXPECT_EQ(all->iterate(), (Items{"x", "shared", "y"}));
}

TEST(DataGroup, RepeatedItemsAndMembersCountOnce) {
    auto set = DataSet::create();
    auto g = DataGroup::create(set, {"a", "a", "b"});
    EXPECT_EQ(g->size(), 2u);
    // Both items are already members, so the size stays at 2 and the reversed order of the batch
    // does not change the iteration.
    g->update({"b", "a"});
    EXPECT_EQ(g->size(), 2u);
    EXPECT_EQ(g->iterate(), (Items{"a", "b"}));
}

TEST(DataGroup, SecondBatchOfNewItemsIsEnteredInTheSet) {
    // A batch of new items as large as the first must not pass for the whole first block.
    auto set = DataSet::create();
    auto g = DataGroup::create(set, {"a"});
    g->update({"b"});
    g->update({"c", "d"});
    EXPECT_EQ(g->size(), 4u);
    EXPECT_EQ(g->iterate(), (Items{"a", "b", "c", "d"}));
    EXPECT_EQ(set->known(), 4u);
    // A second group asking for b shows that the set knows the item from the later batch, and that
    // sharing it leaves g with its four members.
    auto other = DataGroup::create(set, {"b"});
    EXPECT_EQ(other->iterate(), Items{"b"});
    EXPECT_EQ(g->size(), 4u);
}

TEST(DataGroup, StaleBlockCountsStillSplitCorrectly) {
    auto set = DataSet::create();
    auto big = DataGroup::create(set, {"a", "b", "c", "d"});  // block counted 4
    auto part = DataGroup::create(set, {"a", "b"});           // split: block keeps c, d
    // These two are all that is left of the block, although it was counted as 4 when made. Whether
    // a request covers a whole block must therefore not be judged wrongly from the old count.
    auto rest = DataGroup::create(set, {"c", "d"});           // 2 of a block counted 4
    auto single = DataGroup::create(set, {"c"});
    EXPECT_EQ(big->iterate(), (Items{"a", "b", "c", "d"}));
    EXPECT_EQ(part->iterate(), (Items{"a", "b"}));
    EXPECT_EQ(rest->iterate(), (Items{"c", "d"}));
    EXPECT_EQ(single->iterate(), Items{"c"});
    // Items may share a block only while the same groups hold both. `single` holds c without d, so
    // the two must have been parted.
    EXPECT_NE(set->block("c"), set->block("d"));
}

TEST(DataSet, IndicesCountFromOneAndGroupsOutliveNothing) {
    auto set = DataSet::create();
    EXPECT_EQ(set->index_next(), 1);
    EXPECT_EQ(set->index_next(), 2);
    {
        // `gone` is the only owner of this group, so the group ends with the scope and its samples
        // stop counting.
        auto gone = DataGroup::create(set, {"p", "q"});
        EXPECT_EQ(set->size(), 2u);
    }
    // Only living groups count: the samples of removed files drop out of the set's size.
    EXPECT_EQ(set->size(), 0u);
    // q counts again through the new group, but p, which once came with it, does not return.
    auto g = DataGroup::create(set, {"q"});
    EXPECT_EQ(set->size(), 1u);
    EXPECT_EQ(set->iterate(), Items{"q"});
}

// Random groups over a small universe, checked against plain sets after every step: splits
// never move an item into or out of any group.
class DataGroupRandom : public ::testing::TestWithParam<unsigned> {};

// Each round draws about a third of the 40 items and either creates a group or extends an old one,
// doing the same to a plain set at the same index. Both vectors must grow together, as the index
// is the only link between them. All groups are checked in each round, not just the one touched,
// because a split can harm a group that was made long before.
TEST_P(DataGroupRandom, MembershipMatchesPlainSets) {
    std::mt19937 random(GetParam());
    const int universe = 40;
    auto set = DataSet::create();
    std::vector<std::shared_ptr<DataGroup>> groups;
    std::vector<std::set<std::string>> expected;
    for (int round = 0; round < 60; ++round) {
        Items items;
        for (int i = 0; i < universe; ++i)
            if (random() % 3 == 0) items.push_back("s" + std::to_string(i));
        std::shuffle(items.begin(), items.end(), random);
        // Rounds 3, 7, 11 and so on extend a group. The pick may fall on a merged group, whose
        // sources must then stay as they are.
        if (round % 4 == 3 && !groups.empty()) {
            auto pick = random() % groups.size();
            groups[pick]->update(items);
            expected[pick].insert(items.begin(), items.end());
        } else {
            groups.push_back(DataGroup::create(set, items));
            expected.push_back(as_set(items));
        }
        // Rounds 4, 9, 14 and so on merge the groups at even indices; in round 4 there are four
        // groups, so 0 and 2 are joined. The union is a snapshot: `want` is a copy, so later
        // updates of a source are not expected in it.
        if (round % 5 == 4) {
            auto merged = DataGroup::create(set);
            std::vector<const DataGroup*> parts;
            std::set<std::string> want;
            for (std::size_t g = 0; g < groups.size(); g += 2) {
                parts.push_back(groups[g].get());
                want.insert(expected[g].begin(), expected[g].end());
            }
            merged->merge(parts);
            groups.push_back(merged);
            expected.push_back(want);
        }
        for (std::size_t g = 0; g < groups.size(); ++g) {
            auto got = groups[g]->iterate();
            ASSERT_EQ(as_set(got), expected[g]) << "group " << g << " round " << round;
            ASSERT_EQ(groups[g]->size(), expected[g].size());
            // An item given twice by iterate() would vanish in as_set(), so the raw length is
            // compared as well.
            ASSERT_EQ(got.size(), expected[g].size());
        }
    }
}

// A seed fixes the numbers that mt19937 gives, so a failing sequence of splits can be run again by
// its seed.
INSTANTIATE_TEST_SUITE_P(Seeds, DataGroupRandom, ::testing::Values(1u, 2u, 3u, 42u, 20261216u));

}  // namespace
}  // namespace loomset::gui::model
