// Every input that a fuzz target once found fault with, fed through the same entry: it must
// now be read and written back faithfully, or refused with one of the library's own errors.
// The inputs are in tests/data/fuzz/<target>/, one file each.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/entries.h"

namespace loomset::fuzz {
namespace {

namespace fs = std::filesystem;

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzRegression : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzRegression, FindingsStayFixed) {
    Entry entry = find_entry(GetParam());
    ASSERT_NE(entry, nullptr);
    fs::path folder = fs::path(LOOMSET_TEST_DATA_DIR) / "fuzz" / GetParam();
    if (!fs::is_directory(folder)) GTEST_SKIP() << "no findings kept for " << GetParam();
    for (const auto& file : fs::directory_iterator(folder)) {
        SCOPED_TRACE(file.path().string());
        try {
            run_entry(entry, read_bytes(file.path()));
        } catch (const Finding& finding) {
            ADD_FAILURE() << finding.what();
        }
    }
}

std::vector<std::string> entry_names() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : entries())
        names.push_back(name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegression, ::testing::ValuesIn(entry_names()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace loomset::fuzz
