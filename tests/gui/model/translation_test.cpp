// The Markers page's decisions on the shared marker records, and the map the export applies.

#include <gtest/gtest.h>

#include "gui/model/translation.h"

namespace loomset::gui::model {
namespace {

// The state the marker is brought into before the text is typed.
enum class Before { Keep, Renamed, Deleted };

// changed is what marker_edit returns, while action and shown are the marker's state afterwards.
// They are listed apart because an edit that changes nothing must also leave an earlier rename or
// deletion standing.
struct EditCase {
    const char* label;
    Before before;
    std::string typed;
    bool changed;
    MarkerAction action;
    std::string shown;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of EditCase. Failures then show the label instead of a dump of the struct.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.label;
}

class MarkerEdit : public ::testing::TestWithParam<EditCase> {};

// The typed text is compared with the name shown, not with the last decision. A deleted "COI" is
// still shown as "COI", so typing "COI" is no change and the deletion stays, while "COX1" differs
// and turns the deletion into a rename.
TEST_P(MarkerEdit, FollowsTheNameShown) {
    const auto& c = GetParam();
    Charset charset("COI");
    // Before::Keep needs no step, as a new Charset starts out as Keep.
    if (c.before == Before::Renamed) marker_rename(charset, "COX1");
    if (c.before == Before::Deleted) marker_delete(charset);
    EXPECT_EQ(marker_edit(charset, c.typed), c.changed);
    EXPECT_EQ(marker_action(charset), c.action);
    EXPECT_EQ(charset.display_name(), c.shown);
    // Edits go into the translation; the name as read stays, so typing it again can undo a rename.
    EXPECT_EQ(charset.name, "COI");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkerEdit,
    ::testing::Values(
        EditCase{"new name renames", Before::Keep, "COX1", true, MarkerAction::Rename, "COX1"},
        EditCase{"empty text is refused", Before::Keep, "", false, MarkerAction::Keep, "COI"},
        EditCase{"empty text keeps a rename", Before::Renamed, "", false, MarkerAction::Rename, "COX1"},
        EditCase{"same name changes nothing", Before::Keep, "COI", false, MarkerAction::Keep, "COI"},
        EditCase{"name as read undoes a rename", Before::Renamed, "COI", true, MarkerAction::Keep, "COI"},
        EditCase{"another name renames again", Before::Renamed, "cox1", true, MarkerAction::Rename, "cox1"},
        EditCase{"shown name leaves a deletion", Before::Deleted, "COI", false, MarkerAction::Delete, "COI"},
        EditCase{"a new name revives a deleted marker", Before::Deleted, "COX1", true, MarkerAction::Rename,
                 "COX1"}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in a test name: "new name
        // renames" becomes "new_name_renames". Labels must therefore still differ after this
        // replacement, as names in a suite have to be unique.
        std::string name = info.param.label;
        for (auto& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(MarkerDecisions, RenameClearRenameAgain) {
    Charset charset("16S");
    marker_rename(charset, "rrnL");
    EXPECT_EQ(marker_action(charset), MarkerAction::Rename);
    marker_clear(charset);
    EXPECT_EQ(marker_action(charset), MarkerAction::Keep);
    // Clearing sets the translation to the marker's own name. It does not empty it, since an empty
    // translation means a deletion.
    EXPECT_EQ(charset.translation, "16S");
    // The earlier rename is not remembered after the clear, so the same text counts as a change
    // again.
    EXPECT_TRUE(marker_edit(charset, "rrnL"));
    EXPECT_EQ(marker_action(charset), MarkerAction::Rename);
    EXPECT_STREQ(marker_action_text(MarkerAction::Keep), "-");
    EXPECT_STREQ(marker_action_text(MarkerAction::Rename), "Rename");
    EXPECT_STREQ(marker_action_text(MarkerAction::Delete), "Delete");
}

TEST(MarkerDecisions, TranslationHoldsOnlyChangedMarkers) {
    std::vector<std::shared_ptr<Charset>> charsets;
    for (const char* name : {"COI", "16S", "rag1", "tyr"})
        charsets.push_back(std::make_shared<Charset>(name));
    // No markers at all and only untouched markers both give an empty map.
    EXPECT_TRUE(translation_of({}).empty());
    EXPECT_TRUE(translation_of(charsets).empty());

    // The four markers take four courses: "COI" is renamed, "16S" is left alone, "rag1" is
    // deleted, and "tyr" is renamed to itself.
    marker_rename(*charsets[0], "COX1");
    marker_delete(*charsets[2]);
    // Renamed back to its own name: unchanged, so not in the map.
    marker_rename(*charsets[3], "tyr");
    const Translation expected{{"COI", "COX1"}, {"rag1", std::nullopt}};
    EXPECT_EQ(translation_of(charsets), expected);
    // A deletion is an absent value, distinct from an empty name.
    EXPECT_FALSE(translation_of(charsets).at("rag1").has_value());
}

}  // namespace
}  // namespace loomset::gui::model
