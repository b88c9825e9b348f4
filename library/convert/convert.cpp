#include "library/convert/convert.h"

#include "library/files/autodetect.h"
#include "library/readers/readers.h"
#include "library/util/output.h"
#include "library/writers/file_writer.h"
#include "library/writers/writer_registry.h"

namespace loomset {

namespace fs = std::filesystem;

fs::path convert(const fs::path& source, const fs::path& dest, const std::string& name, FileWriter& writer) {
    auto [type, format] = autodetect(source);
    print("Input: " + source.filename().string() + ": " + std::string(description(type)) + ", " +
          std::string(description(format)));
    fs::path target = dest / (name + std::string(get_extension(writer.type(), writer.format())));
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
