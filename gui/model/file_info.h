#pragma once
// Inspecting one input: detects it, reads it through the library's lazy reader one marker at a
// time, and fills a File with its markers, counts and sample groups on the shared DataSet.
// Runs on the Files step's worker: `checker` (the worker's check) is called after each marker,
// so a cancel takes effect between markers. Detection and reader errors propagate unchanged.

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "gui/model/data_set.h"
#include "gui/model/file.h"

namespace loomset::gui::model {

using Checker = std::function<void()>;

File file_info_from_path(const std::filesystem::path& path, const std::shared_ptr<DataSet>& samples,
                         const Checker& checker = {});

// Number of characters of `text` that are one of `symbols` (case-sensitive, byte by byte).
std::size_t count_symbols(std::string_view text, std::string_view symbols);

}  // namespace loomset::gui::model
