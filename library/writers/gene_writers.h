#pragma once
// Writers of the single-gene formats FASTA, PHYLIP and ALI. One scheme serves all nine:
// a gene writer holds the format module (GeneIO), the check of the sample names the format
// cannot hold, and a container behaviour, either one concatenated file, a folder with one
// file per marker, or a zip archive with one entry per marker.

#include <string_view>

#include "library/files/path_like.h"
#include "library/formats/gene_io.h"
#include "library/writers/file_writer.h"
#include "library/writers/name_checks.h"

namespace loomset {

class GeneWriter : public FileWriter {
public:
    LOOMSET_PARAMS(GeneWriter, FileWriter, writer_params::drop_empty())

    // `check_name` fails naming the file, the sample and the marker when the format cannot
    // hold a sample's name.
    GeneWriter(FileType container, FileFormat format, NameCheck check_name);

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
    // One file: the sample names checked (naming `marker` when there is one), then the
    // format module's layout.
    void rows_to_path(const GeneRows& rows, std::string_view marker, const PathLike& path) const;
    FileType container_;
    const GeneIO& io_;
    NameCheck check_name_;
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
