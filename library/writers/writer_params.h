#pragma once
// The declared parameters of the writers. The export page builds its editors from these
// declarations, so keys, labels, help texts, lists and defaults are kept exactly.

#include "library/model/field.h"

namespace loomset::writer_params {

// Every writer.
Field text_case();
Field padding();
Field translate_missing();
Field translate_gap();
Field sanitize();
// Gene writers (FASTA, PHYLIP, ALI in any container).
Field drop_empty();
// NEXUS writer.
Field justification();
Field separator();
// NEXUS and container writers.
Field adjust_frames();
// NEXUS and IQ-TREE writers.
Field include_full_markers_with_codons();
// Tab writer.
Field sequence_prefix();
Field spreadsheet();

}  // namespace loomset::writer_params
