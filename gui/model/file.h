#pragma once
// One input path as the wizard lists it: its format, counts, samples and markers.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/model/charset.h"
#include "gui/model/data_set.h"
#include "gui/model/ordered_map.h"

namespace loomset::gui::model {

using Charsets = OrderedMap<std::string, std::shared_ptr<Charset>>;

struct File {
    explicit File(std::filesystem::path path) : path(std::move(path)) {}

    std::filesystem::path path;         // as the user gave it
    std::optional<std::string> format;  // short label ("Fasta", "Multi-Ali", ...)
    std::int64_t characters = 0;
    std::int64_t characters_missing = 0;
    std::string uniform = kNo;           // "Yes", "No" or "Mixed"
    std::shared_ptr<DataGroup> samples;  // union of its markers' samples
    Charsets charsets;                   // its markers in reading order
    // A folder's or archive's entries left out as holding no sequence data (relative names).
    std::vector<std::string> skipped;

    // Last component of the path ("COI.fas"; a folder's own name).
    std::string name() const;
    std::int64_t nucleotides() const { return characters - characters_missing; }
    double missing() const { return missing_fraction(characters, characters_missing); }
    std::size_t samples_len() const { return samples ? samples->size() : 0; }
};

}  // namespace loomset::gui::model
