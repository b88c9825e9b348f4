// What the align step decides without widgets: which markers a run aligns and from which files,
// the preparation files it hands to MAFFT (named by key, sequences unchanged), and which
// markers count as aligned for the steps after it.

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "gui/model/align_plan.h"
#include "gui/model/aligned.h"
#include "gui/model/file_info.h"
#include "support/test_support.h"
#include "tests/engines/alnbridge/random_alignment.h"

namespace loomset::gui::model {
namespace {

namespace fs = std::filesystem;
using loomset::testing::parse_fasta;
using loomset::testing::read_file;
using loomset::testing::TempDir;

// One tab file whose marker names could not be file names, or clash on a case-blind disk, a
// FASTA file and a file without any marked marker.
struct Fixture {
    TempDir dir;
    Concatenation data;
    Fixture() {
        load(dir.write("odd.tsv",
                       "seqid\tsequence_ND5/ND6\tsequence_../x\tsequence_COI\tsequence_coi\n"
                       "a\tACGTAC\tAAAC\tGGGT\tTTTA\n"
                       "b\tACGAC\tAACC\tGG-T\t\n"));
        load(dir.write("16S.fas", ">a\nACGTACGT\n>b\nACGACGT\n"));
        load(dir.write("tyr.fas", ">a\nCCCCGG\n>b\nCCCGG\n"));
    }
    void load(const fs::path& path) { data.add_file(file_info_from_path(path, data.samples)); }
    Charset& marker(const std::string& name) const { return *data.charsets().at(name); }
    void mark(std::initializer_list<const char*> names) const {
        for (const char* name : names)
            marker(name).aligned = true;
    }
};

std::vector<std::string> names_of(const std::vector<AlignPlan::Source>& files) {
    std::vector<std::string> names;
    for (const auto& f : files)
        names.push_back(f.name);
    return names;
}

TEST(AlignPlan, TakesMarkedKeptMarkersWithSamplesThatAreNotCached) {
    Fixture f;
    MarkerCache cache("concat_test_cache_");
    EXPECT_TRUE(align_plan(f.data, cache).markers.empty());

    f.mark({"ND5/ND6", "../x", "COI", "coi", "16S"});
    f.marker("../x").translation.reset();  // deleted on the Markers page
    f.marker("COI").translation = "cox1";  // renamed: still aligned, under its name as read
    cache.add("16S");                      // aligned on an earlier visit
    auto plan = align_plan(f.data, cache);
    EXPECT_EQ(plan.markers, (std::vector<std::string>{"ND5/ND6", "COI", "coi"}));
    // Only the files that hold a marker to align are read, in load order.
    EXPECT_EQ(names_of(plan.files), std::vector<std::string>{"odd.tsv"});
    EXPECT_EQ(plan.files[0].markers, (std::set<std::string>{"ND5/ND6", "COI", "coi"}));
    EXPECT_EQ(marked_for_alignment(f.data), (std::set<std::string>{"ND5/ND6", "COI", "coi", "16S"}));
}

TEST(AlignPlan, AMarkerWithoutSamplesIsNeverSentToMafft) {
    Fixture f;
    f.mark({"tyr"});
    f.marker("tyr").samples.reset();
    MarkerCache cache("concat_test_cache_");
    EXPECT_TRUE(align_plan(f.data, cache).markers.empty());
    EXPECT_TRUE(align_plan(f.data, cache).files.empty());
    // It still counts as marked: leaving the step with it marked is a change.
    EXPECT_EQ(marked_for_alignment(f.data), std::set<std::string>{"tyr"});
}

TEST(AlignPlan, PreparationWritesEachMarkerUnchangedUnderItsKey) {
    Fixture f;
    f.mark({"ND5/ND6", "../x", "COI", "coi", "16S"});
    MarkerCache cache("concat_test_cache_");
    TempDir prep;
    std::vector<std::string> progress;
    int checks = 0;
    prepare_markers(
        align_plan(f.data, cache), cache, prep.path(), [&] { ++checks; },
        [&](std::size_t count, std::size_t total, const std::string& name) {
            progress.push_back(std::to_string(count) + "/" + std::to_string(total) + " " + name);
        });
    EXPECT_EQ(progress, (std::vector<std::string>{"1/2 odd.tsv", "2/2 16S.fas"}));
    EXPECT_GE(checks, 5);  // once per gene read

    // Exactly one file per marker, all inside the folder, named by key.
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(prep.path()))
        files.insert(fs::relative(entry.path(), prep.path()).string());
    std::set<std::string> expected;
    for (const char* marker : {"ND5/ND6", "../x", "COI", "coi", "16S"})
        expected.insert(cache.key(marker) + ".fas");
    EXPECT_EQ(files, expected);
    EXPECT_FALSE(fs::exists(prep.path().parent_path() / "x.fas"));

    // Sequences as read: gaps kept, nothing padded, the name of no marker inside.
    auto read = [&](const char* marker) {
        return parse_fasta(read_file(prep / (cache.key(marker) + ".fas")));
    };
    auto nd5 = read("ND5/ND6");
    ASSERT_EQ(nd5.size(), 2u);
    EXPECT_EQ(nd5[0].name, "a");
    EXPECT_EQ(nd5[0].sequence, "ACGTAC");
    EXPECT_EQ(nd5[1].sequence, "ACGAC");
    EXPECT_EQ(read("COI")[1].sequence, "GG-T");
    EXPECT_EQ(read("coi")[0].sequence, "TTTA");
    EXPECT_EQ(read("16S")[1].sequence, "ACGACGT");
}

TEST(AlignPlan, AStopRequestEndsThePreparation) {
    Fixture f;
    f.mark({"16S"});
    MarkerCache cache("concat_test_cache_");
    TempDir prep;
    EXPECT_THROW(prepare_markers(align_plan(f.data, cache), cache, prep.path(),
                                 [] { throw std::runtime_error("stop"); }),
                 std::runtime_error);
}

// marked, kept, skipped, cached -> aligned
struct AlignedCase {
    bool marked, kept, skipped, cached, aligned;
};

class IsAligned : public ::testing::TestWithParam<AlignedCase> {};

TEST_P(IsAligned, OnlyMarkedKeptCachedMarkersOfAnAlignmentThatWasNotSkipped) {
    const auto c = GetParam();
    MarkerCache cache("concat_test_cache_");
    Charset charset("ND5/ND6");
    charset.aligned = c.marked;
    if (!c.kept) charset.translation.reset();
    if (c.cached) cache.add("ND5/ND6");
    EXPECT_EQ(is_aligned(charset, c.skipped, cache), c.aligned);
}

INSTANTIATE_TEST_SUITE_P(Cases, IsAligned,
                         ::testing::Values(AlignedCase{true, true, false, true, true},
                                           AlignedCase{false, true, false, true, false},
                                           AlignedCase{true, false, false, true, false},
                                           AlignedCase{true, true, true, true, false},
                                           AlignedCase{true, true, false, false, false}));

}  // namespace
}  // namespace loomset::gui::model
