// The folder of aligned or trimmed markers: file names that stay inside it whatever the marker
// is called, and markers that count as cached only once their file is complete.

#include <gtest/gtest.h>

#include <fstream>

#include "gui/model/marker_cache.h"

namespace loomset::gui::model {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

TEST(MarkerCache, EveryMarkerHasItsOwnFileInsideTheFolder) {
    MarkerCache cache("concat_test_cache_");
    EXPECT_TRUE(fs::is_directory(cache.directory()));
    EXPECT_EQ(cache.directory().filename().string().rfind("concat_test_cache_", 0), 0u);
    std::set<fs::path> files;
    for (const std::string marker : {"COI", "coi", "ND5/ND6", "../x", "..", "", "a\nb"}) {
        const auto path = cache.path(marker);
        EXPECT_EQ(path.parent_path(), cache.directory()) << marker;
        EXPECT_EQ(path.extension(), ".fas");
        // Distinct also on a disk that ignores letter case.
        std::string folded = path.filename().string();
        for (auto& c : folded)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(files.insert(folded).second) << marker;
        EXPECT_EQ(cache.marker_of_key(path.stem().string()), marker);
        // The key is stable.
        EXPECT_EQ(cache.path(marker), path);
    }
    EXPECT_EQ(cache.marker_of_key("m999"), std::nullopt);
}

TEST(MarkerCache, OnlyCompleteFilesCountAndPartialOnesAreRemoved) {
    MarkerCache cache("concat_test_cache_");
    write(cache.path("done"), ">a\nACGT\n");
    cache.add("done");
    write(cache.path("cut short"), ">a\nAC");
    EXPECT_TRUE(cache.cached("done"));
    EXPECT_FALSE(cache.cached("cut short"));
    cache.remove_partial();
    EXPECT_TRUE(fs::exists(cache.path("done")));
    EXPECT_FALSE(fs::exists(cache.path("cut short")));
    EXPECT_EQ(cache.charsets_cached(), std::set<std::string>{"done"});
}

TEST(MarkerCache, ResetStartsAnEmptyFolderAndRemovesTheOld) {
    fs::path old;
    {
        MarkerCache cache("concat_test_cache_");
        old = cache.directory();
        write(cache.path("COI"), ">a\nACGT\n");
        cache.add("COI");
        cache.reset();
        EXPECT_NE(cache.directory(), old);
        EXPECT_FALSE(fs::exists(old));
        EXPECT_TRUE(fs::is_empty(cache.directory()));
        EXPECT_FALSE(cache.cached("COI"));
        EXPECT_EQ(cache.marker_of_key("m1"), std::nullopt);
        old = cache.directory();
    }
    EXPECT_FALSE(fs::exists(old));
}

}  // namespace
}  // namespace loomset::gui::model
