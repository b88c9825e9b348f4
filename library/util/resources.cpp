/*
 * Resolves a resource name against a short list of folders and returns the first path that exists.
 * The executable's folder is read from the /proc/self/exe link, with the working directory as
 * fallback.
 */
#include "library/util/resources.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace loomset {

namespace fs = std::filesystem;

fs::path executable_dir() {
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path();
    return exe.parent_path();
}

std::string get_resource(const std::string& name) {
    std::vector<fs::path> candidates;
    // An empty variable counts as unset; as a folder it would make the lookup relative to the
    // working directory.
    if (const char* env = std::getenv("LOOMSET_RESOURCES"); env && *env) candidates.emplace_back(env);
    auto dir = executable_dir();
    candidates.push_back(dir / "resources");
    candidates.push_back(dir / ".." / "share" / "loomset" / "resources");
    for (const auto& folder : candidates) {
        std::error_code ec;
        if (fs::exists(folder / name, ec)) return (folder / name).lexically_normal().string();
    }
    return (candidates.front() / name).string();
}

}  // namespace loomset
