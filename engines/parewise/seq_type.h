#pragma once
// Guessing an alignment's sequence type and its default gap characters.

#include "engines/parewise/types.h"

namespace loomset::engines::parewise {

// `aa` when the residues (gaps "-", "?", "*" removed, upper-cased) of the first sequence, or
// of all sequences when the first has fewer than 200, hold more than 5 distinct characters;
// `nt` otherwise. ValueError for an alignment without sequences.
SeqType get_seq_type(const Alignment& alignment);

// DEFAULT_NT_GAP_CHARS for `nt`, DEFAULT_AA_GAP_CHARS otherwise.
const GapChars& get_gap_chars(SeqType seq_type);

}  // namespace loomset::engines::parewise
