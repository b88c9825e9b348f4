#pragma once
// The wizard's model: the loaded input files in load order (the order in which the export
// reads them), the DataSet their sample groups share, and the markers of all files.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "gui/model/data_set.h"
#include "gui/model/file.h"
#include "gui/model/ordered_map.h"

namespace loomset::gui::model {

// Key under which a path is loaded: absolute and lexically normal, so "a.fas", "./a.fas" and
// "/here/a.fas" name the same input.
std::string path_key(const std::filesystem::path& path);

using Files = OrderedMap<std::string, std::shared_ptr<File>>;
// Sample name as read -> the name it is exported under, across every marker (only names that
// change).
using SampleRenames = std::map<std::string, std::string>;

class Concatenation {
public:
    Concatenation() : samples(DataSet::create()) {}

    // Keyed by path_key(file.path), in load order.
    Files files;
    std::shared_ptr<DataSet> samples;
    // Decided on the Files page, applied at export like the marker renames.
    SampleRenames sample_renames;

    // Every marker of every file: files in load order, markers in reading order. Built on each
    // call; the records are shared, so a decision set through it reaches the file's record.
    // Marker names are unique across files (the Files step refuses duplicates); should two
    // files share one anyway, the first keeps it.
    Charsets charsets() const;

    // Adds the file at the end of the load order; a file already loaded under the same path is
    // replaced and moves to the end. Returns the shared record.
    std::shared_ptr<File> add_file(File file);
    void add_file(const std::shared_ptr<File>& file);
    // Removes the file's entry by its path; false when it was not loaded. Its groups stay
    // valid for whoever still holds them; counts come from the remaining files' groups.
    bool remove_file(const File& file);
    bool contains(const std::filesystem::path& path) const { return files.contains(path_key(path)); }

    // One group merging every file's samples, so a sample of several files counts once.
    std::shared_ptr<DataGroup> all_samples() const;
    std::size_t charset_count() const;
    std::int64_t nucleotides() const;
};

}  // namespace loomset::gui::model
