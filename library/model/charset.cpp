#include "library/model/charset.h"

#include <algorithm>

namespace loomset {

namespace {

std::string replace_all(std::string text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Rotates right by `places` (negative: left), modulo 3.
void rotate_right(std::array<std::string, 3>& names, long places) {
    long shift = ((places % 3) + 3) % 3;
    std::rotate(names.begin(), names.begin() + (3 - shift) % 3, names.end());
}

}  // namespace

std::string CodonSet::str() const {
    return name + " = " + std::to_string(position) + "-" + std::to_string(position_end) + "\\3;";
}

std::string Charset::str() const {
    return name + " = " + std::to_string(position) + "-" + std::to_string(position_end()) + ";";
}

std::array<CodonSet, 3> Charset::codon_sets() const {
    std::array<std::string, 3> names;
    for (std::size_t i = 0; i < 3; ++i)
        names[i] = replace_all(codons[i], "**", name);
    long k = frame;
    if (k < 0) {
        k = -k;
        std::reverse(names.begin(), names.end());
        rotate_right(names, length % 3);
        // Column j of a reverse-strand charset in frame -k is the column the reverse
        // complement reads k - 1 places later than in frame -1, so the names move left.
        rotate_right(names, -(k - 1));
    } else {
        rotate_right(names, k - 1);
    }
    std::array<CodonSet, 3> sets;
    for (std::size_t i = 0; i < 3; ++i)
        sets[i] = CodonSet{names[i], position + static_cast<long>(i), position_end()};
    return sets;
}

}  // namespace loomset
