/*
 * Tests an export target against each loaded input by path containment, in both directions. Both
 * sides are resolved first, so relative spellings and links do not hide a match. The first hit is
 * returned as the path the input was loaded with, not its resolved form.
 */
#include "gui/model/export_destination.h"

#include <algorithm>
#include <system_error>

#include "gui/model/concatenation.h"

namespace loomset::gui::model {

namespace fs = std::filesystem;

namespace {

// Absolute, with links resolved as far as the path exists.
fs::path resolved(const fs::path& path) {
    std::error_code error;
    auto result = fs::weakly_canonical(fs::absolute(path), error);
    if (error) return fs::absolute(path).lexically_normal();
    return result;
}

// Compares whole components: /data/out2 is not within /data/out, but a path is within itself.
bool is_within(const fs::path& inner, const fs::path& outer) {
    auto [end, at] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return end == outer.end();
}

}  // namespace

std::optional<fs::path> destination_clash(const fs::path& target, const Concatenation& data) {
    const fs::path destination = resolved(target);
    for (const auto& [key, file] : data.files) {
        const fs::path input = resolved(file->path);
        if (is_within(input, destination)) return file->path;
    }
    return std::nullopt;
}

std::optional<fs::path> enclosing_input_folder(const fs::path& target, const Concatenation& data) {
    const fs::path destination = resolved(target);
    for (const auto& [key, file] : data.files) {
        const fs::path input = resolved(file->path);
        std::error_code error;
        // The equal path is excluded because is_within accepts it. An input that cannot be queried
        // counts as no folder.
        if (fs::is_directory(input, error) && destination != input && is_within(destination, input))
            return file->path;
    }
    return std::nullopt;
}

}  // namespace loomset::gui::model
