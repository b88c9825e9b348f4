#pragma once
// Several genes joined on the sample key: one row per sample, one column per gene, plus
// each gene's metadata.
//
// Rows live in an append-only store with a hash index from key to row; the order of the
// rows is a separate permutation, re-sorted only when the join rule asks for it (and not
// at all when it is already sorted and no row was added). Cells are the genes' shared
// sequence texts, so joining copies no sequence bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "library/model/gene_series.h"
#include "library/model/gene_stream.h"
#include "library/util/error.h"

namespace loomset {

// A gene that cannot join a frame; carries the gene already in the frame (when there is
// one) and the incoming gene.
class BadGeneJoin : public Error {
public:
    BadGeneJoin(std::string message, std::optional<GeneSeries> existing, GeneSeries incoming)
        : Error(std::move(message)), existing(std::move(existing)), incoming(std::move(incoming)) {}
    const char* kind() const noexcept override { return "BadGeneJoin"; }

    std::optional<GeneSeries> existing;
    GeneSeries incoming;
};

class GeneDataFrame {
public:
    struct Column {
        std::string name;
        std::vector<std::optional<std::string>> cells;
    };

    GeneDataFrame() = default;
    // A prepared table (rows in the given order, columns in the given order) whose columns
    // all share the metadata of `metadata` (its column is not used). Duplicate row keys or
    // columns of the wrong length are a ValueError.
    GeneDataFrame(SampleIndex rows, std::vector<Column> columns, const GeneSeries& metadata = GeneSeries());

    // add_gene for each gene in order; then, with a non-empty filler (exactly one
    // character, else InternalError), every column goes through fill_empty.
    static GeneDataFrame from_stream(GeneStream stream, std::string_view filler = "");

    // Adds one gene: joins its column on the sample key, or merges it into the column of
    // a gene of the same name. BadGeneJoin leaves the frame as it was.
    void add_gene(const GeneSeries& gene);

    // A new stream (fresh id, no source) yielding one gene per column, in column order,
    // keyed by every row of the table. It holds its own snapshot of the frame.
    GeneStream to_stream() const&;
    GeneStream to_stream() &&;
    // One column as a gene; "Gene '{name}' not found" (ValueError) for an unknown name.
    GeneSeries gene(const std::string& name) const;

    // Gene names in insertion order.
    const std::vector<std::string>& genes() const { return genes_; }
    // Gene names in column order (a merged duplicate moves to the end).
    std::vector<std::string> columns() const;
    bool contains(const std::string& name) const { return column_of_.contains(name); }
    const GeneSeries& metadata(const std::string& name) const;

    std::size_t row_count() const { return order_.size(); }
    std::size_t column_count() const { return columns_.size(); }
    const std::vector<std::string>& levels() const { return levels_; }
    // The row keys in table order.
    SampleIndex rows() const;
    // A column's cells in row order (null: absent).
    SequenceList column(const std::string& name) const;
    // A column's texts in row order (null: absent), owned by the frame: valid while it
    // lives and is not changed.
    std::vector<const std::string_view*> column_texts(const std::string& name) const;
    // One cell; null when absent.
    const SequencePtr& cell(std::size_t row, const std::string& name) const;

    // Absent cells become empty texts, then every cell of every column is padded on the
    // right with `filler` to the column's longest text.
    void fill_empty(char filler);

private:
    struct Stored {
        std::string name;
        SequenceList cells;  // indexed by stored row
    };
    std::size_t column_index(const std::string& name) const;
    SequenceList ordered_cells(const Stored& column) const;
    void reset_rows(const Series& series);
    static constexpr std::size_t kNewRow = static_cast<std::size_t>(-1);
    // The stored row of each key of the gene (kNewRow for keys new to the table); a
    // repeated key is BadGeneJoin. Changes nothing in the table.
    std::vector<std::size_t> locate_rows(const GeneSeries& gene,
                                         const std::optional<GeneSeries>& existing) const;
    // Adds the new rows found by locate_rows, filling in their rows; the count added.
    std::size_t add_rows(const Series& series, std::vector<std::size_t>& rows);
    bool same_order(const Series& series) const;
    void sort_rows();
    void fill_absent_with_empty();
    void merge_duplicate(const GeneSeries& gene);

    std::vector<std::string> levels_{"seqid"};
    std::vector<SampleKey> keys_;  // stored rows
    std::unordered_map<SampleKey, std::size_t, SampleKeyHash> row_of_;
    std::vector<std::size_t> order_;  // table order of the stored rows
    bool sorted_ = false;             // order_ is ascending by key
    bool has_absent_ = false;         // some cell is absent
    std::vector<Stored> columns_;
    std::unordered_map<std::string, std::size_t> column_of_;
    std::vector<std::string> genes_;
    mutable std::vector<std::uint32_t> stamps_;  // scratch of locate_rows, per stored row
    mutable std::uint32_t stamp_ = 0;
    std::unordered_map<std::string, GeneSeries> templates_;
};

}  // namespace loomset
