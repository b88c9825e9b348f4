#include "library/util/byte_set.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace loomset {
namespace {

struct FindCase {
    std::string members;
    std::string text;
    std::size_t expected;
};

// The 16-byte scan and the table agree on where the first member is, wherever it falls
// (inside the first block, in a later block, in the tail after the last whole block).
TEST(ByteSet, FindsTheFirstMemberAnywhere) {
    const std::string long_text(40, 'A');
    auto with = [&](std::size_t at, char c) {
        std::string t = long_text;
        t[at] = c;
        return t;
    };
    const std::size_t npos = std::string_view::npos;
    const FindCase cases[] = {
        {"", "ACGT", npos},
        {"N", "", npos},
        {"N", "ACGTN", 4},
        {"N", with(0, 'N'), 0},
        {"N", with(15, 'N'), 15},
        {"N", with(16, 'N'), 16},
        {"N", with(37, 'N'), 37},
        {"N?", with(20, '?') + "N", 20},
        {" ", long_text, npos},
        {"\xff", with(33, '\xff'), 33},
        {"\x01", with(17, '\x81'), npos},
        {"\x81", with(39, '\x81'), 39},
        // more members than compared per block: found through the table
        {"abcdefghijk", with(30, 'k'), 30},
        {"abcdefghijk", long_text, npos},
    };
    for (const auto& c : cases) {
        const ByteSet set(c.members);
        EXPECT_EQ(set.find_in(c.text), c.expected) << "members '" << c.members << "' in '" << c.text << "'";
        EXPECT_EQ(set.any_in(c.text), c.expected != npos);
    }
    EXPECT_EQ(ByteSet("N").find_in(std::string_view()), npos);  // no data at all
}

TEST(ByteSet, CountsMembersAsATableWould) {
    // Lengths around the 16-byte block and past the 255 blocks a byte counter holds; sets
    // compared per block and looked up in the table; high bytes.
    std::mt19937 random(9);
    const std::string alphabet = "ACGTacgtN?-\x81\xff ";
    for (const std::string members : {"", "N", "GgCc", "N?-", "\x81\xff", "abcdefghijk"}) {
        const ByteSet set(members);
        for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 255u * 16u, 255u * 16u + 3u, 10000u}) {
            std::string text(length, 'A');
            for (char& c : text)
                c = alphabet[random() % alphabet.size()];
            std::size_t expected = 0;
            for (char c : text)
                expected += members.find(c) != std::string::npos;
            EXPECT_EQ(set.count_in(text), expected) << "members '" << members << "', length " << length;
        }
        EXPECT_EQ(set.count_in(std::string(5000, 'N')), members.find('N') != std::string::npos ? 5000u : 0u);
    }
}

TEST(ByteSet, EraseRemovesOnlyThatMember) {
    ByteSet set("N?-");
    set.erase('?');
    set.erase('x');  // not a member: no change
    EXPECT_TRUE(set.contains('N'));
    EXPECT_FALSE(set.contains('?'));
    EXPECT_EQ(set.find_in(std::string(20, 'A') + "?-"), 21u);
    set.erase('N');
    set.erase('-');
    EXPECT_TRUE(set.empty());
    EXPECT_FALSE(set.any_in("N?-"));
}

}  // namespace
}  // namespace loomset
