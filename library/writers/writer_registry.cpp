/*
 * Finds the writer for a container and a format: a two-level table holds factories, and a request
 * runs one of them to get a writer of its own. A pair without an entry ends in WriterNotFound. The
 * table is built on first use and stays constant afterwards, so lookups share it while the writers
 * are separate objects.
 */
#include "library/writers/writer_registry.h"

#include "library/writers/gene_writers.h"
#include "library/writers/nexus_writer.h"
#include "library/writers/partition_writers.h"
#include "library/writers/tab_writer.h"

namespace loomset {

// The message is put together from the parameters, because the base class is constructed before
// the members of the same names are set.
WriterNotFound::WriterNotFound(FileType type, FileFormat format)
    : Error("No writer for " + std::string(description(type)) + " and " + std::string(description(format))),
      type(type),
      format(format) {}

namespace {

template <class Writer>
WriterFactory in(FileType container) {
    // The container is captured by value, so the factory stays valid in the table after this call
    // has returned.
    return [container] { return std::unique_ptr<FileWriter>(std::make_unique<Writer>(container)); };
}

template <class Writer>
WriterFactory single() {
    return [] { return std::unique_ptr<FileWriter>(std::make_unique<Writer>()); };
}

std::map<FileFormat, WriterFactory> gene_writers(FileType container) {
    return {{FileFormat::Fasta, in<FastaWriter>(container)},
            {FileFormat::Phylip, in<PhylipWriter>(container)},
            {FileFormat::Ali, in<AliWriter>(container)}};
}

std::map<FileFormat, WriterFactory> per_marker_writers(FileType container) {
    // Starts from a separate map of the gene writers and adds two formats to it. Directories and
    // zip archives get these; a single file does not, so File with IQTree has no entry.
    auto writers = gene_writers(container);
    writers.emplace(FileFormat::PartitionFinder, in<PartitionFinderWriter>(container));
    writers.emplace(FileFormat::IQTree, in<IQTreeWriter>(container));
    return writers;
}

}  // namespace

const Registry<WriterFactory>& writer_registry() {
    // A local static is initialised once, even when several threads make the first call together.
    static const auto registry = [] {
        Registry<WriterFactory> table;
        table[FileType::File] = gene_writers(FileType::File);
        table[FileType::File].emplace(FileFormat::Nexus, single<NexusWriter>());
        table[FileType::File].emplace(FileFormat::Tab, single<TabWriter>());
        table[FileType::Directory] = per_marker_writers(FileType::Directory);
        table[FileType::ZipArchive] = per_marker_writers(FileType::ZipArchive);
        return table;
    }();
    return registry;
}

std::unique_ptr<FileWriter> get_writer(FileType type, FileFormat format) {
    const WriterFactory* factory = find_factory(writer_registry(), type, format);
    if (!factory) throw WriterNotFound(type, format);
    return (*factory)();
}

void write_to_path(GeneStream stream, const std::filesystem::path& path, FileType type, FileFormat format) {
    // The lookup comes first: an unregistered pair throws before the stream is moved into a writer
    // or the path is used.
    auto writer = get_writer(type, format);
    (*writer)(std::move(stream), path);
}

}  // namespace loomset
