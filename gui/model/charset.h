#pragma once
// One marker of one input file as the wizard keeps it: what was read (name, counts, samples)
// and the decisions of the later pages (new name or deletion, align, trim, split by codon).
// Not the library's loomset::Charset, which is a column range of a concatenated matrix.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "gui/model/data_set.h"

namespace loomset::gui::model {

// "Yes" / "No" (and "Mixed" for files), as the Files page shows them.
inline constexpr const char* kYes = "Yes";
inline constexpr const char* kNo = "No";
inline constexpr const char* kMixed = "Mixed";

// Share of missing characters, 0.0 when there are none at all.
double missing_fraction(std::int64_t characters, std::int64_t characters_missing);

struct Charset {
    explicit Charset(std::string name) : name(name), translation(std::move(name)) {}

    std::string name;                     // as read from the file
    std::int64_t characters = 0;          // all sequence characters of the marker
    std::int64_t characters_missing = 0;  // of those, missing-data or gap symbols
    std::string uniform = kNo;            // "Yes" when all its sequences have one length
    std::shared_ptr<DataGroup> samples;   // samples with at least one other character
    // Pending name: equal to `name` keeps it, another text renames, nothing deletes.
    std::optional<std::string> translation;
    bool aligned = false;
    bool trimmed = false;
    bool split = false;

    std::int64_t nucleotides() const { return characters - characters_missing; }
    double missing() const { return missing_fraction(characters, characters_missing); }
    // The pending name, or the read one for a deleted marker. Views rename through
    // `translation`; there is deliberately no setter.
    const std::string& display_name() const { return translation ? *translation : name; }
    std::size_t samples_len() const { return samples ? samples->size() : 0; }
};

}  // namespace loomset::gui::model
