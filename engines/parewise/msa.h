#pragma once
// The alignment matrix that Parewise trims: rows of equal length, the sites kept and
// trimmed, and per-site statistics computed on first use and then kept.
// Not safe for concurrent use (the statistics are cached on first read).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engines/parewise/site_counts.h"
#include "engines/parewise/types.h"

namespace loomset::engines::parewise {

struct TrimmingStats {
    std::size_t alignment_length = 0;  // sites before trimming
    std::size_t output_length = 0;     // sites kept
    std::size_t trimmed_length = 0;    // their difference
    double trimmed_percentage = 0.0;   // trimmed / original * 100, rounded to 3 decimals

    using Value = std::variant<std::size_t, double>;
    // The four figures under their names, in the order above.
    std::vector<std::pair<std::string, Value>> summary() const;
};

class MSA {
public:
    struct Header {
        std::string id;
        std::string name;
        std::string description;
    };

    // Takes the records' characters without copying them. ValueError when the alignment has
    // no sequences or its rows differ in length.
    explicit MSA(Alignment alignment, GapChars gap_chars = DEFAULT_AA_GAP_CHARS);

    std::size_t original_length() const { return original_length_; }
    std::size_t row_count() const { return rows_.size(); }
    const std::vector<Header>& headers() const { return headers_; }
    const GapChars& gap_chars() const { return gap_chars_; }

    // Sets the sites to trim for `mode` and keeps all others. The gap-based modes need
    // `gap_threshold` (ValueError without one).
    void trim(TrimmingMode mode, std::optional<double> gap_threshold = std::nullopt);

    // 0-based, ascending.
    const std::vector<std::size_t>& site_positions_to_trim() const { return trim_; }
    const std::vector<std::size_t>& site_positions_to_keep() const { return keep_; }
    // "#" for each kept and "." for each trimmed site, over the original sites.
    std::string mask() const;

    // The kept sites of every row, as records in row order.
    Alignment to_bio_msa() const;

    const std::vector<double>& site_gappyness() const;
    const std::vector<SiteClassificationType>& site_classification_types() const;
    const std::vector<SiteFrequencies>& site_character_frequencies() const;
    // The automatic threshold from this alignment's gappyness.
    double smart_gap_threshold() const;
    TrimmingStats stats() const;

private:
    std::vector<std::string_view> row_views() const;
    void ensure_counts(bool classes) const;

    std::vector<Header> headers_;
    std::vector<std::string> rows_;
    std::size_t original_length_ = 0;
    GapChars gap_chars_;
    std::vector<std::size_t> keep_;
    std::vector<std::size_t> trim_;

    mutable std::vector<std::uint32_t> gap_counts_;  // set with gappyness_
    mutable std::optional<std::vector<double>> gappyness_;
    mutable std::optional<std::vector<SiteClassificationType>> classes_;
    mutable std::optional<std::vector<SiteFrequencies>> frequencies_;
};

// An MSA of the alignment's records, in order.
MSA create_msa(Alignment alignment, GapChars gap_chars = DEFAULT_AA_GAP_CHARS);

}  // namespace loomset::engines::parewise
