/*
 * Reverses and complements sequence texts, strips prefixes, and pads gene columns until their
 * entries are equally long. The complement table is built at compile time, so a lookup is one
 * array read. Filling a column takes two passes: the first finds the longest entry, the second
 * shares the texts that already fit and builds new ones for the rest.
 */
#include "library/model/sequence_utils.h"

#include <algorithm>
#include <array>

namespace loomset {

namespace {

constexpr std::array<char, 256> make_complements() {
    std::array<char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = static_cast<char>(c);
    constexpr std::string_view pairs[] = {"AT", "CG", "RY", "KM", "BV", "DH"};
    // Each pair is written in both directions and both cases: "RY" maps R to Y, Y to R, r to y and
    // y to r. Other bytes keep the identity mapping set above.
    for (auto pair : pairs) {
        for (int lower = 0; lower < 2; ++lower) {
            char a = static_cast<char>(pair[0] + lower * ('a' - 'A'));
            char b = static_cast<char>(pair[1] + lower * ('a' - 'A'));
            table[static_cast<unsigned char>(a)] = b;
            table[static_cast<unsigned char>(b)] = a;
        }
    }
    return table;
}

constexpr std::array<char, 256> kComplements = make_complements();

}  // namespace

std::string reverse_complement(std::string_view text) {
    std::string out(text.rbegin(), text.rend());
    // "AACG" arrives here as "GCAA" and leaves as "CGTT". The cast keeps bytes above 127 from
    // becoming negative indexes.
    for (char& c : out)
        c = kComplements[static_cast<unsigned char>(c)];
    return out;
}

std::string_view removeprefix(std::string_view text, std::string_view prefix) {
    if (text.starts_with(prefix)) text.remove_prefix(prefix.size());
    return text;
}

SequencePtr padded_text(std::string_view text, std::size_t length, char filler, bool at_start) {
    std::string padded;
    padded.reserve(length);
    // The subtraction is unsigned, so `length` must not be below the text's size.
    if (at_start) padded.append(length - text.size(), filler);
    padded.append(text);
    if (!at_start) padded.append(length - text.size(), filler);
    return make_sequence(std::move(padded));
}

Series fill_empty(const Series& column, char filler) {
    std::size_t longest = 0;
    bool absent = false;
    for (const auto& p : column.sequences()) {
        if (p)
            longest = std::max(longest, p->size());
        else
            absent = true;
    }
    SequencePtr padding;
    SequenceList list;
    list.reserve(column.size());
    bool changed = absent;
    for (const auto& p : column.sequences()) {
        // Tested before emptiness, so when the longest entry is itself empty, empty texts are kept
        // and only absent ones are replaced.
        if (p && p->size() == longest) {
            list.push_back(p);
        } else if (!p || p->empty()) {
            // Made on first need, then shared by every absent or empty row.
            if (!padding) padding = make_sequence(std::string(longest, filler));
            list.push_back(padding);
            changed = true;
        } else {
            list.push_back(padded_text(*p, longest, filler));
            changed = true;
        }
    }
    if (!changed) return column;
    return column.with_sequences(std::move(list));
}

bool has_uniform_length(const Series& column) {
    bool any = false;
    std::size_t shortest = 0;
    std::size_t longest = 0;
    for (const auto& p : column.sequences()) {
        if (!p) continue;
        if (!any) {
            shortest = longest = p->size();
            any = true;
        } else {
            shortest = std::min(shortest, p->size());
            longest = std::max(longest, p->size());
        }
    }
    return any && shortest == longest;
}

}  // namespace loomset
