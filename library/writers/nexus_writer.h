#pragma once
// The interleaved NEXUS writer: every marker covers every sample (missing ones filled with
// the padding), all-empty markers are left out, reading frames are adjusted on request, and
// the NEXUS module writes one file with a character set per marker.

#include "library/writers/file_writer.h"

namespace loomset {

class NexusWriter : public FileWriter {
public:
    LOOMSET_PARAMS(NexusWriter, FileWriter, writer_params::justification(), writer_params::separator(),
                   writer_params::adjust_frames(), writer_params::include_full_markers_with_codons())

    NexusWriter();

    FileType type() const override { return FileType::File; }
    FileFormat format() const override { return FileFormat::Nexus; }
    std::shared_ptr<Group> params() override;
    // The base chain, then the key merged into "seqid", all genes joined on it (filled with
    // the padding), all-empty genes dropped and, with `adjust_frames`, frames adjusted.
    GeneStream filter(GeneStream stream) const override;

protected:
    void write_filtered(GeneStream stream, const std::filesystem::path& path) override;
};

// The genes of `stream` joined on the sample key and handed out again, each covering
// every sample; with a padding character, missing and shorter entries are filled with it
// (GeneDataFrame::fill_empty). The join happens when the first gene is drawn. The result
// keeps the identity of `stream`.
GeneStream join_genes(GeneStream stream, std::string padding);

}  // namespace loomset
