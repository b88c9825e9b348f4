/*
 * Keeps a two-way mapping between marker names and file keys, and a set of the names whose files
 * are complete. Asking for a key or path registers a marker, but only add() makes it cached;
 * remove_partial() works on the difference.
 */
#include "gui/model/marker_cache.h"

#include <system_error>

#include "library/util/temporary_directory.h"

namespace loomset::gui::model {

namespace fs = std::filesystem;

MarkerCache::MarkerCache(std::string prefix)
    : prefix_(std::move(prefix)), directory_(std::make_unique<TemporaryDirectory>(prefix_)) {}

MarkerCache::~MarkerCache() = default;

void MarkerCache::reset() {
    // Make the new folder first: should that fail, the old cache stays usable.
    auto fresh = std::make_unique<TemporaryDirectory>(prefix_);
    // Paths obtained before this point refer to the old folder and must be asked for again.
    directory_ = std::move(fresh);
    keys_.clear();
    markers_.clear();
    cached_.clear();
}

const fs::path& MarkerCache::directory() const {
    return directory_->path();
}

std::string MarkerCache::key(const std::string& marker) {
    if (auto it = keys_.find(marker); it != keys_.end()) return it->second;
    // Keys are never removed singly, so the size gives an unused number: the third marker gets
    // "m3".
    std::string key = "m" + std::to_string(keys_.size() + 1);
    keys_.emplace(marker, key);
    markers_.emplace(key, marker);
    return key;
}

std::optional<std::string> MarkerCache::marker_of_key(const std::string& key) const {
    if (auto it = markers_.find(key); it != markers_.end()) return it->second;
    return std::nullopt;
}

fs::path MarkerCache::path(const std::string& marker) {
    return directory() / (key(marker) + ".fas");
}

void MarkerCache::remove_partial() {
    for (const auto& [marker, key] : keys_) {
        if (cached_.contains(marker)) continue;
        std::error_code ec;
        // With an error code, a file that cannot be deleted does not throw, and one never written
        // is no error.
        fs::remove(directory() / (key + ".fas"), ec);
    }
}

}  // namespace loomset::gui::model
