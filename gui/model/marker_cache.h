#pragma once
// A folder of one FASTA file per marker that a step made (aligned or trimmed markers), kept
// across visits of the step until its inputs change.
//
// Files are named by a key the cache gives each marker ("m1.fas", "m2.fas", ...), never by the
// marker's own name: names such as "ND5/ND6" or "../x" would leave the folder or be refused,
// and "COI" beside "coi" would share one file on a case-insensitive disk. Readers of the
// folder map keys back with marker_of_key().
//
// A marker counts as cached only once its file is complete (add() after the write): a failed
// or cancelled run leaves it uncached, and remove_partial() deletes what it left behind.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace loomset {
class TemporaryDirectory;
}

namespace loomset::gui::model {

class MarkerCache {
public:
    // The folder is made under the system's temporary folder, its name starting with `prefix`
    // ("concat_mafft_cache_", "concat_trim_cache_").
    explicit MarkerCache(std::string prefix);
    ~MarkerCache();
    MarkerCache(const MarkerCache&) = delete;
    MarkerCache& operator=(const MarkerCache&) = delete;

    // A new empty folder replaces the old one, which is removed with its files; keys restart.
    void reset();
    const std::filesystem::path& directory() const;

    // The marker's key, given on first use and kept for the life of the folder.
    std::string key(const std::string& marker);
    std::optional<std::string> marker_of_key(const std::string& key) const;
    // directory() / (key + ".fas").
    std::filesystem::path path(const std::string& marker);

    bool cached(const std::string& marker) const { return cached_.contains(marker); }
    // Call once the marker's file is completely written.
    void add(const std::string& marker) { cached_.insert(marker); }
    const std::set<std::string>& charsets_cached() const { return cached_; }
    // Deletes the file of every keyed marker that is not cached (what a failed or cancelled
    // write left behind).
    void remove_partial();

private:
    std::string prefix_;
    std::unique_ptr<TemporaryDirectory> directory_;
    std::map<std::string, std::string> keys_;     // marker -> key
    std::map<std::string, std::string> markers_;  // key -> marker
    std::set<std::string> cached_;
};

}  // namespace loomset::gui::model
