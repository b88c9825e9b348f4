#pragma once
// Writers of the single-gene formats FASTA, PHYLIP and ALI. One scheme serves all nine:
// a gene writer holds the format module (GeneIO) and a container behaviour, either one
// concatenated file, a folder with one file per marker, or a zip archive with one entry
// per marker.

#include <string_view>

#include "library/files/path_like.h"
#include "library/writers/concatenated_matrix.h"
#include "library/writers/file_writer.h"

namespace loomset {

// A format module as the gene writers use it.
struct GeneIO {
    FileFormat format;
    // Writes one gene (per-marker outputs).
    void (*gene_to_path)(const GeneSeries& gene, const PathLike& path);
    // Writes the concatenated matrix (single-file outputs).
    void (*matrix_to_path)(const ConcatenatedMatrix& matrix, const PathLike& path);
};

class GeneWriter : public FileWriter {
public:
    LOOMSET_PARAMS(GeneWriter, FileWriter, writer_params::drop_empty())

    GeneWriter(FileType container, GeneIO io);

    FileType type() const override { return container_; }
    FileFormat format() const override { return io_.format; }
    std::shared_ptr<Group> params() override;
    // The base chain, then empty entries removed (when `drop_empty` is on), the key merged
    // into one "seqid" level and every gene padded to its longest sequence.
    GeneStream filter(GeneStream stream) const override;

protected:
    void write_filtered(GeneStream stream, const std::filesystem::path& path) override;

private:
    void write_concatenated(GeneStream stream, const std::filesystem::path& path) const;
    void write_folder(GeneStream stream, const std::filesystem::path& path) const;
    void write_zip(GeneStream stream, const std::filesystem::path& path) const;
    FileType container_;
    GeneIO io_;
};

// FASTA and ALI writers refuse sample names holding a line break.
class FastaWriter : public GeneWriter {
public:
    explicit FastaWriter(FileType container);
};

// Refuses sample names holding white space, which no PHYLIP reader could split.
class PhylipWriter : public GeneWriter {
public:
    explicit PhylipWriter(FileType container);
};

class AliWriter : public GeneWriter {
public:
    explicit AliWriter(FileType container);
};

}  // namespace loomset
