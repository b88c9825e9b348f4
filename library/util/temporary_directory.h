#pragma once
// A fresh folder under the system's temporary folder (TMPDIR is honoured), removed with
// everything in it when the object goes away.

#include <filesystem>
#include <string>

namespace loomset {

class TemporaryDirectory {
public:
    // The folder's name starts with `prefix` ("mafft_", "fasttree_").
    explicit TemporaryDirectory(const std::string& prefix);
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace loomset
