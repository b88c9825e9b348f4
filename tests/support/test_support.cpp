/*
 * Gives tests throwaway folders and byte-exact file access. A TempDir claims a unique folder when
 * built and deletes it when destroyed, and its write goes through write_file after making parent
 * folders. Failing to open a file throws, whereas cleanup and the corpus lookup take error codes
 * instead.
 */
#include "test_support.h"

#include <unistd.h>
#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace loomset::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The pid separates concurrent processes, the atomic counter separates objects within one
        // process, and the random part avoids leftovers from a reused pid.
        auto name = "loomset_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" +
                    std::to_string(rd() % 100000);
        auto candidate = fs::temp_directory_path() / name;
        // Returns false if the folder already exists, so a taken name leads to another attempt
        // instead of a shared folder.
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // Restore permissions a test may have taken away, so the folder can go.
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Must precede the increment, which opens this entry if it is a folder and needs read and
        // search rights.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
}

fs::path TempDir::write(std::string_view name, std::string_view content) const {
    auto target = path_ / name;
    fs::create_directories(target.parent_path());
    write_file(target, content);
    return target;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream out;
    // An empty file sets failbit on out, but str() still returns an empty string.
    out << in.rdbuf();
    return out.str();
}

std::set<std::string> entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

void write_file(const fs::path& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path.string());
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

fs::path data_dir() {
    return LOOMSET_TEST_DATA_DIR;
}

fs::path corpus_dir() {
    fs::path dir = LOOMSET_CORPUS_DIR;
    std::error_code ec;
    return fs::is_directory(dir, ec) ? dir : fs::path{};
}

}  // namespace loomset::testing
