/*
 * Keeps the input files in a map under a normalised path and derives the rest on demand by walking
 * it. Because markers, samples and totals are recomputed on each call, adding or removing a file
 * leaves no cached figure to refresh.
 */
#include "gui/model/concatenation.h"

#include <system_error>

namespace loomset::gui::model {

std::string path_key(const std::filesystem::path& path) {
    std::error_code error;
    auto absolute = std::filesystem::absolute(path, error);
    if (error) absolute = path;
    auto key = absolute.lexically_normal();
    // "/here/dir/" normalises with its trailing slash and so has no filename; dropping the slash
    // gives it the key of "/here/dir". A bare root stays as it is.
    if (!key.has_filename() && key.has_parent_path() && key != key.root_path()) key = key.parent_path();
    return key.string();
}

Charsets Concatenation::charsets() const {
    Charsets all;
    for (const auto& [key, file] : files) {
        for (const auto& [name, charset] : file->charsets)
            if (!all.contains(name)) all.insert(name, charset);
    }
    return all;
}

std::shared_ptr<File> Concatenation::add_file(File file) {
    auto shared = std::make_shared<File>(std::move(file));
    add_file(shared);
    return shared;
}

void Concatenation::add_file(const std::shared_ptr<File>& file) {
    const auto key = path_key(file->path);
    // Erasing first moves a reloaded path to the end instead of leaving it in its old place.
    files.erase(key);
    files.insert(key, file);
}

bool Concatenation::remove_file(const File& file) {
    return files.erase(path_key(file.path));
}

std::shared_ptr<DataGroup> Concatenation::all_samples() const {
    std::vector<const DataGroup*> groups;
    for (const auto& [key, file] : files)
        if (file->samples) groups.push_back(file->samples.get());
    // The new group only takes over block numbers, so it must live on the same set as the files'
    // groups.
    auto all = DataGroup::create(samples);
    all->merge(groups);
    return all;
}

std::size_t Concatenation::charset_count() const {
    std::size_t count = 0;
    for (const auto& [key, file] : files)
        count += file->charsets.size();
    return count;
}

std::int64_t Concatenation::nucleotides() const {
    std::int64_t sum = 0;
    for (const auto& [key, file] : files)
        sum += file->nucleotides();
    return sum;
}

}  // namespace loomset::gui::model
