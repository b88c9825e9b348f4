/*
 * Converts between lists of codon texts and 64-bit masks. Duplicates and differences of case
 * collapse into one bit, so the way back yields distinct codons in index order.
 */
#include "library/codons/codon_mask.h"

#include "library/util/error.h"

namespace loomset {

CodonMask CodonMask::from_codons(const std::vector<std::string>& codons) {
    CodonMask mask;
    for (const auto& codon : codons) {
        auto index = codon_index(codon);
        if (!index) throw ValueError("Not a codon: '" + codon + "'");
        mask.insert(*index);
    }
    return mask;
}

std::vector<std::string> CodonMask::codons() const {
    std::vector<std::string> out;
    for (int i = 0; i < 64; ++i) {
        if (contains(i)) out.push_back(codon_text(i));
    }
    return out;
}

}  // namespace loomset
