/*
 * Builds the file name of a marker's entry after refusing names that could not be a plain entry of
 * the output. The check returns a string literal as its reason and null for a usable name, so
 * callers test the pointer and never free it.
 */
#include "library/writers/file_names.h"

#include "library/formats/format_error.h"
#include "library/model/value.h"

namespace loomset {

const char* unsafe_file_name_reason(std::string_view name) {
    if (name.empty()) return "it is empty";
    if (name == "." || name == "..") return "it names a folder";
    // Both kinds of slash are refused on every platform.
    if (name.find_first_of("/\\") != std::string_view::npos) return "it holds a path separator";
    if (name.find('\0') != std::string_view::npos) return "it holds a NUL character";
    return nullptr;
}

namespace {

// The name as messages show it; a NUL byte would end the message text.
std::string shown(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c == '\0')
            out += "\\0";
        else
            out.push_back(c);
    }
    return quote(out);
}

}  // namespace

std::string marker_file_name(const std::string& marker, std::string_view extension,
                             const PathLike& container) {
    // The marker is checked without its extension, so ".." is refused even though more text would
    // follow it.
    if (const char* reason = unsafe_file_name_reason(marker)) {
        throw_format_error(container, "marker name " + shown(marker) + " cannot be used as a file name (" +
                                          reason + "); switch on \"Sanitize names\" or rename the marker");
    }
    return marker + std::string(extension);
}

}  // namespace loomset
