#pragma once
// What an export wrote, as the Done page reports it: the destination, the markers that reached
// the output after the writer's filters, those the writer dropped (trimmed to nothing, emptied,
// all missing data), and the trees computed beside the data.

#include <filesystem>
#include <string>
#include <vector>

namespace loomset::gui::model {

struct ExportResult {
    // The path the user chose (a file, a folder or a zip archive).
    std::filesystem::path target;
    // Markers written, counted after the writer's filters.
    int seqs = 0;
    // Kept markers that the writer dropped, by their exported names, in stream order.
    std::vector<std::string> dropped;
    // Trees computed with the export (0 when none were asked for).
    int trees = 0;
};

}  // namespace loomset::gui::model
