/*
 * Joins genes into one table by sample key and hands them back as single genes or as a stream.
 * Cells are stored by stored row, a number that stays fixed once a key is added, while order_
 * lists the stored rows in table order, so sorting moves no cells. add_gene first has locate_rows
 * check and map the incoming keys, then add_rows appends the new ones, after which the columns
 * must be lengthened to match. A gene whose name is already present goes to merge_duplicate
 * instead. A null cell means absent, which differs from a present but empty text, and has_absent_
 * records that nulls may exist.
 */
#include "library/model/gene_dataframe.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

#include "library/model/sequence_utils.h"

namespace loomset {

namespace {

// One shared empty sequence for every filled cell, so filling a gap costs a pointer and not a new
// text.
const SequencePtr& empty_text() {
    static const SequencePtr text = make_sequence("");
    return text;
}

// Decides whether two genes of the same name may be merged. Only these five settings count; the
// column is not compared.
bool same_metadata(const GeneSeries& a, const GeneSeries& b) {
    return a.genetic_code == b.genetic_code && a.reading_frame == b.reading_frame &&
           a.codon_names == b.codon_names && a.missing == b.missing && a.gap == b.gap;
}

}  // namespace

GeneDataFrame::GeneDataFrame(SampleIndex rows, std::vector<Column> columns, const GeneSeries& metadata) {
    levels_ = std::move(rows.levels);
    keys_ = std::move(rows.keys);
    for (std::size_t row = 0; row < keys_.size(); ++row) {
        // emplace leaves the map alone and reports false when the key is already there, which is
        // how a repeated key is noticed.
        if (!row_of_.emplace(keys_[row], row).second)
            throw ValueError("Duplicate sample key '" + key_text(keys_[row]) + "'");
    }
    order_.resize(keys_.size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    sorted_ = std::is_sorted(keys_.begin(), keys_.end());
    // The templates hold metadata only. Dropping the series keeps each one from holding on to a
    // column that the frame stores itself.
    GeneSeries meta = metadata;
    meta.series.reset();
    for (auto& column : columns) {
        if (column.cells.size() != keys_.size())
            throw ValueError("Column '" + column.name + "' has " + std::to_string(column.cells.size()) +
                             " cells for " + std::to_string(keys_.size()) + " rows");
        if (column_of_.contains(column.name)) throw ValueError("Duplicate gene: " + column.name);
        Stored stored{column.name, {}};
        stored.cells.reserve(column.cells.size());
        for (auto& cell : column.cells) {
            // A cell without a value becomes null, while an empty string becomes a present, empty
            // text.
            if (!cell) has_absent_ = true;
            stored.cells.push_back(cell ? make_sequence(std::move(*cell)) : nullptr);
        }
        column_of_.emplace(column.name, columns_.size());
        genes_.push_back(column.name);
        templates_.emplace(column.name, meta);
        columns_.push_back(std::move(stored));
    }
}

GeneDataFrame GeneDataFrame::from_stream(GeneStream stream, std::string_view filler) {
    if (filler.size() > 1) throw InternalError("filler must be one character, not " + quote(filler));
    GeneDataFrame frame;
    for (const auto& gene : stream)
        frame.add_gene(gene);
    // Padding waits until the last gene is in, because later genes can add rows and lengthen a
    // column of the same name.
    if (!filler.empty()) frame.fill_empty(filler[0]);
    return frame;
}

std::vector<std::size_t> GeneDataFrame::locate_rows(const GeneSeries& gene,
                                                    const std::optional<GeneSeries>& existing) const {
    const Series& series = gene.column();
    std::vector<std::size_t> rows(series.size(), kNewRow);
    // Repeats among known rows are found by stamping the rows; only keys that are new to
    // the table go into a set (looked at in place, not copied).
    stamps_.resize(keys_.size(), 0);
    // A row counts as seen in this call when its stamp equals stamp_, so the stamps need no
    // clearing between calls. With stamp_ at 7, the first meeting with row 2 writes 7 there and a
    // second one finds it. When the counter wraps to 0, which marks rows never seen, old stamps
    // could match again, so all are cleared and counting restarts at 1.
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0);
        stamp_ = 1;
    }
    struct Hash {
        std::size_t operator()(const SampleKey* key) const noexcept { return SampleKeyHash{}(*key); }
    };
    struct Equal {
        bool operator()(const SampleKey* a, const SampleKey* b) const noexcept { return *a == *b; }
    };
    std::unordered_set<const SampleKey*, Hash, Equal> fresh;
    for (std::size_t i = 0; i < series.size(); ++i) {
        const SampleKey& key = series.key(i);
        bool repeated = false;
        if (auto it = row_of_.find(key); it != row_of_.end()) {
            // The existing column of a duplicate covers every row, so any known key repeats.
            repeated = existing || stamps_[it->second] == stamp_;
            stamps_[it->second] = stamp_;
            rows[i] = it->second;
        } else {
            repeated = !fresh.insert(&key).second;
        }
        if (!repeated) continue;
        // Both errors are thrown before the callers change any rows or columns, which is what
        // leaves the frame as it was after a failed join.
        if (existing)
            throw BadGeneJoin("Duplicate index for duplicate gene '" + series.name() + "'", existing, gene);
        throw BadGeneJoin("Duplicate index for gene '" + series.name() + "'", std::nullopt, gene);
    }
    return rows;
}

