#pragma once
// The letters the Gblocks stages write per column, and the run-length blocks they work on.

#include <cstddef>

namespace loomset::engines::colsieve {

// Grade of a column by how many sequences share its most frequent residue.
enum class ConservationDegree : char {
    NonConserved = '?',
    Conserved = '$',
    HighlyConserved = '@',
};

// Final decision on a column.
enum class PositionVerdict : char {
    Accepted = '#',
    Rejected = '.',
};

// Letters of the gap log: a gappy column, any other column.
enum class GapCharacters : char {
    Gap = '-',
    Any = '.',
};

constexpr char letter(ConservationDegree d) {
    return static_cast<char>(d);
}
constexpr char letter(PositionVerdict v) {
    return static_cast<char>(v);
}
constexpr char letter(GapCharacters g) {
    return static_cast<char>(g);
}

// A run of consecutive columns with one letter (a grade or verdict letter); length >= 1.
struct Block {
    char letter;
    std::size_t length;

    bool operator==(const Block&) const = default;
};

}  // namespace loomset::engines::colsieve
