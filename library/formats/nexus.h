#pragma once
// Interleaved NEXUS files: a DATA block with one interleave block per marker, and a SETS
// block whose character sets name each marker's columns (and, for coding markers, each
// codon position).
// Writing declares DATATYPE=DNA, RNA when U occurs and T does not, or Protein when a
// letter that is no nucleotide code occurs; a file cannot hold both nucleotides and
// amino acids. INTERLEAVE is written bare, as IQ-TREE requires. FORMAT declares one MISSING
// and one GAP character ("?" and "-" when the genes have them). Lower-case ambiguity codes,
// which IQ-TREE refuses, are written in upper case, also after the writer's "Lowercase".
// Reading keeps to what this module writes: one interleave block per charset, in charset
// order; charset positions are single ranges ("a-b"); codon sets ("a-b\3") are skipped.
// A matrix the charsets do not name block by block is read as one gene named after the file.
// Not supported: CHARACTERS, TAXA and other blocks (ignored; a matrix passed over is
// reported), FORMAT MATCHCHAR and polymorphism or uncertainty sets ("(0,1)", "{AG}";
// both refused), EQUATE, sequential matrices wrapped over several lines, charsets given
// as lists of columns or by label, the underscore-for-space convention.

#include <string>

#include "library/files/path_like.h"
#include "library/model/gene_dataframe.h"
#include "library/model/gene_stream.h"
#include "library/model/text_enums.h"

namespace loomset::nexus {

// Writes the stream prepared by the NEXUS writer (one-level keys, every gene covering the
// same samples, equal lengths within a gene) as one file, creating or replacing it.
void stream_to_path(GeneStream stream, const PathLike& path,
                    Justification justification = Justification::Left, const std::string& separator = " ",
                    bool include_full_markers_with_codons = false);

// The genes of the file as columns keyed by "seqid".
GeneDataFrame dataframe_from_path(const PathLike& path);
GeneStream stream_from_path(const PathLike& path);

// A name as a NEXUS word: unchanged when it is a plain word, else in single quotes with
// inner quotes doubled.
std::string nexus_word(const std::string& name);

}  // namespace loomset::nexus
