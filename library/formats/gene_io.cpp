/*
 * Gathers the FASTA, PHYLIP and ALI functions in one constant table, which gene_ios() exposes
 * whole and gene_io() searches by format, so callers pick a module by value.
 */
#include "library/formats/gene_io.h"

#include <array>
#include <string>

#include "library/formats/ali.h"
#include "library/formats/fasta.h"
#include "library/formats/phylip.h"
#include "library/util/error.h"

namespace loomset {

namespace {

constexpr std::array<GeneIO, 3> kGeneIOs = {{
    {FileFormat::Fasta, fasta::gene_from_path, fasta::gene_from_bytes, fasta::gene_to_path,
     fasta::rows_to_path},
    {FileFormat::Phylip, phylip::gene_from_path, phylip::gene_from_bytes, phylip::gene_to_path,
     phylip::rows_to_path},
    {FileFormat::Ali, ali::gene_from_path, ali::gene_from_bytes, ali::gene_to_path, ali::rows_to_path},
}};

}  // namespace

std::span<const GeneIO> gene_ios() {
    return kGeneIOs;
}

// The reference points into the static table, so it stays valid throughout; a format without an
// entry ends in the throw.
const GeneIO& gene_io(FileFormat format) {
    for (const GeneIO& io : kGeneIOs)
        if (io.format == format) return io;
    throw InternalError("no gene format module for " + std::string(description(format)));
}

}  // namespace loomset
