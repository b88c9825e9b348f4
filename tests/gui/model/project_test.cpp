// The wizard's project without a window: the revision table, row by row, and a project filled
// by a real load of the examples.

#include "gui/model/project.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "gui/model/file_info.h"
#include "support/test_support.h"

namespace loomset::gui::model {
namespace {

namespace fs = std::filesystem;
using S = Stage;

TEST(StageTable, HasOneRowPerStageInOrder) {
    const auto& table = stage_table();
    for (std::size_t i = 0; i < kStageCount; ++i)
        EXPECT_EQ(static_cast<std::size_t>(table[i].stage), i) << stage_name(table[i].stage);
}

struct TouchCase {
    Stage touched;
    std::set<Stage> outdated;  // every stage up to date before
};

class RevisionTable : public ::testing::TestWithParam<TouchCase> {};

TEST_P(RevisionTable, ATouchOutdatesTheStagesMadeFromIt) {
    Revisions revisions;
    for (std::size_t i = 0; i < kStageCount; ++i)
        revisions.touch(static_cast<Stage>(i));
    for (std::size_t i = 0; i < kStageCount; ++i)
        EXPECT_FALSE(revisions.outdated(static_cast<Stage>(i)));
    revisions.touch(GetParam().touched);
    for (std::size_t i = 0; i < kStageCount; ++i) {
        const auto stage = static_cast<Stage>(i);
        EXPECT_EQ(revisions.outdated(stage), GetParam().outdated.contains(stage))
            << "touched " << stage_name(GetParam().touched) << ", asked " << stage_name(stage);
    }
    // Redone (touched), each is up to date again.
    for (auto stage : GetParam().outdated)
        revisions.touch(stage);
    for (auto stage : GetParam().outdated)
        EXPECT_FALSE(revisions.outdated(stage)) << stage_name(stage);
}

INSTANTIATE_TEST_SUITE_P(
    EveryStage, RevisionTable,
    ::testing::Values(TouchCase{S::Files, {S::Markers, S::Aligned, S::Trimmed}},
                      // A rename keeps the aligned files (names as read) but rebuilds the lists and
                      // trims anew.
                      TouchCase{S::Markers,
                                {S::AlignMarks, S::TrimMarks, S::Trimmed, S::Codons, S::ExportOptions}},
                      TouchCase{S::AlignOptions, {S::Aligned, S::Trimmed}}, TouchCase{S::AlignMarks, {}},
                      TouchCase{S::Aligned, {S::Trimmed, S::ExportOptions}},
                      TouchCase{S::TrimOptions, {S::Trimmed}}, TouchCase{S::TrimMarks, {}},
                      TouchCase{S::Trimmed, {S::ExportOptions}}, TouchCase{S::Codons, {}},
                      TouchCase{S::ExportOptions, {}}),
    [](const auto& info) {
        std::string name(stage_name(info.param.touched));
        std::erase(name, ' ');
        return name;
    });

TEST(Revisions, AStageNeverDoneIsOutdatedOnceAnInputChanged) {
    Revisions revisions;
    EXPECT_FALSE(revisions.outdated(S::Markers));
    revisions.touch(S::Files);
    EXPECT_TRUE(revisions.outdated(S::Markers));
    EXPECT_FALSE(revisions.outdated(S::AlignOptions));
}

TEST(Project, FilledByALoadOfTheExamples) {
    Project project;
    const fs::path examples = fs::path(LOOMSET_TEST_DATA_DIR) / ".." / ".." / "examples";
    for (const auto* name : {"COI.fas", "16S.phy", "nuclear.zip"})
        project.data.add_file(file_info_from_path(examples / name, project.data.samples));
    project.revisions.touch(S::Files);
    EXPECT_EQ(project.data.charsets().keys(), (std::vector<std::string>{"COI", "16S", "rag1", "tyr"}));
    EXPECT_TRUE(project.revisions.outdated(S::Markers));

    auto coi = project.data.charsets().at("COI");
    coi->aligned = coi->trimmed = true;
    // Marked, but nothing is in the caches yet.
    EXPECT_FALSE(project.aligned(*coi));
    EXPECT_FALSE(project.trimmed(*coi));
    project.align_cache.add("COI");
    EXPECT_TRUE(project.aligned(*coi));
    project.align.skip = true;
    EXPECT_FALSE(project.aligned(*coi));
    project.trim_cache.add("COI");
    EXPECT_FALSE(project.trimmed(*coi));  // trimming skipped, as before the trim page is left
    project.trim.skip = false;
    EXPECT_TRUE(project.trimmed(*coi));
    coi->translation.reset();  // deleted
    EXPECT_FALSE(project.trimmed(*coi));

    // The FastTree options start at their defaults.
    ASSERT_NE(project.extras.tree_params, nullptr);

    project.trim.method = "gblocks";
    project.clear();
    EXPECT_TRUE(project.data.files.empty());
    EXPECT_FALSE(project.align_cache.cached("COI"));
    EXPECT_FALSE(project.trim_cache.cached("COI"));
    EXPECT_EQ(project.trim.method, "gblocks");  // options outlive New
}

}  // namespace
}  // namespace loomset::gui::model
