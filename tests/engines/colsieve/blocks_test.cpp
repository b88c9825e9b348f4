#include <gtest/gtest.h>

#include "engines/colsieve/blocks.h"

namespace loomset::engines::colsieve {
namespace {

std::string flanks(std::string_view letters) {
    return letters_from_blocks(reject_flanks(blocks_from_letters(letters)));
}
std::string shorts(std::string_view letters, long long bl) {
    return letters_from_blocks(reject_short(blocks_from_letters(letters), bl));
}

TEST(ColsieveBlocks, RunLengthBlocks) {
    EXPECT_EQ(blocks_from_letters("@@$?.."), (BlockList{{'@', 2}, {'$', 1}, {'?', 1}, {'.', 2}}));
    EXPECT_TRUE(blocks_from_letters("").empty());
}

TEST(ColsieveBlocks, NonConservedRunsLongerThanCp) {
    const auto out = reject_nonconserved(blocks_from_letters("???@????$?"), 3);
    EXPECT_EQ(letters_from_blocks(out), "???@....$?");
}

TEST(ColsieveBlocks, FlanksSpreadUntilHighlyConserved) {
    const std::pair<const char*, const char*> cases[] = {
        {"@$.$?@?.", "@....@.."},  // both directions, stopped by '@'
        {"$?$", "$?$"},            // the ends are not rejected
        {".$?$.", "....."},       {"@.@", "@.@"}, {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(flanks(in), out) << in;
}

TEST(ColsieveBlocks, ShortRunsBetweenRejectedBlocks) {
    EXPECT_EQ(shorts("@@.$@@$.@", 3), "...$@@$..");
    EXPECT_EQ(shorts("@@@.@@", 3), "@@@...");  // a run of exactly the threshold stays
    EXPECT_EQ(shorts("...", 3), "...");
    EXPECT_EQ(shorts("$$", 0), "$$");
    // A rejected short run becomes one block of its total length.
    EXPECT_EQ(reject_short(blocks_from_letters("@$@.@@@@"), 4), (BlockList{{'.', 3}, {'.', 1}, {'@', 4}}));
}

TEST(ColsieveBlocks, GapStageRejectsOnlyNonConservedBlocksWithGappyColumns) {
    // Gappy column: 1 (0-based); the second '?' block has none, '$' is never touched here.
    const std::vector<std::size_t> prefix = {0, 0, 1, 1, 1, 1};
    const auto out = reject_gaps(blocks_from_letters("??$??"), prefix);
    EXPECT_EQ(letters_from_blocks(out), "..$??");
    EXPECT_EQ(mask_from_blocks(out), "..###");
}

}  // namespace
}  // namespace loomset::engines::colsieve
