/*
 * Guesses whether an alignment holds nucleotides or amino acids by counting distinct residues in a
 * 256-entry table of seen bytes, and maps that type to its default gap characters.
 */
#include "engines/parewise/seq_type.h"

#include <array>

#include "library/util/error.h"

namespace loomset::engines::parewise {

namespace {

constexpr std::size_t kMinResidues = 200;

bool is_guess_gap(char c) {
    return c == '-' || c == '?' || c == '*';
}

// Marks the upper-cased residues of `seq`; returns how many residues it has.
std::size_t mark_residues(std::string_view seq, std::array<bool, 256>& seen) {
    std::size_t residues = 0;
    for (char c : seq) {
        if (is_guess_gap(c)) continue;
        auto b = static_cast<unsigned char>(c);
        if (b >= 'a' && b <= 'z') b = static_cast<unsigned char>(b - 32);
        seen[b] = true;
        ++residues;
    }
    return residues;
}

}  // namespace

SeqType get_seq_type(const Alignment& alignment) {
    if (alignment.empty()) throw ValueError("An alignment without sequences has no sequence type");
    std::array<bool, 256> seen{};
    // The first sequence alone decides when it is long enough, which spares reading the rest; 200
    // residues suffice, 199 do not.
    if (mark_residues(alignment.front().seq, seen) < kMinResidues) {
        seen = {};
        for (const auto& record : alignment)
            mark_residues(record.seq, seen);
    }
    std::size_t distinct = 0;
    for (bool s : seen)
        distinct += s ? 1 : 0;
    // A, C, G, T and N make 5 and still give `nt`; a sixth character such as R gives `aa`.
    return distinct > 5 ? SeqType::aa : SeqType::nt;
}

const GapChars& get_gap_chars(SeqType seq_type) {
    return seq_type == SeqType::nt ? DEFAULT_NT_GAP_CHARS : DEFAULT_AA_GAP_CHARS;
}

}  // namespace loomset::engines::parewise
