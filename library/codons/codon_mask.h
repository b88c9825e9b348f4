#pragma once
// Codons as small integers and sets of codons as 64-bit masks, so that stop-codon scans over
// long sequences need no allocation and no string comparison.
//
// A codon's index follows NCBI's table order: bases T, C, A, G (0..3), first base slowest,
// so TTT is 0, TTC is 1, ... GGG is 63.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace loomset {

namespace codon_detail {

inline constexpr std::uint8_t kNoBase = 0xFF;

// Base code of each byte, without regard to case; kNoBase for anything else (gaps, N, U, ...).
inline constexpr std::array<std::uint8_t, 256> kBaseCodes = [] {
    std::array<std::uint8_t, 256> codes{};
    codes.fill(kNoBase);
    codes['T'] = codes['t'] = 0;
    codes['C'] = codes['c'] = 1;
    codes['A'] = codes['a'] = 2;
    codes['G'] = codes['g'] = 3;
    return codes;
}();

inline constexpr char kBases[4] = {'T', 'C', 'A', 'G'};

constexpr std::uint8_t base_code(char c) {
    return kBaseCodes[static_cast<unsigned char>(c)];
}

// In the T, C, A, G coding the complement of a base flips bit 1 (T<->A, C<->G).
constexpr std::uint8_t complement_code(std::uint8_t code) {
    return code ^ 2U;
}

}  // namespace codon_detail

// Index of the codon spelled by three characters, or nothing when one is not A, C, G or T.
constexpr std::optional<int> codon_index(char a, char b, char c) {
    using namespace codon_detail;
    const std::uint8_t x = base_code(a), y = base_code(b), z = base_code(c);
    if ((x | y | z) > 3) return std::nullopt;
    return x * 16 + y * 4 + z;
}

// Index of a three-letter codon text; nothing for any other text.
constexpr std::optional<int> codon_index(std::string_view codon) {
    if (codon.size() != 3) return std::nullopt;
    return codon_index(codon[0], codon[1], codon[2]);
}

// The upper-case text of a codon index (0..63).
inline std::string codon_text(int index) {
    using codon_detail::kBases;
    return {kBases[(index >> 4) & 3], kBases[(index >> 2) & 3], kBases[index & 3]};
}

// A set of codons.
class CodonMask {
public:
    constexpr CodonMask() = default;
    constexpr explicit CodonMask(std::uint64_t bits) : bits_(bits) {}
    // The codons of the texts; throws ValueError for a text that is not a codon of A, C, G, T.
    static CodonMask from_codons(const std::vector<std::string>& codons);

    constexpr bool contains(int index) const { return (bits_ >> index) & 1U; }
    bool contains(std::string_view codon) const {
        auto index = codon_index(codon);
        return index && contains(*index);
    }
    constexpr void insert(int index) { bits_ |= std::uint64_t{1} << index; }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr std::uint64_t bits() const { return bits_; }
    // The codons, upper case, in table order.
    std::vector<std::string> codons() const;

    constexpr CodonMask operator|(CodonMask other) const { return CodonMask(bits_ | other.bits_); }
    constexpr bool operator==(const CodonMask&) const = default;

private:
    std::uint64_t bits_ = 0;
};

}  // namespace loomset