// Replaces levels and rows with those of the series, in the series' own order. The keys must
// already be known to be unique, since emplace would silently skip a repeat and leave keys_ and
// row_of_ out of step.
void GeneDataFrame::reset_rows(const Series& series) {
    levels_ = series.levels();
    keys_ = series.index().keys;
    row_of_.clear();
    for (std::size_t row = 0; row < keys_.size(); ++row)
        row_of_.emplace(keys_[row], row);
    order_.resize(keys_.size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    sorted_ = std::is_sorted(keys_.begin(), keys_.end());
}

// Needs the result of locate_rows for the same series, with the table unchanged since. In a table
// of 3 rows, rows {1, kNewRow, kNewRow} becomes {1, 3, 4} and the result is 2. The columns are not
// lengthened here; the caller must do that before using the new row numbers.
std::size_t GeneDataFrame::add_rows(const Series& series, std::vector<std::size_t>& rows) {
    std::size_t added = 0;
    for (std::size_t i = 0; i < series.size(); ++i) {
        if (rows[i] != kNewRow) continue;
        rows[i] = keys_.size();
        row_of_.emplace(series.key(i), rows[i]);
        keys_.push_back(series.key(i));
        order_.push_back(rows[i]);
        ++added;
    }
    // New rows go at the end of the order whatever their keys, so the order can no longer be taken
    // as ascending.
    if (added) sorted_ = false;
    return added;
}

bool GeneDataFrame::same_order(const Series& series) const {
    if (series.size() != order_.size()) return false;
    // Keys are compared in table order, through order_, and not in stored order. Two empty sets of
    // rows count as the same order.
    for (std::size_t i = 0; i < order_.size(); ++i)
        if (keys_[order_[i]] != series.key(i)) return false;
    return true;
}

void GeneDataFrame::sort_rows() {
    // Only the permutation is sorted. Stored keys b, c, a give order_ {2, 0, 1}, and row_of_ and
    // the cells remain valid.
    std::sort(order_.begin(), order_.end(),
              [this](std::size_t a, std::size_t b) { return keys_[a] < keys_[b]; });
    sorted_ = true;
}

void GeneDataFrame::fill_absent_with_empty() {
    // The flag saves a scan of the whole table for each gene added when nothing is absent.
    if (!has_absent_) return;
    for (auto& column : columns_)
        for (auto& cell : column.cells)
            if (!cell) cell = empty_text();
    has_absent_ = false;
}

void GeneDataFrame::add_gene(const GeneSeries& gene) {
    const Series& series = gene.column();
    // templates_ has an entry for each gene in the frame, so a hit means the name is already a
    // column.
    if (templates_.contains(series.name())) {
        merge_duplicate(gene);
        return;
    }
    std::vector<std::size_t> rows;
    if (columns_.empty()) {
        locate_rows(gene, std::nullopt);  // only checks that its keys are unique
        reset_rows(series);
        rows.resize(series.size());
        std::iota(rows.begin(), rows.end(), std::size_t{0});
    } else {
        // The table's order is kept when the gene has the same keys in the same order or no
        // keys at all, and (so that nothing is reordered for no reason) when the table has
        // no rows yet; otherwise the union of the keys is sorted.
        if (same_order(series)) {
            // The common case of aligned markers: the table's own (unique) keys, in order.
            rows = order_;
        } else {
            // Must be worked out before add_rows, which makes order_ non-empty.
            bool keep = series.empty() || order_.empty();
            rows = locate_rows(gene, std::nullopt);
            std::size_t added = add_rows(series, rows);
            // An unsorted table is sorted even if no row was added: rows b, a joined with a gene
            // keyed a, b end up as a, b.
            if (!keep && (added || !sorted_)) sort_rows();
        }
    }
    // Every absent cell of the table becomes the empty text: new rows of the other
    // columns here, older absent cells (left by a duplicate merge) in one pass.
    for (auto& column : columns_)
        column.cells.resize(keys_.size(), empty_text());
    fill_absent_with_empty();

    // Starts with empty text in every row, so rows the gene lacks and cells it has as absent both
    // end up empty. The loop then shares the gene's own sequence pointers.
    Stored stored{series.name(), SequenceList(keys_.size(), empty_text())};
    for (std::size_t i = 0; i < series.size(); ++i)
        if (series.has(i)) stored.cells[rows[i]] = series.sequence_ptr(i);

    GeneSeries meta = gene;
    meta.series.reset();
    column_of_.emplace(series.name(), columns_.size());
    columns_.push_back(std::move(stored));
    genes_.push_back(series.name());
    templates_.emplace(series.name(), std::move(meta));
}

void GeneDataFrame::merge_duplicate(const GeneSeries& gene) {
    const Series& series = gene.column();
    const std::string& name = series.name();
    // Checked before anything changes; the error carries both the column so far and the incoming
    // gene.
    if (!same_metadata(templates_.at(name), gene))
        throw BadGeneJoin("Incompatible metadata for duplicate gene '" + name + "'", this->gene(name), gene);
    // The existing column covers every row, so any key of the incoming gene that is
    // already a row repeats in the combined column.
    std::vector<std::size_t> rows = locate_rows(gene, this->gene(name));

    // Taken before add_rows for the same reason as in add_gene. Since locate_rows refused every
    // known key, all incoming keys are new and added equals the size of the series.
    bool keep = series.empty() || order_.empty();
    std::size_t added = add_rows(series, rows);
    // Cells of the other genes in the new rows stay absent.
    for (auto& column : columns_)
        column.cells.resize(keys_.size(), nullptr);
    // With a single column there are no other genes to lack a cell in the new rows.
    if (added && columns_.size() > 1) has_absent_ = true;

    std::size_t index = column_index(name);
    // Moved out only after the resize above, so every index in rows is within merged.cells.
    Stored merged = std::move(columns_[index]);
    for (std::size_t i = 0; i < series.size(); ++i) {
        // An absent incoming cell is stored as null here, not as empty text. Such cells stay
        // absent until a gene with a new name is added or fill_empty runs.
        merged.cells[rows[i]] = series.sequence_ptr(i);
        if (!series.has(i)) has_absent_ = true;
    }
    columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(index));
    columns_.push_back(std::move(merged));
    // Erasing shifts the later columns down by one, so their positions are written again from the
    // gap onwards. Merging into A in A, B, C gives B, C, A with positions 0, 1, 2. genes_ is left
    // alone and keeps insertion order.
    for (std::size_t c = index; c < columns_.size(); ++c)
        column_of_[columns_[c].name] = c;
    if (!keep) sort_rows();
}

