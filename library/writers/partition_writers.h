#pragma once
// Inputs for partitioned phylogenetic analysis: a folder or zip archive holding the
// concatenated alignment as relaxed PHYLIP and a configuration file naming the columns of
// every marker (or of every codon position of coding markers), for PartitionFinder or for
// IQ-TREE (a NEXUS file with only a SETS block).

#include <string>
#include <vector>

#include "library/files/path_like.h"
#include "library/model/charset.h"
#include "library/writers/file_writer.h"

namespace loomset {

// The container writer of both programs. Construction values are set by the final
// classes: an object's fields are made from the table of the class that first touches them. Markers whose
// sequences are all empty are left out (with a line saying so), since their column range would be empty.
class PartitionWriter : public FileWriter {
public:
    LOOMSET_PARAMS(PartitionWriter, FileWriter, writer_params::adjust_frames())

    explicit PartitionWriter(FileType container);

    FileType type() const override { return container_; }
    // The base chain, then the key merged into "seqid", all-empty genes dropped, every gene
    // padded to its longest sequence and, with `adjust_frames`, frames adjusted.
    GeneStream filter(GeneStream stream) const override;

protected:
    void write_filtered(GeneStream stream, const std::filesystem::path& path) override;
    // The names of the two files in the container, checked to stay inside it.
    virtual std::string alignment_name() const;
    virtual std::string configuration_name() const = 0;
    virtual void write_configuration(const PathLike& path, const std::vector<Charset>& charsets) const = 0;

private:
    FileType container_;
};

class PartitionFinderWriter : public PartitionWriter {
public:
    LOOMSET_PARAMS(PartitionFinderWriter, PartitionWriter,
                   Field("alignment", {.label = "Alignment File",
                                       .doc = "The name for the PHYLIP alignment file.",
                                       .type = ValueType::text(),
                                       .default_value = "alignment.phy"}),
                   Field("cfg_file", {.label = "Configuration File",
                                      .doc = "The name for the PartitionFinder configuration file.",
                                      .type = ValueType::text(),
                                      .default_value = "partition_finder.cfg"}))

    explicit PartitionFinderWriter(FileType container) : PartitionWriter(container) {
        set_construction_values("?", "-", "-");
    }

    FileFormat format() const override { return FileFormat::PartitionFinder; }
    std::shared_ptr<Group> params() override;

protected:
    std::string configuration_name() const override;
    void write_configuration(const PathLike& path, const std::vector<Charset>& charsets) const override;
};

class IQTreeWriter : public PartitionWriter {
public:
    LOOMSET_PARAMS(IQTreeWriter, PartitionWriter,
                   Field("alignment", {.label = "Alignment File",
                                       .doc = "The name for the PHYLIP alignment file.\n"
                                              "The NEXUS configuration file will have the same base name.",
                                       .type = ValueType::text(),
                                       .default_value = "alignment.phy"}),
                   writer_params::include_full_markers_with_codons())

    explicit IQTreeWriter(FileType container) : PartitionWriter(container) {
        set_construction_values("?", "-", "-");
    }

    FileFormat format() const override { return FileFormat::IQTree; }
    std::shared_ptr<Group> params() override;

protected:
    std::string configuration_name() const override;
    void write_configuration(const PathLike& path, const std::vector<Charset>& charsets) const override;
};

namespace partition_finder {
// The PartitionFinder configuration: alignment file, linked branch lengths, MrBayes
// models, AICc selection, one data block per marker (per codon position for coding
// markers) and the greedy search.
void write_cfg(const PathLike& path, const std::vector<Charset>& charsets, const std::string& alignment);
}  // namespace partition_finder

namespace iqtree {
// The IQ-TREE partition file: a NEXUS file with the SETS block of the NEXUS writer.
void write_nexus(const PathLike& path, const std::vector<Charset>& charsets,
                 bool include_full_markers_with_codons = false);
// The configuration's name: `alignment` up to its first "." followed by ".nex".
std::string nexus_name(const std::string& alignment);
}  // namespace iqtree

}  // namespace loomset
