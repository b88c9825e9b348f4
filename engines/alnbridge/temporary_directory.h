#pragma once
// A fresh folder under the system's temporary folder (TMPDIR is honoured), removed with
// everything in it when the object goes away.

#include <filesystem>
#include <string>

namespace loomset::engines {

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

// Within the scope the process's working directory is `directory`; the previous one is
// restored when the scope ends, also on an error. Process-wide: only for a worker process.
class pushd {
public:
    explicit pushd(const std::filesystem::path& directory);
    ~pushd();
    pushd(const pushd&) = delete;
    pushd& operator=(const pushd&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace loomset::engines
