// The align run without a window: what it asks the child call for, what it caches, and what a
// failing or cancelled marker leaves behind.

#include "gui/model/align_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "gui/model/file_info.h"
#include "library/util/output.h"
#include "support/test_support.h"

namespace loomset::gui::model {
namespace {

namespace fs = std::filesystem;
using loomset::testing::read_file;
using loomset::testing::TempDir;
using loomset::testing::write_file;

class AlignRun : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto* name : {"COI", "16S", "rag1"}) {
            data.add_file(file_info_from_path(dir.write(std::string(name) + ".fas", ">a\nACGT\n>b\nACG\n"),
                                              data.samples));
            data.charsets().at(name)->aligned = true;
        }
    }
    // Stands in for MAFFT: the "aligned" file is the input with a line added, every call is noted,
    // and call number `failOn` (from 1; 0: none) fails after writing part of its output.
    AlignHooks hooks(std::size_t failOn = 0) {
        AlignHooks h;
        h.align_one = [this, failOn](const fs::path& input, const fs::path& output,
                                     const std::string& strategy, const std::shared_ptr<OutputSink>&) {
            calls.push_back(input.filename().string() + " " + strategy);
            write_file(output, read_file(input) + ">aligned\n");
            if (calls.size() == failOn) throw std::runtime_error("MAFFT failed");
        };
        return h;
    }

    TempDir dir;
    TempDir prep;
    Concatenation data;
    MarkerCache cache{"concat_mafft_cache_"};
    std::vector<std::string> calls;
    std::shared_ptr<loomset::testing::TextSink> sink = std::make_shared<loomset::testing::TextSink>();
    Redirect quiet{sink};
};

TEST_F(AlignRun, AlignsEachPlannedMarkerIntoTheCache) {
    const auto plan = align_plan(data, cache);
    EXPECT_EQ(run_align(plan, cache, "ginsi", prep.path(), hooks()), 3U);
    for (const auto* name : {"COI", "16S", "rag1"}) {
        EXPECT_TRUE(cache.cached(name)) << name;
        EXPECT_NE(read_file(cache.path(name)).find(">aligned"), std::string::npos);
    }
    ASSERT_EQ(calls.size(), 3U);
    EXPECT_EQ(calls[0], cache.key("COI") + ".fas ginsi");
    EXPECT_NE(sink->text.find("Completed sequence alignment!"), std::string::npos);
    // A second run has nothing left to align.
    EXPECT_TRUE(align_plan(data, cache).markers.empty());
}

TEST_F(AlignRun, AFailingMarkerKeepsTheOnesBeforeAndLeavesNoPartialFile) {
    const auto plan = align_plan(data, cache);
    EXPECT_THROW(run_align(plan, cache, "auto", prep.path(), hooks(2)), std::runtime_error);
    EXPECT_TRUE(cache.cached(plan.markers[0]));
    EXPECT_FALSE(cache.cached(plan.markers[1]));
    EXPECT_FALSE(fs::exists(cache.path(plan.markers[1])));
    EXPECT_FALSE(cache.cached(plan.markers[2]));
}

TEST_F(AlignRun, ACancelAfterAMarkerStopsBeforeCountingIt) {
    const auto plan = align_plan(data, cache);
    auto h = hooks();
    // The check after the first marker's alignment raises, as a cancel does.
    h.check = [this] {
        if (!calls.empty()) throw std::runtime_error("cancelled");
    };
    EXPECT_THROW(run_align(plan, cache, "auto", prep.path(), h), std::runtime_error);
    EXPECT_EQ(calls.size(), 1U);
    EXPECT_TRUE(cache.charsets_cached().empty());
    EXPECT_FALSE(fs::exists(cache.path(plan.markers[0])));
}

}  // namespace
}  // namespace loomset::gui::model
