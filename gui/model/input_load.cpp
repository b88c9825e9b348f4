/*
 * Moves queued paths through a load in two stages: run() turns each path into a File in the ready
 * list, and take() hands those over as shared records that add() puts into the model. apply() does
 * both halves at once. A failure in run() leaves the ready list and the current path as they were,
 * until reset() clears them.
 */
#include "gui/model/input_load.h"

#include <unordered_set>

namespace loomset::gui::model {

void InputLoad::run(const Concatenation& data, const Checker& checker) {
    // A re-imported path does not clash with itself.
    std::unordered_set<std::string> queued;
    for (const auto& path : queue)
        queued.insert(path_key(path));
    std::unordered_set<std::string> names;
    for (const auto& [key, file] : data.files) {
        if (queued.contains(key)) continue;
        for (const auto& [name, charset] : file->charsets)
            names.insert(name);
    }

    std::unordered_set<std::string> read;
    files_read = 0;
    markers_read = 0;
    files_total = static_cast<int>(queue.size());
    // Counts a marker before the caller's check, so one that ends in a cancel is already included.
    const Checker counting = [&] {
        ++markers_read;
        if (checker) checker();
    };
    while (!queue.empty()) {
        current = queue.back();
        queue.pop_back();
        // With A, B, A queued, the last A is read first, then B, and the first A is skipped;
        // take() then returns B, A.
        if (!read.insert(path_key(current)).second) continue;  // queued twice: read once
        auto file = file_info_from_path(current, data.samples, counting);
        // Checked in full before the file's own names are added, otherwise every marker would
        // clash with itself.
        for (const auto& [name, charset] : file.charsets)
            if (names.contains(name)) throw DuplicateCharsets(current);
        for (const auto& [name, charset] : file.charsets)
            names.insert(name);
        ready.push_back(std::move(file));
        ++files_read;
        if (checker) checker();
    }
}

std::vector<std::shared_ptr<File>> InputLoad::take() {
    std::vector<std::shared_ptr<File>> files;
    // The queue was read from its end: taking the ready files from theirs restores the order
    // in which they were added.
    while (!ready.empty()) {
        files.push_back(std::make_shared<File>(std::move(ready.back())));
        ready.pop_back();
    }
    reset();
    return files;
}

void InputLoad::add(Concatenation& data, const std::vector<std::shared_ptr<File>>& files) {
    for (const auto& file : files)
        data.add_file(file);
}

std::vector<std::shared_ptr<File>> InputLoad::apply(Concatenation& data) {
    auto files = take();
    add(data, files);
    return files;
}

void InputLoad::reset() {
    queue.clear();
    ready.clear();
    current.clear();
    files_read = 0;
    files_total = 0;
    markers_read = 0;
}

std::string with_path_context(const std::string& message, const std::filesystem::path& path) {
    // An empty path, as after reset(), adds nothing.
    if (path.empty() || message.find(path.string()) != std::string::npos) return message;
    return message + "\n(while reading " + path.string() + ")";
}

}  // namespace loomset::gui::model
