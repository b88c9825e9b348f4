// The Files step's load without a window: queue order, re-import, the duplicate-marker rule
// and errors that leave the model as it was.

#include <gtest/gtest.h>

#include "gui/model/input_load.h"
#include "support/test_support.h"

namespace loomset::gui::model {
namespace {

namespace fs = std::filesystem;
using loomset::testing::TempDir;
using Items = std::vector<std::string>;

// Each test works on one data object that outlives single loads, so calling load twice gives a
// re-import on top of the first result. names() then shows the order the files ended up in.
class InputLoadTest : public ::testing::Test {
protected:
    // A new job for each call, so only data carries over from one load to the next. run reads the
    // queue, and apply afterwards puts the result into data.
    void load(const std::vector<fs::path>& paths) {
        InputLoad job;
        job.queue = paths;
        job.run(data, {});
        job.apply(data);
    }
    // Follows the iteration order of data.files, so comparing the result checks the order of the
    // files as well as their presence.
    Items names() const {
        Items out;
        for (const auto& [key, file] : data.files)
            out.push_back(file->name());
        return out;
    }
    TempDir dir;
    Concatenation data;
};

// The order c, a, b is neither sorted nor reverse sorted, so sorting by name would fail here. The
// queue is read from its end, so the order of reading, b, a, c, must not show in the result.
TEST_F(InputLoadTest, FilesJoinInTheOrderTheyWereAdded) {
    auto c = dir.write("c.fas", ">s\nAC\n");
    auto a = dir.write("a.fas", ">s\nAC\n");
    auto b = dir.write("b.fas", ">s\nAC\n");
    load({c, a, b});
    EXPECT_EQ(names(), (Items{"c.fas", "a.fas", "b.fas"}));
}

TEST_F(InputLoadTest, ReimportReplacesAndMovesToTheEnd) {
    auto a = dir.write("a.fas", ">s\nAC\n");
    auto b = dir.write("b.fas", ">s\nAC\n");
    load({a, b});
    loomset::testing::write_file(a, ">s\nACGT\n>t\nGG\n");
    load({a});  // its marker "a" is not a duplicate of itself
    EXPECT_EQ(names(), (Items{"b.fas", "a.fas"}));
    // The four characters of "s" plus the two of "t". The two characters from the first import are
    // gone: adding to them would give 8.
    EXPECT_EQ(data.charsets().at("a")->characters, 6);
    // "s" occurs in both files and counts once; "t" came with the re-import.
    EXPECT_EQ(data.all_samples()->size(), 2u);
}

TEST_F(InputLoadTest, SamePathTwiceInOneLoadIsReadOnce) {
    auto a = dir.write("a.fas", ">s\nAC\n");
    // The second path has an extra "." component but leads to the same file. Compared as plain
    // text the two would look like two files sharing the marker "a".
    load({a, dir.path() / "." / "a.fas"});
    EXPECT_EQ(names(), Items{"a.fas"});
}

struct RefusedCase {
    std::string name;
    std::vector<std::string> loaded;  // files loaded before
    std::vector<std::string> added;   // files of the refused load, in the order added
    std::string named;                // the file the message names
};

class RefusedLoads : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedLoads, NothingOfTheLoadIsAddedAndTheMessageNamesTheFile) {
    TempDir dir;
    Concatenation data;
    // Marker names come from the file names: "x/COI.fas" and "y/COI.fas" share "COI".
    auto path = [&](const std::string& name) {
        // Written at the first request only; a later request for the same name gets the path of
        // the existing file.
        if (!fs::exists(dir / name)) dir.write(name, ">s\nACGT\n");
        return dir / name;
    };
    // One complete load per file, so these markers are already in data when the refused load
    // starts.
    for (const auto& name : GetParam().loaded) {
        InputLoad job;
        job.queue = {path(name)};
        job.run(data, {});
        job.apply(data);
    }
    // Taken after the setup loads, so the comparison at the end covers exactly what the refused
    // load might have changed.
    const auto before = data.files.keys();
    const auto before_samples = data.all_samples()->size();

    InputLoad job;
    for (const auto& name : GetParam().added)
        job.queue.push_back(path(name));
    try {
        // In "AmongOthers" the queue is read as y/COI.fas, c.fas, x/COI.fas. The third repeats the
        // marker of the first and is refused, so two files had been read by then and b.fas had not
        // been reached.
        job.run(data, {});
        FAIL() << "the load was not refused";
    } catch (const DuplicateCharsets& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Duplicate charsets from \"" + (dir / GetParam().named).string() + "\"");
    }
    // apply is not called after a failed run. reset drops the files already read, which would
    // otherwise wait in ready.
    job.reset();
    EXPECT_EQ(data.files.keys(), before);
    EXPECT_EQ(data.all_samples()->size(), before_samples);
    EXPECT_TRUE(job.ready.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedLoads,
    ::testing::Values(
        // Read from the end of the queue: the earlier of the two added is read second.
        RefusedCase{"TwoNewFilesShareAMarker", {}, {"x/COI.fas", "y/COI.fas"}, "x/COI.fas"},
        RefusedCase{"AlreadyLoadedFromAnotherPath", {"x/COI.fas"}, {"y/COI.fas"}, "y/COI.fas"},
        RefusedCase{"AmongOthers", {"a.fas"}, {"b.fas", "x/COI.fas", "c.fas", "y/COI.fas"}, "x/COI.fas"}),
    [](const auto& info) { return info.param.name; });

TEST_F(InputLoadTest, OneBadFileAmongSeveralStopsTheWholeLoad) {
    auto good = dir.write("good.fas", ">s\nAC\n");
    load({good});
    InputLoad job;
    // The missing file sits in the middle: read from the end, two.fas succeeds before the error
    // and one.fas is not reached.
    job.queue = {dir.write("one.fas", ">s\nAC\n"), dir / "missing.fas", dir.write("two.fas", ">s\nAC\n")};
    try {
        job.run(data, {});
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "File not found: " + (dir / "missing.fas").string());
        // After the throw, current still tells which file was being read; it is checked before
        // reset.
        EXPECT_EQ(job.current, dir / "missing.fas");
    }
    job.reset();
    EXPECT_EQ(names(), Items{"good.fas"});
}

TEST(PathContext, AddedOnlyWhenTheMessageLacksThePath) {
    EXPECT_EQ(with_path_context("File not found: /a/b.fas", "/a/b.fas"), "File not found: /a/b.fas");
    EXPECT_EQ(with_path_context("Duplicate gene: COI", "/a/set"),
              "Duplicate gene: COI\n(while reading /a/set)");
    // With no path to name, the message stays as it is, without an empty "while reading" line.
    EXPECT_EQ(with_path_context("anything", ""), "anything");
}

}  // namespace
}  // namespace loomset::gui::model