std::size_t GeneDataFrame::column_index(const std::string& name) const {
    auto it = column_of_.find(name);
    if (it == column_of_.end()) throw ValueError("Gene '" + name + "' not found");
    return it->second;
}

std::vector<std::string> GeneDataFrame::columns() const {
    std::vector<std::string> names;
    names.reserve(columns_.size());
    for (const auto& column : columns_)
        names.push_back(column.name);
    return names;
}

const GeneSeries& GeneDataFrame::metadata(const std::string& name) const {
    auto it = templates_.find(name);
    if (it == templates_.end()) throw ValueError("Gene '" + name + "' not found");
    return it->second;
}

SampleIndex GeneDataFrame::rows() const {
    SampleIndex index;
    index.levels = levels_;
    index.keys.reserve(order_.size());
    for (std::size_t row : order_)
        index.keys.push_back(keys_[row]);
    return index;
}

// Turns stored order into table order, the order rows() uses, so cells and keys line up by
// position.
SequenceList GeneDataFrame::ordered_cells(const Stored& column) const {
    SequenceList cells;
    cells.reserve(order_.size());
    for (std::size_t row : order_)
        cells.push_back(column.cells[row]);
    return cells;
}

SequenceList GeneDataFrame::column(const std::string& name) const {
    return ordered_cells(columns_[column_index(name)]);
}

