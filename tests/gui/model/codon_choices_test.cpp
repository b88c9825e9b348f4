// The Codons page's choices without a display: the item operations, the choice lists, the
// values the options dialog shows for several markers, keeping choices across changes on the
// Markers page, the map the export applies, and the warning for trimmed subset markers.

#include <gtest/gtest.h>

#include "gui/model/codon_choices.h"
#include "gui/model/translation.h"

namespace loomset::gui::model {
namespace {

// The names a fresh choice holds, in codon position order. They are spelled out here rather than
// taken from the model, so a changed default fails these tests.
const CodonNames kDefaults{"**_1st", "**_2nd", "**_3rd"};

// Builds a choice through the same operations the page uses. Names go through set_names instead of
// the field, because that call also fills empty names and sets the naming: {"a", "b", "c"} ends as
// Custom, the default argument as Default.
CodonChoice subsetChoice(int code, ReadingFrame frame, CodonNames names = kDefaults) {
    CodonChoice choice;
    choice.subset();
    choice.code = GeneticCode(code);
    choice.frame = frame;
    choice.set_names(names);
    return choice;
}

TEST(CodonChoice, StartsClearedAndTogglesBetweenSubsetAndCleared) {
    CodonChoice choice;
    EXPECT_FALSE(choice.split);
    EXPECT_EQ(choice.naming, CodonNaming::None);
    EXPECT_EQ(choice.frame, ReadingFrame::P1);
    EXPECT_EQ(choice.code, GeneticCode::Unknown);
    EXPECT_EQ(choice.names, kDefaults);

    choice.toggle();
    EXPECT_TRUE(choice.split);
    EXPECT_EQ(choice.naming, CodonNaming::Default);
    EXPECT_EQ(codon_naming_text(choice.naming), std::string("Default"));

    // Subsetting what is already subset keeps its choices.
    choice.code = GeneticCode(2);
    choice.frame = ReadingFrame::N2;
    choice.set_names({"**_a", "", "**_c"});
    // Copied after set_names, so it holds "**_2nd" for the empty second name. The comparison below
    // covers code, frame, names and naming together.
    const auto before = choice;
    choice.subset();
    EXPECT_EQ(choice, before);

    // Clearing drops more than the split flag: code 2, frame N2 and the custom names must all
    // return to their starting values for this equality to hold.
    choice.toggle();
    EXPECT_EQ(choice, CodonChoice{});
    EXPECT_EQ(codon_naming_text(choice.naming), std::string());
}

// `given` goes into set_names; `stored` and `naming` are what the choice must hold afterwards.
struct NamesCase {
    const char* label;
    CodonNames given;
    CodonNames stored;
    CodonNaming naming;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NamesCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const NamesCase& c, std::ostream* os) {
    *os << c.label;
}

class CodonNamesSet : public ::testing::TestWithParam<NamesCase> {};

// Each position is filled on its own: {"", "", "third"} keeps "third" and gets the defaults for
// the first two. Naming follows the result, not the input, so typing the defaults by hand still
// counts as Default, while one differing name makes it Custom.
TEST_P(CodonNamesSet, EmptyNamesBecomeDefaults) {
    const auto& c = GetParam();
    CodonChoice choice;
    choice.subset();
    choice.set_names(c.given);
    EXPECT_EQ(choice.names, c.stored);
    EXPECT_EQ(choice.naming, c.naming);
}

// The labels become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodonNamesSet,
    ::testing::Values(
        NamesCase{"custom_and_empty", {"**_a", "", "**_c"}, {"**_a", "**_2nd", "**_c"}, CodonNaming::Custom},
        NamesCase{"all_empty", {"", "", ""}, kDefaults, CodonNaming::Default},
        NamesCase{"defaults_typed", kDefaults, kDefaults, CodonNaming::Default},
        NamesCase{"one_custom", {"", "", "third"}, {"**_1st", "**_2nd", "third"}, CodonNaming::Custom}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CodonChoice, NamingDefaultResetsTheNamesAndCustomOnlyTheLabel) {
    auto choice = subsetChoice(1, ReadingFrame::P1, {"a", "b", "c"});
    choice.set_naming(CodonNaming::Custom);
    EXPECT_EQ(choice.names, (CodonNames{"a", "b", "c"}));
    choice.set_naming(CodonNaming::Default);
    EXPECT_EQ(choice.names, kDefaults);
    EXPECT_EQ(choice.naming, CodonNaming::Default);
    // Choosing Custom leaves the names alone, so a choice may be Custom while it still holds the
    // defaults. Giving set_names those same names would yield Default instead.
    choice.set_naming(CodonNaming::Custom);
    EXPECT_EQ(choice.names, kDefaults);
    EXPECT_EQ(choice.naming, CodonNaming::Custom);
}

TEST(CodonChoiceLists, CodesAndFramesInTheirOfferedOrder) {
    const auto codes = genetic_code_choices();
    // Stops the test before the fixed indexes below could run past the end.
    ASSERT_GT(codes.size(), 2u);
    EXPECT_EQ(codes[0].first, GeneticCode::Unknown);
    EXPECT_EQ(codes[0].second, "Unknown");
    EXPECT_EQ(codes[1].second, "SGC0: Standard");
    EXPECT_EQ(codes[2].second, "SGC1: Vertebrate Mitochondrial");

    const auto frames = reading_frame_choices();
    ASSERT_EQ(frames.size(), 6u);
    // Frame +2 begins its first full codon at the second base, so the base before it is a 3rd
    // position; +3 leaves two bases over, the first of them a 2nd position. That is why the
    // positions named for +2 and +3 look swapped.
    const std::vector<std::string> texts{
        "+1 (starts with 1st codon position)", "+2 (starts with 3rd codon position)",
        "+3 (starts with 2nd codon position)", "-1 (reverse complement of +1)",
        "-2 (reverse complement of +2)",       "-3 (reverse complement of +3)"};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].first, kSixFrames[i]);
        EXPECT_EQ(frames[i].second, texts[i]);
    }
}

