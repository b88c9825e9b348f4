#pragma once
// The process's working directory changed for a scope: the MAFFT script, like the package's own
// `mafft`, renames its files by names relative to the job's folder.

#include <filesystem>

namespace loomset::engines {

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
