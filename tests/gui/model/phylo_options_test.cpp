// Whether the export may offer FastTree trees for the loaded markers, and the FastTree
// parameter tree read back as the driver's values.

#include <gtest/gtest.h>

#include "gui/model/file_info.h"
#include "gui/model/phylo_options.h"
#include "support/test_support.h"

namespace loomset::gui::model {
namespace {

using loomset::testing::TempDir;

struct AvailabilityCase {
    std::string name;
    bool deleted = false;    // the ragged marker is deleted on the Markers page
    bool renamed = false;    // the ragged marker is renamed
    bool marked = false;     // the ragged marker is marked for alignment
    bool cached = false;     // its aligned file is complete in the align cache
    bool skipped = false;    // "Skip alignment" was chosen afterwards
    bool with_cache = true;  // the export has an align cache at all
    bool available = false;
};

class PhyloAvailable : public ::testing::TestWithParam<AvailabilityCase> {};

TEST_P(PhyloAvailable, OnlyWhenEveryKeptMarkerIsAlignedOrUniform) {
    const auto& c = GetParam();
    TempDir dir;
    Concatenation data;
    data.add_file(file_info_from_path(dir.write("even.fas", ">a\nACGT\n>b\nAC-T\n"), data.samples));
    data.add_file(file_info_from_path(dir.write("ragged.fas", ">a\nACGTA\n>b\nAC\n"), data.samples));
    auto ragged = data.charsets().at("ragged");
    ASSERT_EQ(data.charsets().at("even")->uniform, kYes);
    ASSERT_EQ(ragged->uniform, kNo);
    if (c.deleted) ragged->translation.reset();
    if (c.renamed) ragged->translation = "other";
    ragged->aligned = c.marked;
    MarkerCache cache("concat_test_cache_");
    if (c.cached) cache.add("ragged");
    EXPECT_EQ(phylo_available(data, c.with_cache ? &cache : nullptr, c.skipped), c.available);
}

INSTANTIATE_TEST_SUITE_P(
    Markers, PhyloAvailable,
    ::testing::Values(
        AvailabilityCase{.name = "KeptRagged", .available = false},
        AvailabilityCase{.name = "RenamedRagged", .renamed = true, .available = false},
        AvailabilityCase{.name = "DeletedRagged", .deleted = true, .available = true},
        AvailabilityCase{.name = "AlignedRagged", .marked = true, .cached = true, .available = true},
        // A mark without a finished alignment does not make an alignment.
        AvailabilityCase{.name = "MarkedNotAligned", .marked = true, .available = false},
        AvailabilityCase{.name = "AlignmentSkippedLater",
                         .marked = true,
                         .cached = true,
                         .skipped = true,
                         .available = false},
        AvailabilityCase{
            .name = "NoAlignCache", .marked = true, .cached = true, .with_cache = false, .available = false},
        AvailabilityCase{.name = "DeletedAfterAligning",
                         .deleted = true,
                         .marked = true,
                         .cached = true,
                         .available = true}),
    [](const auto& info) { return info.param.name; });

TEST(PhyloAvailableEmpty, NoMarkersBlockNothing) {
    Concatenation data;
    EXPECT_TRUE(phylo_available(data, nullptr, false));
}

TEST(FastTreeParamTree, ReadsBackEveryFieldAsTheDriverTakesIt) {
    auto tree = fasttree_param_tree();
    // Untouched, the tree gives the driver's own defaults.
    EXPECT_EQ(fasttree_params_of(*tree).maps(), engines::treebridge::FastTreeParams{}.maps());

    tree->group("sequence").set("ncodes", Value(20));
    tree->group("sequence").set("pseudo", Value(true));
    tree->group("sequence").set("quote", Value(true));
    tree->group("model").set("ml_model", Value("wag"));
    tree->group("model").set("ncat", Value(4));
    tree->group("model").set("second", Value(false));
    tree->group("model").set("fastest", Value(false));
    tree->group("topology").set("support", Value(false));
    tree->group("topology").set("spr", Value(7));
    tree->group("topology").set("mlnni", Value(3));
    tree->group("topology").set("exhaustive", Value(true));
    const auto params = fasttree_params_of(*tree);
    EXPECT_EQ(params.sequence.ncodes, 20);
    EXPECT_TRUE(params.sequence.pseudo);
    EXPECT_TRUE(params.sequence.quote);
    EXPECT_EQ(params.model.ml_model, "wag");
    EXPECT_EQ(params.model.ncat, 4);
    EXPECT_FALSE(params.model.second);
    EXPECT_FALSE(params.model.fastest);
    EXPECT_FALSE(params.topology.support);
    EXPECT_EQ(params.topology.spr, 7);
    EXPECT_EQ(params.topology.mlnni, 3);
    EXPECT_TRUE(params.topology.exhaustive);

    // An entry beyond the driver's integers is taken as the largest one, not wrapped round.
    tree->group("topology").set("spr", Value(std::int64_t{1} << 40));
    EXPECT_EQ(fasttree_params_of(*tree).topology.spr, std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace loomset::gui::model
