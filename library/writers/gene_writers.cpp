#include "library/writers/gene_writers.h"

#include "library/formats/format_error.h"
#include "library/formats/gene_text.h"
#include "library/operators/operators.h"
#include "library/writers/file_names.h"
#include "library/writers/name_checks.h"

namespace loomset {

namespace fs = std::filesystem;

GeneWriter::GeneWriter(FileType container, FileFormat format, NameCheck check_name,
                       MatrixToPath matrix_to_path)
    : container_(container), io_(gene_io(format)), check_name_(check_name), matrix_to_path_(matrix_to_path) {}

std::shared_ptr<Group> GeneWriter::params() {
    return params_of({"case", "padding", "translate_missing", "translate_gap", "drop_empty", "sanitize"});
}

GeneStream GeneWriter::filter(GeneStream stream) const {
    stream = FileWriter::filter(std::move(stream));
    if (flag("drop_empty")) stream = stream.pipe(OpDropEmpty());
    return stream.pipe(OpIndexMerge()).pipe(OpMakeUniform(text("padding")));
}

void GeneWriter::write_filtered(GeneStream stream, const fs::path& path) {
    switch (container_) {
        case FileType::File:
            write_concatenated(std::move(stream), path);
            return;
        case FileType::Directory:
            write_folder(std::move(stream), path);
            return;
        case FileType::ZipArchive:
            write_zip(std::move(stream), path);
            return;
    }
}

void GeneWriter::write_concatenated(GeneStream stream, const fs::path& path) const {
    ConcatenatedMatrix matrix(std::move(stream), text("padding"));
    matrix_to_path_(matrix, path);
}

void GeneWriter::write_folder(GeneStream stream, const fs::path& path) const {
    const std::string extension(loomset::extension(io_.format));
    for (const auto& gene : stream)
        gene_to_path(gene, path / marker_file_name(gene.name(), extension, path));
}

void GeneWriter::write_zip(GeneStream stream, const fs::path& path) const {
    const std::string extension(loomset::extension(io_.format));
    auto archive = ZipArchive::open(path, ZipArchive::Mode::Write);
    for (const auto& gene : stream)
        gene_to_path(gene, ZipPath(archive, marker_file_name(gene.name(), extension, path)));
    archive->close();
}

void GeneWriter::gene_to_path(const GeneSeries& gene, const PathLike& path) const {
    const Series& column = gene.column();
    for (std::size_t row = 0; row < column.size(); ++row)
        check_name_(gene_text::entry_name(column, row), column.name(), path);
    io_.gene_to_path(gene, path);
}

FastaWriter::FastaWriter(FileType container)
    : GeneWriter(container, FileFormat::Fasta, require_single_line_name, concatenated::fasta_to_path) {
    set_construction_values("?", "-", "-");
}

PhylipWriter::PhylipWriter(FileType container)
    : GeneWriter(container, FileFormat::Phylip, require_phylip_name, concatenated::phylip_to_path) {
    set_construction_values("?", "-", "-");
}

AliWriter::AliWriter(FileType container)
    : GeneWriter(container, FileFormat::Ali, require_single_line_name, concatenated::ali_to_path) {
    set_construction_values("?", "*", "*");
}

}  // namespace loomset
