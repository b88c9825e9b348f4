#pragma once
// Reading combinations: the pairs (genetic code, reading frame) that a sequence, or every
// sequence of a marker column, allows. A frame with two or more stop codons of a table is
// ruled out for that table; one stop is tolerated, as it may be the terminal stop codon.

#include <compare>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "library/codons/genetic_code.h"
#include "library/codons/reading_frame.h"

namespace loomset {

struct ReadingCombination {
    GeneticCode code;
    ReadingFrame frame = ReadingFrame::Unknown;

    constexpr bool operator==(const ReadingCombination&) const = default;
    constexpr auto operator<=>(const ReadingCombination&) const = default;
};

using ReadingCombinations = std::set<ReadingCombination>;

// A marker column: one entry per sample, absent where the sample has no sequence. Absent
// entries are skipped by every function below.
using SequenceColumn = std::span<const std::optional<std::string>>;
using SequenceViewColumn = std::span<const std::optional<std::string_view>>;

// The combinations one sequence allows. With a known code: (code, frame) for each of the six
// frames not ruled out. With Unknown: (table, frame) for every loaded table and frame not ruled
// out, a table's stops being counted in each frame.
ReadingCombinations detect_reading_combinations(std::string_view sequence,
                                                GeneticCode code = GeneticCode::Unknown);

// The frames alone, in the order +1, +2, +3, -1, -2, -3; with Unknown, every frame that at least
// one table allows.
std::vector<ReadingFrame> detect_reading_frame(std::string_view sequence,
                                               GeneticCode code = GeneticCode::Unknown);

// The combinations allowed by every sequence of the column (all of them when it has none).
ReadingCombinations column_reading_combinations(SequenceColumn column,
                                                GeneticCode code = GeneticCode::Unknown);
ReadingCombinations column_reading_combinations(SequenceViewColumn column,
                                                GeneticCode code = GeneticCode::Unknown);

// Removes every combination for which some sequence of the column has no last codon in that
// frame, or one that is not (in any case) a stop of that table.
void filter_by_last_codons(SequenceColumn column, ReadingCombinations& combinations);
void filter_by_last_codons(SequenceViewColumn column, ReadingCombinations& combinations);

// The frames that occur in the combinations, in the order +1, +2, +3, -1, -2, -3.
std::vector<ReadingFrame> frames_of(const ReadingCombinations& combinations);

}  // namespace loomset
