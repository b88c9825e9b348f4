/*
 * Writes genes as FASTA, PHYLIP or ALI text, either joined into one matrix or one output per gene.
 * The filter chain runs first and evens out sequence lengths where a padding is set;
 * write_filtered() then picks a layout by container, and all three layouts end in rows_to_path(),
 * which checks the names before the format module writes. The concrete writers differ only in
 * format, name check and starting characters.
 */
#include "library/writers/gene_writers.h"

#include "library/formats/format_error.h"
#include "library/operators/operators.h"
#include "library/writers/concatenated_matrix.h"
#include "library/writers/file_names.h"

namespace loomset {

namespace fs = std::filesystem;

// The format module is held by reference, so the object gene_io() returns has to outlive the
// writer.
GeneWriter::GeneWriter(FileType container, FileFormat format, NameCheck check_name)
    : container_(container), io_(gene_io(format)), check_name_(check_name) {}

std::shared_ptr<Group> GeneWriter::params() {
    return params_of({"case", "padding", "translate_missing", "translate_gap", "drop_empty", "sanitize"});
}

GeneStream GeneWriter::filter(GeneStream stream) const {
    stream = FileWriter::filter(std::move(stream));
    if (flag("drop_empty")) stream = stream.pipe(OpDropEmpty());
    // Markers to warn about are noted first: sequences of 4 and 6 characters would both be 6 long
    // after OpMakeUniform and show no difference.
    return noting_padding(stream.pipe(OpIndexMerge())).pipe(OpMakeUniform(text("padding")));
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
        case FileType::TarArchive:
            break;  // never registered: tar archives are only read
    }
    throw InternalError("no writer for tar archives");
}

void GeneWriter::write_concatenated(GeneStream stream, const fs::path& path) const {
    ConcatenatedMatrix matrix(std::move(stream), text("padding"));
    // These rows span all markers, so a refused name is reported without one.
    rows_to_path(matrix, "", path);
}

void GeneWriter::write_folder(GeneStream stream, const fs::path& path) const {
    const std::string extension(loomset::extension(io_.format));
    for (const auto& gene : stream)
        rows_to_path(ColumnRows(gene.column()), gene.column().name(),
                     path / marker_file_name(gene.name(), extension, path));
}

void GeneWriter::write_zip(GeneStream stream, const fs::path& path) const {
    const std::string extension(loomset::extension(io_.format));
    auto archive = ZipArchive::open(path, ZipArchive::Mode::Write);
    for (const auto& gene : stream)
        rows_to_path(ColumnRows(gene.column()), gene.column().name(),
                     ZipPath(archive, marker_file_name(gene.name(), extension, path)));
    // Closed only after the last gene, since a zip's table of entries stands at its end; an
    // exception from a gene skips this line.
    archive->close();
}

void GeneWriter::rows_to_path(const GeneRows& rows, std::string_view marker, const PathLike& path) const {
    // Goes through the rows once before the layout does, so a bad name stops this output before
    // the format module is called for it.
    require_names(rows, check_name_, marker, path);
    io_.rows_to_path(rows, path);
}

FastaWriter::FastaWriter(FileType container)
    : GeneWriter(container, FileFormat::Fasta, require_single_line_name) {
    set_construction_values("?", "-", "-");
}

PhylipWriter::PhylipWriter(FileType container)
    : GeneWriter(container, FileFormat::Phylip, require_phylip_name) {
    set_construction_values("?", "-", "-");
}

AliWriter::AliWriter(FileType container) : GeneWriter(container, FileFormat::Ali, require_single_line_name) {
    set_construction_values("?", "*", "*");
}

}  // namespace loomset
