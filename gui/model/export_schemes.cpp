/*
 * Looks up the rows of the two constant tables and builds the parts of a proposed output name. The
 * scheme decides whether packing applies, and the resulting container type feeds the extension
 * shown in the dialog filter. That filter text is both written and parsed back here, so its
 * "(*...)" shape must stay the same on both sides.
 */
#include "gui/model/export_schemes.h"

#include "gui/model/concatenation.h"
#include "library/util/error.h"

namespace loomset::gui::model {

namespace fs = std::filesystem;

const FileSchemeInfo& scheme_info(FileScheme scheme) {
    for (const auto& info : kFileSchemes)
        if (info.member == scheme) return info;
    // Reached when an enumerator has no table row, so a scheme added without one fails at run
    // time, not at compile time.
    throw InternalError("unknown file scheme");
}

const FileCompressionInfo& compression_info(FileCompression compression) {
    for (const auto& info : kFileCompressions)
        if (info.member == compression) return info;
    throw InternalError("unknown file compression");
}

bool compression_allowed(FileScheme scheme) {
    return scheme_info(scheme).type == FileType::Directory;
}

FileType container_type(FileScheme scheme, FileCompression compression) {
    const auto packed = compression_info(compression).type;
    // MultiFasta with ZipArchive gives ZipArchive; ConcatFasta with ZipArchive falls through and
    // stays File.
    if (packed != FileType::File && compression_allowed(scheme)) return packed;
    return scheme_info(scheme).type;
}

std::string dialog_filter(std::string_view scheme_text, FileType type, FileFormat format) {
    return std::string(scheme_text) + " (*" + std::string(get_extension(type, format)) + ")";
}

std::string filter_extension(std::string_view filter) {
    const auto open = filter.find("(*");
    if (open == std::string_view::npos) return {};
    const auto close = filter.find(')', open + 2);
    if (close == std::string_view::npos) return {};
    // For "X (*.fas)", open is 2 and close is 8, so four characters from position 4 are taken:
    // ".fas".
    return std::string(filter.substr(open + 2, close - open - 2));
}

fs::path with_filter_extension(const fs::path& path, std::string_view filter) {
    const std::string extension = filter_extension(filter);
    // A path ending in a separator has no name to change; replace_extension would turn "out/" into
    // "out/.fas".
    if (extension.empty() || !path.has_filename()) return path;
    fs::path changed = path;
    changed.replace_extension(extension);
    return changed;
}

std::string infer_base_name(const Concatenation& data) {
    if (data.files.size() != 1) return "sequences";
    for (const auto& [key, file] : data.files)
        return fs::path(file->name()).stem().string();
    return "sequences";
}

std::string format_timestamp(const std::tm& local) {
    char text[32];
    const auto size = std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &local);
    return std::string(text, size);
}

std::string get_timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the caller's own struct, where std::localtime would share one static buffer between
    // threads.
    localtime_r(&now, &local);
    return format_timestamp(local);
}

std::string get_time_string(bool append, const std::optional<std::string>& timestamp) {
    if (!append) return {};
    return "_" + (timestamp ? *timestamp : get_timestamp());
}

}  // namespace loomset::gui::model
