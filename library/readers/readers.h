#pragma once
// Reading any supported input into a stream of genes: the reader registry keyed by
// container and format, the loaders that return a whole table, and read_from_path.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/files/file_types.h"
#include "library/files/path_like.h"
#include "library/model/configurable.h"
#include "library/model/gene_dataframe.h"
#include "library/model/gene_stream.h"
#include "library/util/error.h"

namespace loomset {

class ReaderNotFound : public Error {
public:
    ReaderNotFound(FileType type, FileFormat format)
        : Error("No iterator for " + std::string(description(type)) + " and " +
                std::string(description(format))),
          type(type),
          format(format) {}
    const char* kind() const noexcept override { return "ReaderNotFound"; }
    FileType type;
    FileFormat format;
};

class LoaderNotFound : public Error {
public:
    LoaderNotFound(FileType type, FileFormat format)
        : Error("No loader for " + std::string(description(type)) + " and " +
                std::string(description(format))),
          type(type),
          format(format) {}
    const char* kind() const noexcept override { return "LoaderNotFound"; }
    FileType type;
    FileFormat format;
};

// What a folder or archive reader found beside its markers, complete once its stream has
// ended: the entries it left out (relative names, "/" after a folder) and the formats of the
// members it read, in the order first met.
struct ContainerReport {
    std::vector<std::string> skipped;
    std::vector<FileFormat> formats;
};

class FileReader : public ConfigurableCallable {
public:
    virtual FileType type() const = 0;
    virtual FileFormat format() const = 0;

    // Reads `path`, sets the stream's source to (type, format, path) and applies filter().
    GeneStream operator()(const std::filesystem::path& path);
    // Deletes every space (U+0020 only) from every sequence, then validates each gene.
    static GeneStream filter(GeneStream stream);
    // Filled by the readers of folders and archives when the stream of their last read ends.
    std::shared_ptr<const ContainerReport> report() const { return report_; }

protected:
    // The genes of `path`; single files, NEXUS and tab files are parsed here, folder and
    // archive entries when their gene is drawn.
    virtual GeneStream::Generator read(const std::filesystem::path& path) = 0;
    // What operator() applies to the stream of read(): filter(), unless the reader already
    // deletes the spaces as it parses.
    virtual GeneStream apply_filter(GeneStream stream) { return filter(std::move(stream)); }

    std::shared_ptr<ContainerReport> report_ = std::make_shared<ContainerReport>();
};

class FileLoader : public ConfigurableCallable {
public:
    virtual GeneDataFrame call(const std::filesystem::path& path) = 0;
};

// A fresh instance of the registered reader or loader.
std::unique_ptr<FileReader> get_reader(FileType type, FileFormat format);
std::unique_ptr<FileLoader> get_loader(FileType type, FileFormat format);

// Detects the container and format of `path` and reads it with its reader.
GeneStream read_from_path(const std::filesystem::path& path);
// The loader's table where there is one, else the joined table of the reader's stream.
GeneDataFrame load_from_path(const std::filesystem::path& path);

}  // namespace loomset
