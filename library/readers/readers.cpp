#include "library/readers/readers.h"

#include <algorithm>

#include "library/files/autodetect.h"
#include "library/files/container.h"
#include "library/files/file_bytes.h"
#include "library/files/registry.h"
#include "library/files/tar_archive.h"
#include "library/formats/gene_io.h"
#include "library/formats/nexus.h"
#include "library/formats/tab.h"
#include "library/operators/invalid_gene_series.h"
#include "library/operators/sequences.h"
#include "library/operators/validation.h"
#include "library/readers/read_ahead.h"
#include "library/util/output.h"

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

// FASTA, PHYLIP and ALI in a single file.
class GeneReader : public FileReader {
public:
    explicit GeneReader(FileFormat format) : io_(gene_io(format)) {}
    FileType type() const override { return FileType::File; }
    FileFormat format() const override { return io_.format; }

protected:
    // The spaces go as the gene is parsed.
    GeneStream apply_filter(GeneStream stream) override { return stream.pipe(OpCheckValidInput()); }

    GeneStream::Generator read(const fs::path& path) override {
        auto gene =
            std::make_shared<std::optional<GeneSeries>>(without_spaces(io_.gene_from_path(PathLike(path))));
        return [gene]() {
            auto out = std::move(*gene);
            gene->reset();
            return out;
        };
    }

private:
    const GeneIO& io_;
};

// Whether `text` holds `word` (lower case) in any letter case.
bool holds_word(std::string_view text, std::string_view word) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == b; }) != text.end();
}

// The genes of one member of a folder or archive, read by the format its content shows;
// nothing for a member that holds no sequence data. The member is read once: its format is
// told from the first bytes of what the reader then parses.
std::vector<GeneSeries> member_genes(const PathLike& path, std::optional<FileFormat>& format) {
    auto file = read_file_bytes(path);
    bool undecided = false;
    format = format_of_head(Head{file->bytes(), true}, undecided);
    std::vector<GeneSeries> genes;
    if (!format) return genes;
    switch (*format) {
        case FileFormat::Fasta:
        case FileFormat::Phylip:
        case FileFormat::Ali:
            genes.push_back(without_spaces(gene_io(*format).gene_from_bytes(path, std::move(file))));
            break;
        case FileFormat::Nexus:
            // Tree files of an earlier analysis are NEXUS too: without a matrix there is
            // nothing to read, nor to warn about.
            if (!holds_word(file->bytes(), "matrix")) break;
            file.reset();
            for (auto& gene : nexus::stream_from_path(path))
                genes.push_back(without_spaces(std::move(gene)));
            break;
        case FileFormat::Tab:
            file.reset();
            for (auto& gene : tab::stream_from_path(path))
                genes.push_back(without_spaces(std::move(gene)));
            break;
        default:
            throw InternalError("no reader for a member's format");
    }
    return genes;
}

// A folder, zip or tar archive: every member is recognised by its own content, so one
// container may mix formats. Members that hold no sequence data are left out, with one
// warning that lists them when the stream ends.
class ContainerReader : public FileReader {
public:
    ContainerReader(FileType type, FileFormat format) : type_(type), format_(format) {}
    FileType type() const override { return type_; }
    FileFormat format() const override { return format_; }

protected:
    GeneStream apply_filter(GeneStream stream) override { return stream.pipe(OpCheckValidInput()); }

    GeneStream::Generator read(const fs::path& path) override {
        PathLike root = path;
        // Files are independent and a tar archive is held in memory: two threads parse them
        // while the consumer works. Zip entries share one archive handle and one thread.
        std::size_t workers = 2;
        if (type_ == FileType::ZipArchive) {
            root = ZipPath(path);
            workers = 1;
        } else if (type_ == FileType::TarArchive) {
            root = ZipPath(read_tar_archive(path));
        }
        struct State {
            ContainerListing listing;
            std::vector<std::optional<FileFormat>> formats;  // per member, once read
            std::vector<char> empty;                         // per member: read to no gene
            std::shared_ptr<ContainerReport> report;
            std::string name;
            bool reported = false;
        };
        auto state = std::make_shared<State>();
        state->listing = list_container(root);
        state->formats.resize(state->listing.files.size());
        state->empty.resize(state->listing.files.size());
        state->report = report_;
        state->name = path.filename().string();
        // Each member is written by one worker and read after the stream has ended.
        auto next = read_ahead_each(
            state->listing.files.size(),
            [state](std::size_t i) {
                const auto& member = state->listing.files[i].path;
                auto genes = member_genes(member, state->formats[i]);
                state->empty[i] = genes.empty();
                // A tar archive's member held in memory lives on only in the genes it gave.
                if (const auto* entry = std::get_if<ZipPath>(&member))
                    entry->archive()->forget_entry(entry->at());
                return genes;
            },
            3, workers);
        return [state, next]() -> std::optional<GeneSeries> {
            if (auto gene = next()) return gene;
            if (!state->reported) {
                state->reported = true;
                finish(*state);
            }
            return std::nullopt;
        };
    }

private:
    template <typename State>
    static void finish(State& state) {
        auto& report = *state.report;
        report.skipped = state.listing.skipped;
        for (std::size_t i = 0; i < state.listing.files.size(); ++i) {
            if (state.empty[i])
                report.skipped.push_back(state.listing.files[i].name);
            else if (auto format = state.formats[i];
                     format && std::ranges::find(report.formats, *format) == report.formats.end())
                report.formats.push_back(*format);
        }
        if (report.skipped.empty()) return;
        std::string line = "Warning: skipped " + std::to_string(report.skipped.size()) +
                           (report.skipped.size() == 1 ? " entry" : " entries") + " of " + state.name +
                           " that hold no sequence data: ";
        for (std::size_t i = 0; i < report.skipped.size(); ++i)
            line += (i ? ", " : "") + report.skipped[i];
        print(line);
    }

    FileType type_;
    FileFormat format_;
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

const Registry<ReaderFactory>& reader_registry() {
    static const auto registry = [] {
        Registry<ReaderFactory> r;
        for (FileFormat format : {FileFormat::Fasta, FileFormat::Phylip, FileFormat::Ali})
            r[FileType::File][format] = [format] { return std::make_unique<GeneReader>(format); };
        // A container is read member by member whatever format its first member gave it.
        for (FileType type : {FileType::Directory, FileType::ZipArchive, FileType::TarArchive}) {
            for (FileFormat format :
                 {FileFormat::Fasta, FileFormat::Phylip, FileFormat::Ali, FileFormat::Nexus, FileFormat::Tab})
                r[type][format] = [type, format] { return std::make_unique<ContainerReader>(type, format); };
        }
        r[FileType::File][FileFormat::Nexus] = [] { return std::make_unique<NexusFileReader>(); };
        r[FileType::File][FileFormat::Tab] = [] {
            auto reader = std::make_unique<TabFileReader>();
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
