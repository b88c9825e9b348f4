// The wizard's model: load order, re-import, the markers of all files as shared records, and
// removal.

#include <gtest/gtest.h>

#include "gui/model/concatenation.h"
#include "gui/model/file_info.h"
#include "support/test_support.h"

namespace loomset::gui::model {
namespace {

namespace fs = std::filesystem;
using loomset::testing::TempDir;
using Items = std::vector<std::string>;

// Each test works on a fresh temporary folder and an empty Concatenation. load() writes a file
// into that folder and reads it against the sample set of `data`, so samples with one name are
// counted once over all files; it adds nothing, which is left to add_file() in the test.
// file_names() walks data.files as it iterates, so it shows the order and not just the content.
class ConcatenationTest : public ::testing::Test {
protected:
    File load(const std::string& name, const std::string& content) {
        return file_info_from_path(dir.write(name, content), data.samples);
    }
    Items file_names() const {
        Items out;
        for (const auto& [key, file] : data.files)
            out.push_back(file->name());
        return out;
    }
    TempDir dir;
    Concatenation data;
};

// zeta before alpha tells load order from sorting by name. The folder brings two markers under one
// file entry, and their order between themselves is left open. Sample a occurs twice, so four
// markers give three samples, while nucleotides add up over all four: 4 x 2 = 8.
TEST_F(ConcatenationTest, FilesKeepLoadOrderAndMarkersFollowIt) {
    data.add_file(load("zeta.fas", ">a\nAC\n"));
    data.add_file(load("alpha.fas", ">b\nAC\n"));
    dir.write("mid/m2.fas", ">a\nAC\n");
    dir.write("mid/m1.fas", ">c\nAC\n");
    data.add_file(file_info_from_path(dir / "mid", data.samples));
    EXPECT_EQ(file_names(), (Items{"zeta.fas", "alpha.fas", "mid"}));
    auto names = data.charsets().keys();
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "zeta");
    EXPECT_EQ(names[1], "alpha");
    EXPECT_EQ(data.charset_count(), 4u);
    EXPECT_EQ(data.all_samples()->size(), 3u);
    EXPECT_EQ(data.nucleotides(), 8);
}

TEST_F(ConcatenationTest, ReimportReplacesAndMovesToTheEnd) {
    data.add_file(load("one.fas", ">a\nAC\n"));
    data.add_file(load("two.fas", ">b\nAC\n"));
    data.add_file(load("one.fas", ">a\nACGT\n>z\nAA\n"));
    EXPECT_EQ(file_names(), (Items{"two.fas", "one.fas"}));
    EXPECT_EQ(data.files.size(), 2u);
    // The second content counts alone, summed over unequal rows: ACGT and AA give 4 + 2 = 6.
    EXPECT_EQ(data.charsets().at("one")->characters, 6);
    EXPECT_EQ(data.all_samples()->size(), 3u);
    // Another spelling of the same path is the same input.
    auto again = load("one.fas", ">a\nA\n");
    again.path = dir.path() / "." / "one.fas";
    data.add_file(again);
    EXPECT_EQ(data.files.size(), 2u);
    // No folder "sub" is ever created, so the lookup must not depend on it existing.
    EXPECT_TRUE(data.contains(dir.path() / "sub" / ".." / "one.fas"));
}

TEST_F(ConcatenationTest, DecisionsThroughTheMarkerListReachTheFileRecords) {
    data.add_file(load("COI.fas", ">a\nAC\n"));
    auto all = data.charsets();
    all.at("COI")->translation = "cox1";
    all.at("COI")->aligned = true;
    const auto& record = data.files.at(path_key(dir / "COI.fas"))->charsets.at("COI");
    EXPECT_EQ(record->display_name(), "cox1");
    EXPECT_TRUE(record->aligned);
    // Now the other direction: the change is made on the file's record and read through a newly
    // built marker list.
    record->translation.reset();
    EXPECT_EQ(data.charsets().at("COI")->display_name(), "COI");  // deleted: shows the read name
}

TEST_F(ConcatenationTest, RemovingFilesUpdatesEveryCount) {
    auto shared = load("a.fas", ">s1\nAC\n>s2\nAC\n");
    data.add_file(shared);
    data.add_file(load("b.fas", ">s2\nAC\n>s3\nAC\n"));
    EXPECT_EQ(data.all_samples()->size(), 3u);
    // s2 is in b.fas too, so only s1 goes and the count falls from 3 to 2. A second removal finds
    // nothing and returns false.
    EXPECT_TRUE(data.remove_file(shared));
    EXPECT_FALSE(data.remove_file(shared));
    EXPECT_EQ(file_names(), Items{"b.fas"});
    EXPECT_EQ(data.all_samples()->size(), 2u);
    EXPECT_EQ(data.charsets().keys(), Items{"b"});
    // The argument here is the very record that the map holds, not a separate File as above.
    data.remove_file(*data.files.begin()->second);
    EXPECT_EQ(data.files.size(), 0u);
    EXPECT_EQ(data.charset_count(), 0u);
    EXPECT_EQ(data.all_samples()->size(), 0u);
    EXPECT_EQ(data.nucleotides(), 0);
}

TEST(PathKey, SpellingsOfOnePathAgree) {
    const auto here = fs::current_path();
    EXPECT_EQ(path_key("x/y.fas"), path_key(here / "x" / "y.fas"));
    EXPECT_EQ(path_key("x/./z/../y.fas"), path_key("x/y.fas"));
    EXPECT_EQ(path_key("folder/"), path_key("folder"));
    EXPECT_NE(path_key("a.fas"), path_key("b.fas"));
}

TEST(FileName, FoldersKeepTheirNameWithATrailingSeparator) {
    // std::filesystem gives an empty filename() for a path that ends in a separator, so name() has
    // to look past it.
    EXPECT_EQ(File("/data/markers/").name(), "markers");
    EXPECT_EQ(File("COI.fas").name(), "COI.fas");
}

}  // namespace
}  // namespace loomset::gui::model
