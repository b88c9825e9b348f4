/*
 * Finds which pairs of genetic code and reading frame a sequence or a whole column allows. A
 * Search fixes the tables to cover, rule_out() clears flags in an array of tables times six
 * frames, and to_combinations() turns the flags still set into pairs. A column carries the same
 * flags from one sequence to the next, so a pair has to survive them all. The last-codon filter
 * narrows such a set further by how the sequences end, and frames_of() reduces pairs to distinct
 * frames.
 */
#include "library/codons/reading_combinations.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "library/codons/stop_codons.h"

namespace loomset {

namespace {

using codon_detail::StopCounts;

// Position 0..5 of a determined frame in kSixFrames.
std::size_t six_position(ReadingFrame frame) {
    // Both callers sort out Unknown beforehand, as it has no place among the six.
    return frame_position(frame) - 1;
}

// The tables a search covers: the one of a known code, or all of them for Unknown.
struct Search {
    // The ids and stops run in parallel: one table index picks the same table in both.
    std::vector<int> ids;
    std::vector<CodonMask> stops;
    // The union of the stops lets one counting pass per sequence serve all covered tables; each
    // table then picks its own stops out of the counts.
    CodonMask any_stop;

    explicit Search(GeneticCode code) {
        if (!code.is_unknown()) {
            ids.push_back(code.id());
            stops.push_back(code.stop_mask());
            any_stop = stops.back();
            return;
        }
        const auto& tables = genetic_code_tables();
        ids = tables.ids;
        stops = tables.stop_masks;
        any_stop = tables.any_stop;
    }

    std::size_t size() const { return ids.size() * kSixFrames.size(); }
};

// Clears in `allowed` (table-major, frames in kSixFrames order) the combinations that `sequence`
// rules out. Allocation-free; `counts` is scratch space.
void rule_out(const Search& search, std::string_view sequence, StopCounts& counts,
              std::vector<std::uint8_t>& allowed) {
    // The scratch array is reused for the whole column, so each sequence has to start from zero
    // counts.
    for (auto& frame : counts)
        frame.fill(0);
    codon_detail::count_stops(sequence, search.any_stop, counts);
    for (std::size_t t = 0; t < search.ids.size(); ++t) {
        const std::uint64_t bits = search.stops[t].bits();
        for (std::size_t f = 0; f < kSixFrames.size(); ++f) {
            std::uint32_t found = 0;
            // Clearing the lowest set bit on each turn visits only the table's own stops. For TAA,
            // TAG and TGA the loop reads the counts at 10, 11 and 14.
            for (std::uint64_t rest = bits; rest != 0; rest &= rest - 1) {
                found += counts[f][static_cast<std::size_t>(std::countr_zero(rest))];
            }
            // A single stop leaves the pair allowed, while two rule it out even when they are
            // different codons: one TAA and one TGA make 2. The flag of table 2 and frame 3 sits
            // at 2 * 6 + 3 = 15. Flags are only cleared here, so the order of the sequences does
            // not change the result.
            if (found >= 2) allowed[t * kSixFrames.size() + f] = 0;
        }
    }
}

ReadingCombinations to_combinations(const Search& search, const std::vector<std::uint8_t>& allowed) {
    ReadingCombinations out;
    for (std::size_t t = 0; t < search.ids.size(); ++t) {
        const GeneticCode code(search.ids[t]);
        for (std::size_t f = 0; f < kSixFrames.size(); ++f) {
            if (allowed[t * kSixFrames.size() + f]) out.insert({code, kSixFrames[f]});
        }
    }
    return out;
}

template <typename Column>
ReadingCombinations column_combinations(const Column& column, GeneticCode code) {
    const Search search(code);
    // Every pair starts out allowed, so a column without sequences returns the full set.
    std::vector<std::uint8_t> allowed(search.size(), 1);
    StopCounts counts;
    for (const auto& entry : column) {
        // A missing entry is no evidence against a pair, whereas an empty text still goes through
        // the count.
        if (!entry) continue;
        rule_out(search, *entry, counts, allowed);
        // Nothing can come back once everything is ruled out.
        if (std::none_of(allowed.begin(), allowed.end(), [](std::uint8_t a) { return a != 0; })) break;
    }
    return to_combinations(search, allowed);
}

template <typename Column>
void filter_last_codons(const Column& column, ReadingCombinations& combinations) {
    // Each combination with its table's stops, looked up once rather than per sequence.
    std::vector<std::pair<ReadingCombination, CodonMask>> live;
    live.reserve(combinations.size());
    for (const auto& combination : combinations)
        live.emplace_back(combination, combination.code.stop_mask());
    for (const auto& entry : column) {
        if (live.empty()) break;
        if (!entry) continue;
        // The last codons are worked out once per sequence and frame, then shared by all pairs
        // still live.
        std::array<std::optional<int>, 6> last;
        for (std::size_t f = 0; f < kSixFrames.size(); ++f) {
            last[f] = codon_detail::last_codon_index(*entry, kSixFrames[f]);
        }
        // A pair stays only if this sequence, read in the pair's frame, has a last codon that is a
        // stop in the pair's own table. A pair with the Unknown code has an empty mask and so
        // falls at the first sequence.
        std::erase_if(live, [&](const auto& item) {
            if (item.first.frame == ReadingFrame::Unknown) return true;
            const auto& codon = last[six_position(item.first.frame)];
            return !codon || !item.second.contains(*codon);
        });
    }
    // The set is rebuilt from the survivors. When the column has no sequences, nothing was erased
    // and the same pairs go back in.
    combinations.clear();
    for (const auto& item : live)
        combinations.insert(item.first);
}

}  // namespace

ReadingCombinations detect_reading_combinations(std::string_view sequence, GeneticCode code) {
    const Search search(code);
    std::vector<std::uint8_t> allowed(search.size(), 1);
    StopCounts counts;
    rule_out(search, sequence, counts, allowed);
    return to_combinations(search, allowed);
}

std::vector<ReadingFrame> detect_reading_frame(std::string_view sequence, GeneticCode code) {
    return frames_of(detect_reading_combinations(sequence, code));
}

ReadingCombinations column_reading_combinations(SequenceColumn column, GeneticCode code) {
    return column_combinations(column, code);
}

ReadingCombinations column_reading_combinations(SequenceViewColumn column, GeneticCode code) {
    return column_combinations(column, code);
}

void filter_by_last_codons(SequenceColumn column, ReadingCombinations& combinations) {
    filter_last_codons(column, combinations);
}

void filter_by_last_codons(SequenceViewColumn column, ReadingCombinations& combinations) {
    filter_last_codons(column, combinations);
}

std::vector<ReadingFrame> frames_of(const ReadingCombinations& combinations) {
    // Flags by position drop the repeats between codes and fix the order: P1 under two codes and
    // N2 under one give P1, N2, whatever order the pairs come in.
    std::array<bool, 6> present{};
    for (const auto& combination : combinations) {
        if (combination.frame != ReadingFrame::Unknown) present[six_position(combination.frame)] = true;
    }
    std::vector<ReadingFrame> out;
    for (std::size_t f = 0; f < kSixFrames.size(); ++f) {
        if (present[f]) out.push_back(kSixFrames[f]);
    }
    return out;
}

}  // namespace loomset
