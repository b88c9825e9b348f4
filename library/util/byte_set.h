#pragma once
// A set of byte values with a fast "does this text hold any of them" scan.
//
// Operators scan every sequence of a dataset for a few characters (spaces, the missing
// and gap characters to translate) and usually find none; the scan compares 16 bytes at
// a time against each member instead of looking every byte up in a table. Counting the
// members in a text (the statistics of an export) works the same way.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace loomset {

class ByteSet {
public:
    ByteSet() = default;
    explicit ByteSet(std::string_view characters) {
        for (char c : characters)
            insert(c);
    }

    void insert(char c);
    void erase(char c);
    bool contains(char c) const { return table_[static_cast<unsigned char>(c)]; }
    bool empty() const { return size_ == 0; }

    // Position of the first byte of `text` in the set, or std::string_view::npos.
    std::size_t find_in(std::string_view text) const;
    bool any_in(std::string_view text) const { return find_in(text) != std::string_view::npos; }
    // Number of bytes of `text` in the set.
    std::size_t count_in(std::string_view text) const;

private:
    // Members beyond this many are found through the table alone.
    static constexpr std::size_t kVectorMembers = 8;

    std::array<bool, 256> table_{};
    std::array<std::uint8_t, 256> members_{};
    std::size_t size_ = 0;
};

}  // namespace loomset
