#pragma once
// The writers by container and format, and the one-call export.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "library/files/file_types.h"
#include "library/files/registry.h"
#include "library/model/gene_stream.h"
#include "library/util/error.h"
#include "library/writers/file_writer.h"

namespace loomset {

class WriterNotFound : public Error {
public:
    WriterNotFound(FileType type, FileFormat format);
    const char* kind() const noexcept override { return "WriterNotFound"; }
    FileType type;
    FileFormat format;
};

using WriterFactory = std::function<std::unique_ptr<FileWriter>()>;
// FileType -> FileFormat -> a factory of fresh writers with their construction values.
const Registry<WriterFactory>& writer_registry();

// A new writer for that container and format; WriterNotFound when none is registered.
std::unique_ptr<FileWriter> get_writer(FileType type, FileFormat format);

// get_writer, then the writer invoked on (stream, path). `path` is the file, folder or
// archive to create, extension included.
void write_to_path(GeneStream stream, const std::filesystem::path& path, FileType type, FileFormat format);

}  // namespace loomset
