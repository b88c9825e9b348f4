#pragma once
// The tab file writer: one row per sample, the sample key's levels as descriptive columns
// and one column per marker. Nothing is padded: a sample that lacks a marker gets an
// empty cell.

#include "library/writers/file_writer.h"

namespace loomset {

class TabWriter : public FileWriter {
public:
    LOOMSET_PARAMS(TabWriter, FileWriter, writer_params::sequence_prefix(), writer_params::spreadsheet())

    TabWriter();

    FileType type() const override { return FileType::File; }
    FileFormat format() const override { return FileFormat::Tab; }
    std::shared_ptr<Group> params() override;
    // The base chain, then (with `spreadsheet`) a leading "-" turned into "N".
    GeneStream filter(GeneStream stream) const override;

protected:
    void write_filtered(GeneStream stream, const std::filesystem::path& path) override;
};

}  // namespace loomset
