/*
 * Two operators cut columns out of a gene's alignment: each gathers the rows that hold a sequence,
 * gets a column mask from its engine, logs it and returns a copy of the gene with the trimmed
 * sequences. A gene's name joins `genes` only once its trimming has gone through. The Parewise
 * operator may fill in its own options during a call, so the first gene with sequences can affect
 * later ones.
 */
#include "engines/trim_operators/trim_operators.h"

#include "engines/colsieve/colsieve.h"
#include "engines/parewise/msa.h"
#include "engines/parewise/seq_type.h"
#include "library/util/error.h"
#include "library/util/output.h"

namespace loomset::engines {

namespace {

// Genes without any sequence pass unchanged; the log still names them.
bool has_sequences(const GeneSeries& gene) {
    if (!gene.series) return false;
    for (std::size_t row = 0; row < gene.series->size(); ++row)
        if (gene.series->has(row)) return true;
    return false;
}

// Also reached for a gene with no series, whose name is then empty and whose line reads ": N/A".
void log_mask(const GeneSeries& gene, const std::string& mask) {
    print((gene.series ? gene.series->name() : std::string()) + ": " + mask);
    print("");
}

}  // namespace

std::optional<GeneSeries> OpTrimGblocks::call(const GeneSeries& gene) {
    if (!has_sequences(gene)) {
        log_mask(gene, "N/A");
        return gene;
    }
    // A fresh copy: the thresholds derived from one marker's sequence count must not
    // carry over to the next.
    colsieve::Options options = options_;
    const Series& column = gene.column();
    std::vector<std::string_view> rows;
    // Rows without a sequence have no say in the mask; `rows` holds views, not copies.
    for (std::size_t row = 0; row < column.size(); ++row)
        if (auto text = column.sequence(row)) rows.push_back(*text);
    std::string mask = colsieve::compute_mask(std::span<const std::string_view>(rows), options);
    log_mask(gene, mask);
    GeneSeries copy = gene.copy();
    copy.series = column.transform([&](std::string_view text) -> std::optional<std::string> {
        return colsieve::trim_sequence(text, mask);
    });
    genes.add(column.name());
    return copy;
}

// An absent key keeps the default, but an empty "gap_characters" clears the set, which makes
// OpTrimParewise::call choose one by sequence type.
ParewiseOptions ParewiseOptions::from_map(const std::map<std::string, Value>& map) {
    ParewiseOptions options;
    if (auto it = map.find("mode"); it != map.end())
        options.mode = parewise::trimming_mode_from_name(it->second.as_text());
    if (auto it = map.find("gap_characters"); it != map.end()) {
        const std::string& text = it->second.as_text();
        options.gap_characters.assign(text.begin(), text.end());
    }
    if (auto it = map.find("gaps"); it != map.end() && !it->second.is_none())
        options.gaps = it->second.as_real();
    return options;
}

// OpTrimParewise::call dereferences the result untested, having already returned for genes without
// sequences.
std::optional<parewise::GapChars> default_gap_characters(const GeneSeries& gene) {
    if (!has_sequences(gene)) return std::nullopt;
    const Series& column = gene.column();
    parewise::Alignment alignment;
    for (std::size_t row = 0; row < column.size(); ++row)
        if (auto text = column.sequence(row)) alignment.push_back({"", "", "", std::string(*text)});
    return parewise::get_gap_chars(parewise::get_seq_type(alignment));
}

std::optional<GeneSeries> OpTrimParewise::call(const GeneSeries& gene) {
    if (!has_sequences(gene)) {
        log_mask(gene, "N/A");
        return gene;
    }
    const Series& column = gene.column();
    parewise::Alignment alignment;
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < column.size(); ++row) {
        auto text = column.sequence(row);
        if (!text) continue;
        std::string id = key_text(column.key(row));
        alignment.push_back({id, id, "", std::string(*text)});
        rows.push_back(row);
    }
    // Without a gap definition the alignment's sequence type decides, once for all genes.
    if (options_.gap_characters.empty()) options_.gap_characters = *default_gap_characters(gene);
    parewise::MSA msa(std::move(alignment), options_.gap_characters);
    std::optional<double> gaps = options_.gaps;
    // The smart threshold comes from this alignment and overrides a configured one; it stays in
    // the local `gaps`, so the next gene gets its own.
    if (parewise::is_smart_gap(options_.mode)) gaps = msa.smart_gap_threshold();
    msa.trim(options_.mode, parewise::is_gap_based(options_.mode) ? gaps : std::nullopt);

    auto trimmed = msa.to_bio_msa();
    std::vector<std::optional<std::string>> sequences(column.size());
    // `rows` maps alignment positions back to series rows: with sequences in rows 0 and 2 of
    // three, trimmed[1] goes to row 2 and row 1 stays without one.
    for (std::size_t i = 0; i < rows.size(); ++i)
        sequences[rows[i]] = std::move(trimmed[i].seq);
    log_mask(gene, msa.mask());
    GeneSeries copy = gene.copy();
    copy.series = column.with_sequences(std::move(sequences));
    genes.add(column.name());
    return copy;
}

}  // namespace loomset::engines
