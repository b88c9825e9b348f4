#pragma once
// Stop codons in one sequence, on both strands, and the last codon of a sequence in a frame.
//
// The sequence is taken as stored: gaps and other characters are not skipped (a codon split by
// a gap is no stop), letters match without regard to case, and every start position is tried,
// so overlapping stops all count.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/codons/codon_mask.h"
#include "library/codons/reading_frame.h"

namespace loomset {

struct StopCodonHit {
    std::string codon;     // upper case; on the reverse strand, the reverse complement as read
    ReadingFrame frame;    // +1..+3 forward, -1..-3 reverse
    std::size_t position;  // 0-based start of the three characters in the sequence as stored

    bool operator==(const StopCodonHit&) const = default;
};

// Forward stops in order of position: the codon at i is in frame (i mod 3) + 1.
std::vector<StopCodonHit> detect_stop_codons(std::string_view sequence, CodonMask stops);
// Reverse-strand stops in order of position: the reverse complement of the three characters at i,
// in frame -(((L - (i + 3)) mod 3) + 1), so a stop ending at the last character is in frame -1.
std::vector<StopCodonHit> detect_reverse_stop_codons(std::string_view sequence, CodonMask stops);

// The last complete codon of `sequence` in `frame`, or nothing when the sequence is too short.
// For a negative frame it is the last codon of the reverse complement (A/T and C/G swapped in
// either case, other characters kept), so it is read from the start of the sequence as stored.
// Throws ValueError for ReadingFrame::Unknown.
std::optional<std::string> last_codon(std::string_view sequence, ReadingFrame frame);

namespace codon_detail {

// Number of stops found per frame and codon; frames at positions 0..5 for +1, +2, +3, -1, -2, -3.
using StopCounts = std::array<std::array<std::uint32_t, 64>, 6>;

// Adds the stops of `mask` found on both strands of `sequence` to `counts`.
void count_stops(std::string_view sequence, CodonMask mask, StopCounts& counts);

// Codon index of last_codon(sequence, frame), or nothing when there is none or it is not made of
// A, C, G and T.
std::optional<int> last_codon_index(std::string_view sequence, ReadingFrame frame);

}  // namespace codon_detail

}  // namespace loomset
