/*
 * Gathers the files of a folder tree or an archive into one listing and sets aside, by name,
 * hidden members and entries that are not regular files. list_container() picks the walk by the
 * kind of root. Both walks recurse depth first and append to the same listing, holding a level's
 * subfolders back until its own files are in, so the result needs no sorting afterwards.
 */
#include "library/files/container.h"

#include <algorithm>
#include <set>

namespace loomset {

namespace fs = std::filesystem;

bool is_hidden_member(std::string_view name) {
    std::size_t start = 0;
    // Tests one path component per turn: "notes/.hidden/a" gives "notes", then ".hidden", which
    // returns true. An empty component matches nothing.
    while (start < name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.starts_with('.') && part != "." && part != "..") return true;
        if (part == "__MACOSX") return true;
        start = end + 1;
    }
    return false;
}

namespace {

class Walk {
public:
    ContainerListing listing;

    void folder(const fs::path& dir, const std::string& prefix) {
        std::error_code ec;
        auto canonical = fs::canonical(dir, ec);
        // The root is in the set too, so a link leading back to it ends the recursion here. A
        // repeated folder leaves no trace in skipped.
        if (!ec && !seen_.insert(canonical).second) return;
        std::vector<std::pair<std::string, fs::path>> subfolders;
        for (const auto& entry : fs::directory_iterator(dir)) {
            std::string name = entry.path().filename().string();
            std::string relative = prefix + name;
            std::error_code status_error;
            // Follows links and reports errors without throwing: a dangling link is neither a
            // directory nor a regular file, so it lands in skipped.
            if (entry.is_directory(status_error)) {
                if (is_hidden_member(name))
                    listing.skipped.push_back(relative + "/");
                else
                    subfolders.emplace_back(name, entry.path());
            } else if (is_hidden_member(name) || !entry.is_regular_file(status_error)) {
                listing.skipped.push_back(relative);
            } else {
                listing.files.push_back({PathLike(entry.path()), relative});
            }
        }
        std::ranges::sort(subfolders);
        for (const auto& [name, path] : subfolders)
            folder(path, prefix + name + "/");
    }

    void archive(const ZipPath& level) {
        std::vector<ZipPath> subfolders;
        for (auto& child : level.iterdir()) {
            const std::string& name = child.at();
            if (name.ends_with('/')) {
                if (is_hidden_member(child.name()))
                    listing.skipped.push_back(name);
                else
                    subfolders.push_back(std::move(child));
            } else if (is_hidden_member(child.name())) {
                listing.skipped.push_back(name);
            } else {
                // Copied before child is moved from, since name may refer into it.
                std::string relative = name;
                listing.files.push_back({PathLike(std::move(child)), std::move(relative)});
            }
        }
        std::ranges::sort(subfolders, [](const ZipPath& a, const ZipPath& b) { return a.at() < b.at(); });
        for (const auto& sub : subfolders)
            archive(sub);
    }

private:
    std::set<fs::path> seen_;
};

}  // namespace

ContainerListing list_container(const PathLike& root) {
    Walk walk;
    if (const auto* dir = std::get_if<fs::path>(&root))
        walk.folder(*dir, "");
    else
        walk.archive(std::get<ZipPath>(root));
    // A member is not moved out implicitly on return as a local variable would be; without the
    // move both vectors would be copied.
    return std::move(walk.listing);
}

}  // namespace loomset