std::vector<const std::string_view*> GeneDataFrame::column_texts(const std::string& name) const {
    const Stored& column = columns_[column_index(name)];
    std::vector<const std::string_view*> texts;
    texts.reserve(order_.size());
    for (std::size_t row : order_)
        texts.push_back(column.cells[row].get());
    return texts;
}

const SequencePtr& GeneDataFrame::cell(std::size_t row, const std::string& name) const {
    // row is a position in table order, translated to a stored row by order_. at() throws
    // std::out_of_range for a row past the end.
    return columns_[column_index(name)].cells.at(order_.at(row));
}

GeneSeries GeneDataFrame::gene(const std::string& name) const {
    const Stored& column = columns_[column_index(name)];
    // Starts from a copy of the stored metadata and puts a newly built series into it, so the
    // template itself keeps no column.
    GeneSeries gene = templates_.at(name);
    gene.series = Series(name, std::make_shared<const SampleIndex>(rows()),
                         std::make_shared<const SequenceList>(ordered_cells(column)));
    return gene;
}

GeneStream GeneDataFrame::to_stream() const& {
    // Copies the frame and runs the rvalue overload on the copy, so later changes to this frame do
    // not reach the stream.
    return GeneDataFrame(*this).to_stream();
}

GeneStream GeneDataFrame::to_stream() && {
    auto frame = std::make_shared<const GeneDataFrame>(std::move(*this));
    // Built once and shared by every gene of the stream, so the keys are not copied again for each
    // column.
    auto index = std::make_shared<const SampleIndex>(frame->rows());
    std::size_t next = 0;
    // The closure shares ownership of the frame, which keeps it alive as long as the stream needs
    // it. Cells are put in table order only when their column is asked for.
    return GeneStream([frame, index, next]() mutable -> std::optional<GeneSeries> {
        if (next >= frame->columns_.size()) return std::nullopt;
        const Stored& column = frame->columns_[next++];
        GeneSeries gene = frame->templates_.at(column.name);
        gene.series =
            Series(column.name, index, std::make_shared<const SequenceList>(frame->ordered_cells(column)));
        return gene;
    });
}

void GeneDataFrame::fill_empty(char filler) {
    for (auto& column : columns_) {
        // Lengths are measured per column, so columns can end up with different widths. With '-',
        // the cells ACGT, AC and an absent one become ACGT, AC-- and ----.
        std::size_t longest = 0;
        for (const auto& cell : column.cells)
            if (cell) longest = std::max(longest, cell->size());
        // Every empty cell gets the same padding text.
        SequencePtr padding = make_sequence(std::string(longest, filler));
        for (auto& cell : column.cells) {
            if (!cell || cell->empty())
                cell = padding;
            else if (cell->size() < longest)
                cell = padded_text(*cell, longest, filler);
        }
    }
    has_absent_ = false;
}

}  // namespace loomset