TEST(CodonDialog, SharedValuesShowWhatAllShareAndNeutralValuesElsewhere) {
    const auto a = subsetChoice(2, ReadingFrame::P2, {"x", "**_2nd", "z"});
    const auto b = subsetChoice(2, ReadingFrame::N1, {"y", "**_2nd", "z"});
    // Fields are compared one by one, and the names position by position: "x" against "y" falls
    // back to "**_1st", while the common "z" stays.
    const auto shared = shared_values({&a, &b});
    EXPECT_TRUE(shared.split);
    EXPECT_EQ(shared.code, GeneticCode(2));
    EXPECT_EQ(shared.frame, ReadingFrame::P1) << "frames differ";
    EXPECT_EQ(shared.names, (CodonNames{"**_1st", "**_2nd", "z"}));

    CodonChoice cleared;
    // A cleared marker among subset ones turns split off, and code 2 against Unknown gives
    // Unknown.
    const auto mixed = shared_values({&a, &cleared});
    EXPECT_FALSE(mixed.split);
    EXPECT_EQ(mixed.code, GeneticCode::Unknown);

    // One choice: exactly its values.
    const auto one = shared_values({&b});
    EXPECT_EQ(one, (CodonDialogValues{true, GeneticCode(2), ReadingFrame::N1, {"y", "**_2nd", "z"}}));
}

TEST(CodonDialog, OkSubsetsWithTheValuesOrClears) {
    CodonChoice choice;
    // Empty names from the dialog are filled as in set_names, so the single "b" is enough to make
    // the naming Custom.
    apply_values(choice, {true, GeneticCode(5), ReadingFrame::P3, {"", "b", ""}});
    EXPECT_EQ(choice,
              (CodonChoice{
                  true, GeneticCode(5), ReadingFrame::P3, {"**_1st", "b", "**_3rd"}, CodonNaming::Custom}));
    // Default values have split off, which clears the choice completely: code 5 and frame P3 are
    // not kept for a later subset.
    apply_values(choice, {});
    EXPECT_EQ(choice, CodonChoice{});
}

// Keeps a marker list and the choices that belong to it. The choices follow the list only when
// sync is called, so the tests call it again after a change and take the new rows.
class CodonChoicesSync : public ::testing::Test {
protected:
    // Returns the same object the list holds, so a test can rename or delete the marker through
    // it.
    std::shared_ptr<Charset> add(const std::string& name) {
        auto charset = std::make_shared<Charset>(name);
        charsets.insert(name, charset);
        return charset;
    }
    static std::vector<std::string> names(const std::vector<CodonRow>& rows) {
        std::vector<std::string> out;
        for (const auto& row : rows)
            out.push_back(row.charset->name);
        return out;
    }

    Charsets charsets;
    CodonChoices choices;
};

