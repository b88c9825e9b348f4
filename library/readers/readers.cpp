/*
 * Turns a path into a stream of genes or a whole table. The container and format, detected from
 * the path or given by the caller, select a factory in one of two registries, and the factory
 * makes a fresh reader or loader. A reader's read() supplies a generator, which operator() wraps
 * in a stream that knows its source and then passes through space removal and validation. Folder
 * and archive entries are parsed on background threads once drawing starts; the other inputs are
 * parsed inside read().
 */
#include "library/readers/readers.h"

#include "library/files/autodetect.h"
#include "library/files/registry.h"
#include "library/formats/gene_io.h"
#include "library/formats/nexus.h"
#include "library/formats/tab.h"
#include "library/operators/invalid_gene_series.h"
#include "library/operators/sequences.h"
#include "library/operators/validation.h"
#include "library/readers/read_ahead.h"

namespace loomset {

namespace fs = std::filesystem;

namespace {

// Validation that names the input a rejected gene came from.
class OpCheckValidInput : public Operator {
public:
    // Lets OpCheckValid decide and rewrites its exception alone: the new one carries the same
    // gene, with the path of the stream's source put before the message.
    std::optional<GeneSeries> call(const GeneSeries& gene) override {
        try {
            return check_.call(gene);
        } catch (const InvalidGeneSeries& e) {
            // Without a source there is no path to name, so the original exception goes on
            // unchanged.
            if (!gene.stream || !gene.stream->source) throw;
            throw InvalidGeneSeries(e.gene(), display(gene.stream->source->path) + ": " + e.what());
        }
    }

private:
    // Remembers the gene names it has seen, so an instance must serve one stream only; a second
    // pass would report its genes as duplicates.
    OpCheckValid check_;
};

// Every space (U+0020) deleted from every sequence.
GeneSeries without_spaces(GeneSeries gene) {
    static const CharTranslation spaces{{' ', std::nullopt}};
    // The dereference relies on OpTranslateSequences::call returning a gene on every path, never
    // nullopt.
    return *OpTranslateSequences(spaces).call(gene);
}

// FASTA, PHYLIP and ALI, in a single file, a folder or a zip archive.
class GeneReader : public FileReader {
public:
    GeneReader(FileType type, FileFormat format) : type_(type), io_(gene_io(format)) {}
    FileType type() const override { return type_; }
    FileFormat format() const override { return io_.format; }

protected:
    // The spaces go as each gene is parsed, on the thread that parses it (see read_ahead).
    GeneStream apply_filter(GeneStream stream) override { return stream.pipe(OpCheckValidInput()); }

