/*
 * Exercises small value types: text justification and case, character sets with their codon
 * positions, and two containers that remember insertion order. The codon tests carry the most
 * weight. They check a few worked name orders by hand, then compare many frames and lengths
 * against a separate calculation made from the reading-frame convention. The container tests show
 * which operations keep, change or ignore order.
 */
#include <gtest/gtest.h>

#include "library/model/attr_dict.h"
#include "library/model/charset.h"
#include "library/model/ordered_set.h"
#include "library/model/sequence_utils.h"
#include "library/model/text_enums.h"

namespace loomset {
namespace {

struct JustifyCase {
    Justification justification;
    const char* text;
    std::size_t width;
    const char* expected;
};

class Justify : public ::testing::TestWithParam<JustifyCase> {};

TEST_P(Justify, PadsWithSpaces) {
    const auto& c = GetParam();
    EXPECT_EQ(apply(c.justification, c.text, c.width), c.expected);
}

// When centring leaves an odd number of spaces, the spare one goes left if the width is odd and
// right if it is even: "ab" in 5 gets 2 and 1, "a" in 4 gets 1 and 2. Text longer than the width
// is not cut.
INSTANTIATE_TEST_SUITE_P(Cases, Justify,
                         ::testing::Values(JustifyCase{Justification::Center, "ab", 5, "  ab "},
                                           JustifyCase{Justification::Center, "a", 4, " a  "},
                                           JustifyCase{Justification::Center, "ab", 6, "  ab  "},
                                           JustifyCase{Justification::Center, "abc", 5, " abc "},
                                           JustifyCase{Justification::Center, "ab", 3, " ab"},
                                           JustifyCase{Justification::Left, "ab", 4, "ab  "},
                                           JustifyCase{Justification::Right, "ab", 4, "  ab"},
                                           JustifyCase{Justification::NoJust, "ab", 4, "ab"},
                                           JustifyCase{Justification::Right, "toolong", 3, "toolong"},
                                           // width counts characters, not bytes
                                           JustifyCase{Justification::Left, "\xc3\xa9t\xc3\xa9", 4,
                                                       "\xc3\xa9t\xc3\xa9 "}));

TEST(TextEnums, DescriptionsAndCase) {
    EXPECT_EQ(description(Justification::NoJust), "None");
    EXPECT_EQ(description(Justification::Center), "Center");
    EXPECT_EQ(description(TextCase::Upper), "Uppercase");
    EXPECT_EQ(description(TextCase::Lower), "Lowercase");
    EXPECT_EQ(description(TextCase::Unchanged), "Unchanged");
    EXPECT_EQ(apply(TextCase::Upper, "acgt-n?"), "ACGT-N?");
    EXPECT_EQ(apply(TextCase::Lower, "ACGT-N?"), "acgt-n?");
    EXPECT_EQ(apply(TextCase::Unchanged, "AcGt"), "AcGt");
}

TEST(Charset, TextForms) {
    // The arguments are name, first column, length and frame. The end is inclusive: 1 + 658 - 1 =
    // 658.
    Charset coi{"COI", 1, 658, 1};
    EXPECT_EQ(coi.position_end(), 658);
    EXPECT_EQ(coi.str(), "COI = 1-658;");
    EXPECT_EQ(coi.codon_sets()[0].str(), "COI_1st = 1-658\\3;");
}

// Returns just the names of the codon sets, in the order of their starting columns.
std::vector<std::string> set_names(const Charset& charset) {
    std::vector<std::string> names;
    for (const auto& set : charset.codon_sets())
        names.push_back(set.name);
    return names;
}

TEST(Charset, WorkedExamples) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(set_names({"COI", 1, 658, 1}), (Names{"COI_1st", "COI_2nd", "COI_3rd"}));
    // In frame 2 the first complete codon starts at column 2, so column 1 is the 3rd position of a
    // codon cut off before it.
    EXPECT_EQ(set_names({"COI", 1, 658, 2}), (Names{"COI_3rd", "COI_1st", "COI_2nd"}));
    EXPECT_EQ(set_names({"COI", 1, 658, 3}), (Names{"COI_2nd", "COI_3rd", "COI_1st"}));
    // Column 1 is the last of the reverse complement, 657 counted from 0. As 657 is a multiple of
    // 3, it is a 1st position, and the next columns run backwards.
    EXPECT_EQ(set_names({"COI", 1, 658, -1}), (Names{"COI_1st", "COI_3rd", "COI_2nd"}));
    // The sets start at columns 101, 102 and 103 and share the end 101 + 658 - 1 = 758.
    auto sets = Charset{"COI", 101, 658, 2}.codon_sets();
    EXPECT_EQ(sets[1], (CodonSet{"COI_1st", 102, 758}));
    EXPECT_EQ(sets[2], (CodonSet{"COI_2nd", 103, 758}));
}

// Codon position (1, 2, 3) of every column of a sequence of `length` columns in `frame`,
// worked out from the convention itself: in frame +k the first complete codon starts at
// column k; in frame -k the reverse complement is in frame +k.
std::vector<int> positions_by_convention(int frame, int length) {
    std::vector<int> positions(static_cast<std::size_t>(length));
    int k = frame < 0 ? -frame : frame;
    std::vector<int> forward(positions.size());
    // The remainder of a negative number is negative in C++, so 3 is added before the second
    // remainder. In frame 3, column 0 gives -2, then 1, and so position 2.
    for (int column = 0; column < length; ++column) {
        // Column k-1 (0-based) is a 1st position; each column after advances by one.
        forward[static_cast<std::size_t>(column)] = ((column - (k - 1)) % 3 + 3) % 3 + 1;
    }
    // A forward frame needs no mirroring. For a reverse frame the result depends on the length as
    // well.
    if (frame > 0) return forward;
    // Stored column j is column length-1-j of the reverse complement.
    for (int column = 0; column < length; ++column)
        positions[static_cast<std::size_t>(column)] = forward[static_cast<std::size_t>(length - 1 - column)];
    return positions;
}

TEST(Charset, EveryFrameFollowsTheConvention) {
    // Lengths 3 to 11 meet each remainder by 3 three times, which matters because reverse frames
    // are counted from the far end.
    for (int length = 3; length <= 11; ++length) {
        for (int frame : {1, 2, 3, -1, -2, -3}) {
            // The "**" in a pattern is replaced by the set's name, so the first one becomes "g_1".
            Charset charset{"g", 1, length, frame, {"**_1", "**_2", "**_3"}};
            auto sets = charset.codon_sets();
            std::vector<int> expected = positions_by_convention(frame, length);
            for (int column = 0; column < length; ++column) {
                // Set i starts at column i and takes every third column, so the remainder picks
                // the set that covers this column.
                const std::string& name = sets[static_cast<std::size_t>(column % 3)].name;
                EXPECT_EQ(name, "g_" + std::to_string(expected[static_cast<std::size_t>(column)]))
                    << "frame " << frame << " length " << length << " column " << column;
            }
        }
    }
}

// Frame 0 lies outside the convention tested above; it gives the same order as frame 3.
TEST(Charset, FrameZeroRotatesLeftByOne) {
    EXPECT_EQ(set_names({"X", 1, 9, 0}), (std::vector<std::string>{"X_2nd", "X_3rd", "X_1st"}));
}

TEST(OrderedSet, KeepsInsertionOrder) {
    OrderedSet<std::string> a{"c", "a", "b"};
    OrderedSet<std::string> b{"b", "d", "c"};
    // Adding a member again returns false and does not move it.
    EXPECT_FALSE(a.add("a"));
    EXPECT_EQ(a.members(), (std::vector<std::string>{"c", "a", "b"}));
    // An intersection takes its order from the left operand, so swapping the operands changes the
    // order but not the members.
    EXPECT_EQ((a & b).members(), (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ((b & a).members(), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ((a | b).members(), (std::vector<std::string>{"c", "a", "b", "d"}));
    EXPECT_TRUE(a.discard("a"));
    EXPECT_EQ(a.members(), (std::vector<std::string>{"c", "b"}));
    // Equality ignores order: the set now holds c, b and still equals b, c.
    EXPECT_EQ(a, (OrderedSet<std::string>{"b", "c"}));
}

TEST(AttrDict, IteratesValuesInInsertionOrder) {
    AttrDict<int> dict;
    dict.set("z", 1);
    dict.set("a", 2);
    dict["m"] = 3;
    // Overwriting changes the value in its old place, so iteration gives 4, 2, 3 and not 2, 3, 4.
    dict.set("z", 4);  // keeps its place
    std::vector<int> values(dict.begin(), dict.end());
    EXPECT_EQ(values, (std::vector<int>{4, 2, 3}));
    EXPECT_EQ(dict.keys(), (std::vector<std::string>{"z", "a", "m"}));
    // A missing key gives nullopt from get(), while at() throws for one.
    EXPECT_EQ(dict.get("q"), std::nullopt);
    EXPECT_TRUE(dict.erase("a"));
    EXPECT_FALSE(dict.contains("a"));
    EXPECT_THROW((void)dict.at("a"), InternalError);
}

}  // namespace
}  // namespace loomset
