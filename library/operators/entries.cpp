/*
 * Scans a gene's column for rows that carry real characters, and pads entries to one length. Both
 * dropping operators share one scan, so they agree on what counts as empty. A nullopt result drops
 * the gene; a gene that needs no change is returned as it is, and otherwise a copy receives the
 * new column.
 */
#include "library/operators/entries.h"

#include <algorithm>
#include <array>

#include "library/model/sequence_utils.h"
#include "library/operators/operator_values.h"

namespace loomset {

namespace {

// The rows of the gene holding a character that is neither missing nor a gap, in order;
// with `first_only`, at most the first of them.
std::vector<std::size_t> find_informative_rows(const GeneSeries& gene, bool first_only) {
    // A table indexed by byte value makes each character test one lookup. The casts to unsigned
    // char keep bytes above 127 from becoming negative indices where char is signed.
    std::array<bool, 256> blank{};
    for (char c : gene.missing)
        blank[static_cast<unsigned char>(c)] = true;
    for (char c : gene.gap)
        blank[static_cast<unsigned char>(c)] = true;
    const Series& column = gene.column();
    std::vector<std::size_t> rows;
    if (!first_only) rows.reserve(column.size());
    for (std::size_t row = 0; row < column.size(); ++row) {
        auto text = column.sequence(row);
        if (!text) continue;
        // An empty text has no informative character either, which covers the last step.
        if (std::any_of(text->begin(), text->end(),
                        [&](char c) { return !blank[static_cast<unsigned char>(c)]; })) {
            rows.push_back(row);
            if (first_only) break;
        }
    }
    return rows;
}

}  // namespace

std::vector<std::size_t> informative_rows(const GeneSeries& gene) {
    return find_informative_rows(gene, false);
}

std::optional<GeneSeries> OpDropEmpty::call(const GeneSeries& gene) {
    auto rows = informative_rows(gene);
    if (rows.empty()) return std::nullopt;
    if (rows.size() == gene.column().size()) return gene;
    GeneSeries copy = gene.copy();
    copy.series = gene.column().select(rows);
    return copy;
}

std::optional<GeneSeries> OpDropIfAllEmpty::call(const GeneSeries& gene) {
    // One informative row settles the question, so the scan stops at the first.
    if (find_informative_rows(gene, true).empty()) return std::nullopt;
    return gene;
}

OpMakeUniform::OpMakeUniform(const Args& args) {
    update(args);
    // The result is discarded: the call is made for its ValueError, so that a bad padding fails
    // here and not on the first gene.
    optional_char_param(get("padding"), "padding");
}

std::optional<GeneSeries> OpMakeUniform::call(const GeneSeries& gene) {
    const auto padding = optional_char_param(get("padding"), "padding");
    if (!padding) return gene;
    const Series& column = gene.column();
    std::size_t longest = 0;
    // The largest size_t, so that the first entry sets the minimum.
    std::size_t shortest = static_cast<std::size_t>(-1);
    for (const auto& text : column.sequences()) {
        const std::size_t size = text ? text->size() : 0;
        longest = std::max(longest, size);
        // Absent and empty entries count as 0, so "ACGT" beside an absent entry gives shortest 0
        // and longest 4 and does not look uniform.
        shortest = std::min(shortest, text && size > 0 ? size : 0);
    }
    if (shortest == longest && longest > 0) return gene;  // already uniform, nothing absent or empty
    const bool at_start = gene.reading_frame < 0;

    SequenceList list;
    list.reserve(column.size());
    SequencePtr filler;  // one shared text for every absent or empty entry
    bool changed = false;
    for (const auto& text : column.sequences()) {
        // When longest is 0, a present empty text is kept here, while an absent entry still
        // becomes a present empty text through the filler.
        if (text && text->size() == longest) {
            list.push_back(text);
            continue;
        }
        changed = true;
        if (!text || text->empty()) {
            if (!filler) filler = make_sequence(std::string(longest, *padding));
            list.push_back(filler);
            continue;
        }
        list.push_back(padded_text(*text, longest, *padding, at_start));
    }
    if (!changed) return gene;
    GeneSeries copy = gene.copy();
    copy.series = column.with_sequences(std::move(list));
    return copy;
}

}  // namespace loomset