    GeneStream::Generator read(const fs::path& path) override {
        // Copied out of io_, and no lambda below captures `this`: the generator goes on working
        // after the reader is destroyed, as happens in read_from_path.
        auto parse = io_.gene_from_path;
        auto from_path = [parse](const PathLike& p) { return without_spaces(parse(p)); };
        switch (type_) {
            case FileType::File: {
                // Parsed at once, so a parse error is thrown by read() and not by the first draw.
                auto gene = std::make_shared<std::optional<GeneSeries>>(from_path(PathLike(path)));
                return [gene]() {
                    auto out = std::move(*gene);
                    // A moved-from optional still counts as holding a value; without the reset the
                    // second draw would return an emptied gene instead of ending the stream.
                    gene->reset();
                    return out;
                };
            }
            case FileType::Directory: {
                // Entries in the order the file system lists them.
                auto entries = std::make_shared<std::vector<fs::path>>();
                // The listing is taken here, before the first draw, and fixes both the number and
                // the order of the genes. With a depth of 3, items 0 to 2 may be parsed before the
                // first gene is handed out, and item 3 has to wait for that.
                for (const auto& entry : fs::directory_iterator(path))
                    entries->push_back(entry.path());
                // Files are independent: two threads parse them while the consumer works.
                return read_ahead(
                    entries->size(),
                    [entries, from_path](std::size_t i) { return from_path(PathLike((*entries)[i])); }, 3, 2);
            }
            case FileType::ZipArchive: {
                // Only the background thread touches the archive once reading starts.
                auto entries = std::make_shared<std::vector<ZipPath>>(ZipPath(path).iterdir());
                // Relies on read_ahead's default of one worker, so two entries are never parsed at
                // the same time. Raising it would have several threads reading the archive.
                return read_ahead(entries->size(), [entries, from_path](std::size_t i) {
                    return from_path(PathLike((*entries)[i]));
                });
            }
        }
        // Reached only when type_ is none of the three containers, as each case returns.
        throw InternalError("unknown container");
    }

private:
    FileType type_;
    const GeneIO& io_;
};

// Hands out the genes of an already parsed stream one at a time.
GeneStream::Generator from_stream(GeneStream stream) {
    // Shared, so that copies of the generator draw from one stream and continue at the same
    // position.
    auto shared = std::make_shared<GeneStream>(std::move(stream));
    return [shared]() { return shared->next(); };
}

class NexusFileReader : public FileReader {
public:
    FileType type() const override { return FileType::File; }
    FileFormat format() const override { return FileFormat::Nexus; }

protected:
    GeneStream::Generator read(const fs::path& path) override {
        // apply_filter is not overridden here, so the spaces are deleted by filter() as the genes
        // are drawn.
        return from_stream(nexus::stream_from_path(PathLike(path)));
    }
};

// Used by both the tab reader and the tab loader, which keeps their parameter and its default the
// same.
Field sequence_prefix_field() {
    return Field("sequence_prefix", {.label = "Sequence Prefix",
                                     .doc = "Added to the beginning of all sequence names.",
                                     .type = ValueType::text(),
                                     .default_value = Value(std::string(tab::kSequencePrefix))});
}

class TabFileReader : public FileReader {
public:
    LOOMSET_PARAMS(TabFileReader, FileReader, sequence_prefix_field())
    FileType type() const override { return FileType::File; }
    FileFormat format() const override { return FileFormat::Tab; }

protected:
    GeneStream::Generator read(const fs::path& path) override {
        return from_stream(tab::stream_from_path(PathLike(path), get("sequence_prefix").as_text()));
    }
};

class TabFileLoader : public FileLoader {
public:
    LOOMSET_PARAMS(TabFileLoader, FileLoader, sequence_prefix_field())
    GeneDataFrame call(const fs::path& path) override {
        return tab::dataframe_from_path(PathLike(path), get("sequence_prefix").as_text());
    }
};

class NexusFileLoader : public FileLoader {
public:
    GeneDataFrame call(const fs::path& path) override { return nexus::dataframe_from_path(PathLike(path)); }
};

using ReaderFactory = std::function<std::unique_ptr<FileReader>()>;
using LoaderFactory = std::function<std::unique_ptr<FileLoader>()>;

// Built on the first call and kept. Nine pairs, three containers by three formats, share
// GeneReader; NEXUS and tab are registered for single files only, so a folder of NEXUS files ends
// in ReaderNotFound.
const Registry<ReaderFactory>& reader_registry() {
    static const auto registry = [] {
        Registry<ReaderFactory> r;
        for (FileType type : {FileType::File, FileType::Directory, FileType::ZipArchive}) {
            for (FileFormat format : {FileFormat::Fasta, FileFormat::Phylip, FileFormat::Ali})
                r[type][format] = [type, format] { return std::make_unique<GeneReader>(type, format); };
        }
        r[FileType::File][FileFormat::Nexus] = [] { return std::make_unique<NexusFileReader>(); };
        r[FileType::File][FileFormat::Tab] = [] {
            auto reader = std::make_unique<TabFileReader>();
            // TabFileReader has a parameter but no constructor that calls update(), so the factory
            // does it before read() asks for sequence_prefix.
            reader->update();
            return reader;
        };
        return r;
    }();
    return registry;
}

// Holds only the formats that can build a table directly; load_from_path sends the rest through a
// reader.
const Registry<LoaderFactory>& loader_registry() {
    static const Registry<LoaderFactory> registry = {
        {FileType::File,
         {{FileFormat::Tab,
           [] {
               auto loader = std::make_unique<TabFileLoader>();
               loader->update();
               return std::unique_ptr<FileLoader>(std::move(loader));
           }},
          {FileFormat::Nexus,
           [] { return std::unique_ptr<FileLoader>(std::make_unique<NexusFileLoader>()); }}}},
    };
    return registry;
}

}  // namespace

GeneStream FileReader::operator()(const fs::path& path) {
    // The source is attached before the filter is piped on, because OpCheckValidInput takes the
    // path for its messages from the gene's stream.
    GeneStream stream(read(path), GeneStream::Source{type(), format(), PathLike(path)});
    return apply_filter(std::move(stream));
}

GeneStream FileReader::filter(GeneStream stream) {
    // Both operators are new on each call, so the names seen in one stream do not count against
    // the next.
    return stream.pipe(OpTranslateSequences(CharTranslation{{' ', std::nullopt}})).pipe(OpCheckValidInput());
}

std::unique_ptr<FileReader> get_reader(FileType type, FileFormat format) {
    auto factory = find_factory(reader_registry(), type, format);
    if (!factory) throw ReaderNotFound(type, format);
    return (*factory)();
}

std::unique_ptr<FileLoader> get_loader(FileType type, FileFormat format) {
    auto factory = find_factory(loader_registry(), type, format);
    if (!factory) throw LoaderNotFound(type, format);
    return (*factory)();
}

GeneStream read_from_path(const fs::path& path) {
    auto [type, format] = autodetect(path);
    // The reader is a temporary that ends with this statement, while the stream may be drawn long
    // after.
    return (*get_reader(type, format))(path);
}

GeneDataFrame load_from_path(const fs::path& path) {
    auto [type, format] = autodetect(path);
    // The loader is tried first. A single FASTA file has none, so its genes are read as a stream
    // and joined; LoaderNotFound is thrown only when neither registry knows the pair.
    if (find_factory(loader_registry(), type, format)) return get_loader(type, format)->call(path);
    if (find_factory(reader_registry(), type, format))
        return GeneDataFrame::from_stream((*get_reader(type, format))(path));
    throw LoaderNotFound(type, format);
}

}  // namespace loomset
