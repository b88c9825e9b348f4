#include "library/convert/convert.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "library/files/autodetect.h"
#include "library/readers/readers.h"
#include "library/util/output.h"
#include "library/writers/file_writer.h"
#include "library/writers/writer_registry.h"

namespace loomset {

namespace fs = std::filesystem;

namespace {

bool ends_with_folded(std::string_view text, std::string_view suffix) {
    if (suffix.size() > text.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

}  // namespace

std::string output_file_name(const std::string& name, FileType type, FileFormat format) {
    const std::string_view extension = get_extension(type, format);
    // "x.nex" asked for as a NEXUS file means x.nex, not x.nex.nex; a name that is nothing but
    // the extension still gets it, so the output is not a hidden file without a stem.
    if (name.size() > extension.size() && ends_with_folded(name, extension)) return name;
    return name + std::string(extension);
}

fs::path convert(const fs::path& source, const fs::path& dest, const std::string& name, FileWriter& writer) {
    auto [type, format] = autodetect(source);
    print("Input: " + source.filename().string() + ": " + std::string(description(type)) + ", " +
          std::string(description(format)));
    fs::path target = dest / output_file_name(name, writer.type(), writer.format());
    // The reader for what was detected above: detecting again would read the start of
    // every file of a folder or archive a second time.
    writer((*get_reader(type, format))(source), target);
    print("Output: " + target.filename().string() + ": " + std::string(description(writer.type())) + ", " +
          std::string(description(writer.format())));
    return target;
}

fs::path convert(const fs::path& source, const fs::path& dest, const std::string& name, FileType to_type,
                 FileFormat to_format) {
    auto writer = get_writer(to_type, to_format);
    return convert(source, dest, name, *writer);
}

}  // namespace loomset