TEST_F(CodonChoicesSync, RenamedMarkersKeepTheirChoicesUnderTheNameAsRead) {
    auto coi = add("COI");
    add("16S");
    auto rows = choices.sync(charsets);
    ASSERT_EQ(names(rows), (std::vector<std::string>{"COI", "16S"}));
    *rows[0].choice = subsetChoice(2, ReadingFrame::P1);
    coi->split = true;

    marker_rename(*coi, "COX1");
    rows = choices.sync(charsets);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].choice->split);
    EXPECT_EQ(rows[0].choice->code, GeneticCode(2));
    EXPECT_TRUE(coi->split);
    // The key stays "COI" after the rename to "COX1", so whatever uses this map must look markers
    // up by the name as read.
    EXPECT_EQ(choices.metas(), (CodonMetas{{"COI", CodonMeta{GeneticCode(2), ReadingFrame::P1, kDefaults}}}));
}

TEST_F(CodonChoicesSync, DeletedAndRemovedMarkersLoseTheirChoices) {
    auto coi = add("COI");
    auto s16 = add("16S");
    auto rows = choices.sync(charsets);
    // The split flag exists twice, on the choice and on the charset. Both are set here to show
    // that sync resets the charset's flag for a deleted marker too.
    for (auto& row : rows) {
        row.choice->subset();
        row.charset->split = true;
    }
    marker_delete(*coi);
    rows = choices.sync(charsets);
    // The deleted marker is still in the list but gets no row, so row indexes shift: 16S moves
    // from 1 to 0.
    EXPECT_EQ(names(rows), (std::vector<std::string>{"16S"}));
    EXPECT_FALSE(coi->split);
    EXPECT_EQ(choices.find("COI"), nullptr);
    EXPECT_EQ(choices.metas().count("COI"), 0u);

    // Undeleting brings the marker back cleared: its choice went with the deletion.
    marker_clear(*coi);
    rows = choices.sync(charsets);
    ASSERT_EQ(rows.size(), 2u);
    // COI is back at its old place with a new, cleared choice, while 16S behind it kept its own
    // through both syncs.
    EXPECT_FALSE(rows[0].choice->split);
    EXPECT_TRUE(rows[1].choice->split);

    // A marker whose file was removed is gone with its choice.
    charsets = Charsets{};
    // The same COI object goes into a fresh list, so 16S is the only marker missing from it.
    charsets.insert("COI", coi);
    choices.sync(charsets);
    EXPECT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices.find("16S"), nullptr);
    EXPECT_TRUE(s16->split) << "a marker no longer listed is not touched";
}

TEST_F(CodonChoicesSync, MetasHoldOnlySubsetMarkers) {
    add("COI");
    add("16S");
    add("rag1");
    auto rows = choices.sync(charsets);
    *rows[0].choice = subsetChoice(2, ReadingFrame::P3, {"**_a", "", "**_c"});
    *rows[2].choice = subsetChoice(1, ReadingFrame::N1);
    EXPECT_EQ(choices.metas(),
              (CodonMetas{{"COI", {GeneticCode(2), ReadingFrame::P3, {"**_a", "**_2nd", "**_c"}}},
                          {"rag1", {GeneticCode(1), ReadingFrame::N1, kDefaults}}}));
    // A row points at the stored choice, so clearing through it shows in metas at once, without
    // another sync: two entries become one.
    rows[2].choice->clear();
    EXPECT_EQ(choices.metas().size(), 1u);
}

TEST_F(CodonChoicesSync, WarnsOnlyAboutTrimmedSubsetMarkers) {
    auto coi = add("COI");
    add("16S");
    add("rag1");
    auto rows = choices.sync(charsets);
    rows[0].choice->subset();
    rows[1].choice->subset();
    // Renamed after the rows were made. They share the charset, so the warning names the marker
    // "COX1", unlike metas, which keeps the name as read.
    marker_rename(*coi, "COX1");
    auto trimmedAll = [](const Charset&) { return true; };
    auto trimmedNone = [](const Charset&) { return false; };
    // rag1 is trimmed but not subset: no warning for it.
    EXPECT_EQ(trimmed_subsets(rows, trimmedAll), (std::vector<std::string>{"16S", "COX1"}));
    EXPECT_TRUE(trimmed_subsets(rows, trimmedNone).empty());
    // Passing {} instead of a predicate is allowed and reports no marker.
    EXPECT_TRUE(trimmed_subsets(rows, {}).empty());
    // No markers give an empty text, which lets a caller tell that there is nothing to warn about.
    EXPECT_EQ(trim_warning({}), "");
    const auto text = trim_warning({"16S", "COX1"});
    EXPECT_NE(text.find("16S, COX1"), std::string::npos) << text;
    EXPECT_NE(text.find("in frame"), std::string::npos) << text;
}

}  // namespace
}  // namespace loomset::gui::model
