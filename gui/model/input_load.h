#pragma once
// The Files step's load, free of widgets: inspecting the queued paths on the worker with the
// duplicate-marker rule, and adding what was read to the model on the window's thread.

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gui/model/concatenation.h"
#include "gui/model/file_info.h"
#include "library/util/error.h"

namespace loomset::gui::model {

// A marker name already loaded, or shared by two files of one load.
class DuplicateCharsets : public Error {
public:
    explicit DuplicateCharsets(const std::filesystem::path& path)
        : Error("Duplicate charsets from \"" + path.string() + "\""), path_(path) {}
    const char* kind() const noexcept override { return "DuplicateCharsets"; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct InputLoad {
    std::vector<std::filesystem::path> queue;  // waiting paths, in the order they were added
    std::vector<File> ready;                   // read by this load, not yet in the model
    std::filesystem::path current;             // the path being read (names it in errors)

    // On the worker: reads the queue from its end, refusing a file with a marker name that is
    // loaded from another path or read earlier in this load; calls `checker` between markers
    // and files. `data` is only read. Throws on the first failure.
    void run(const Concatenation& data, const Checker& checker);

    // Read so far by run(), for progress; written by the worker, read anywhere.
    std::atomic<int> files_read{0};
    std::atomic<int> files_total{0};
    std::atomic<int> markers_read{0};

    // On the window's thread after success: adds the ready files in the order they were
    // queued, each replacing a file loaded under the same path and moving to the end of the
    // load order. Returns the added records in that order; empties the load.
    std::vector<std::shared_ptr<File>> apply(Concatenation& data);
    // The same in two halves: the read files as shared records in the order they were queued,
    // leaving the model alone (the load is emptied) ...
    std::vector<std::shared_ptr<File>> take();
    // ... and adding such records to the model, each at the end of the load order.
    static void add(Concatenation& data, const std::vector<std::shared_ptr<File>>& files);

    // Forgets the queue and whatever was read (failure, cancel).
    void reset();
};

// The error's message, with the path it happened in added when the message does not name it.
std::string with_path_context(const std::string& message, const std::filesystem::path& path);

}  // namespace loomset::gui::model
