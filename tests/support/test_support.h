#pragma once
// Helpers shared by the test runners: temporary folders, file fixtures, corpus lookup.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "library/util/output.h"

namespace loomset::testing {

// Keeps everything printed while it is the output sink (redirect), for a test to read.
class TextSink : public OutputSink {
public:
    void write(std::string_view written) override { text.append(written); }
    std::string text;
};

// A fresh folder under the system's temporary folder, removed with everything in it
// when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    // Writes `content` byte for byte to `name` (sub-folders are created) and returns its path.
    std::filesystem::path write(std::string_view name, std::string_view content) const;

private:
    std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, std::string_view content);
// Every entry of `folder` (hidden ones included), by name.
std::set<std::string> entries(const std::filesystem::path& folder);

// Folder of the project's own small fixtures (tests/data).
std::filesystem::path data_dir();
// Folder of the real-world corpus; empty when it is not on this machine.
std::filesystem::path corpus_dir();

}  // namespace loomset::testing
