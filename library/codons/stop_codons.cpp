#include "library/codons/stop_codons.h"

#include "library/util/error.h"

namespace loomset {

namespace {

using codon_detail::base_code;
using codon_detail::complement_code;

// Calls visit(position, forward_index, reverse_index) for every position whose three characters
// are all A, C, G or T. One pass, no allocation: the hot loop of every frame detection.
template <typename Visit>
void scan_codons(std::string_view sequence, Visit&& visit) {
    const std::size_t length = sequence.size();
    if (length < 3) return;
    std::uint8_t a = base_code(sequence[0]);
    std::uint8_t b = base_code(sequence[1]);
    for (std::size_t i = 0; i + 3 <= length; ++i) {
        const std::uint8_t c = base_code(sequence[i + 2]);
        if ((a | b | c) <= 3) {
            const int forward = a * 16 + b * 4 + c;
            const int reverse = complement_code(c) * 16 + complement_code(b) * 4 + complement_code(a);
            visit(i, forward, reverse);
        }
        a = b;
        b = c;
    }
}

constexpr ReadingFrame forward_frame(std::size_t position) {
    return static_cast<ReadingFrame>(static_cast<int>(position % 3) + 1);
}

constexpr ReadingFrame reverse_frame(std::size_t length, std::size_t position) {
    return static_cast<ReadingFrame>(-(static_cast<int>((length - (position + 3)) % 3) + 1));
}

char complement_char(char c) {
    switch (c) {
        case 'A':
            return 'T';
        case 'T':
            return 'A';
        case 'C':
            return 'G';
        case 'G':
            return 'C';
        case 'a':
            return 't';
        case 't':
            return 'a';
        case 'c':
            return 'g';
        case 'g':
            return 'c';
        default:
            return c;
    }
}

// Start, in the sequence as stored, of the three characters that make the last codon in `frame`.
std::optional<std::size_t> last_codon_start(std::size_t length, ReadingFrame frame) {
    const int v = value(frame);
    if (v == 0) throw ValueError("The last codon needs a determined reading frame");
    const std::size_t offset = static_cast<std::size_t>((v > 0 ? v : -v) - 1);
    if (length < offset + 3) return std::nullopt;
    const std::size_t end = length - ((length - offset) % 3);
    // For a negative frame `end` counts in the reverse complement; its codon [end-3, end) is the
    // reverse complement of the stored characters [length-end, length-end+3).
    return v > 0 ? end - 3 : length - end;
}

}  // namespace

std::vector<StopCodonHit> detect_stop_codons(std::string_view sequence, CodonMask stops) {
    std::vector<StopCodonHit> hits;
    scan_codons(sequence, [&](std::size_t i, int forward, int) {
        if (stops.contains(forward)) hits.push_back({codon_text(forward), forward_frame(i), i});
    });
    return hits;
}

std::vector<StopCodonHit> detect_reverse_stop_codons(std::string_view sequence, CodonMask stops) {
    std::vector<StopCodonHit> hits;
    const std::size_t length = sequence.size();
    scan_codons(sequence, [&](std::size_t i, int, int reverse) {
        if (stops.contains(reverse)) hits.push_back({codon_text(reverse), reverse_frame(length, i), i});
    });
    return hits;
}

std::optional<std::string> last_codon(std::string_view sequence, ReadingFrame frame) {
    auto start = last_codon_start(sequence.size(), frame);
    if (!start) return std::nullopt;
    const char* p = sequence.data() + *start;
    if (value(frame) > 0) return std::string(p, 3);
    return std::string{complement_char(p[2]), complement_char(p[1]), complement_char(p[0])};
}

namespace codon_detail {

void count_stops(std::string_view sequence, CodonMask mask, StopCounts& counts) {
    const std::size_t length = sequence.size();
    if (length < 3 || mask.empty()) return;
    // Stops are rare, so the frame arithmetic is done only for a hit.
    scan_codons(sequence, [&](std::size_t i, int forward, int reverse) {
        if (mask.contains(forward)) ++counts[i % 3][static_cast<std::size_t>(forward)];
        if (mask.contains(reverse)) ++counts[3 + (length - 3 - i) % 3][static_cast<std::size_t>(reverse)];
    });
}

std::optional<int> last_codon_index(std::string_view sequence, ReadingFrame frame) {
    auto start = last_codon_start(sequence.size(), frame);
    if (!start) return std::nullopt;
    const char* p = sequence.data() + *start;
    if (value(frame) > 0) return codon_index(p[0], p[1], p[2]);
    auto stored = codon_index(p[0], p[1], p[2]);
    if (!stored) return std::nullopt;
    // Reverse complement of the index: complement each base and swap first and last.
    const int x = *stored >> 4, y = (*stored >> 2) & 3, z = *stored & 3;
    return complement_code(static_cast<std::uint8_t>(z)) * 16 +
           complement_code(static_cast<std::uint8_t>(y)) * 4 + complement_code(static_cast<std::uint8_t>(x));
}

}  // namespace codon_detail

}  // namespace loomset
