#pragma once
// The genes of a stream joined on the sample key and read row by row as one concatenated
// sequence per sample: the rows from which the format modules write the single-file FASTA,
// PHYLIP and ALI outputs.
//
// The join holds every gene's texts (shared, not copied); a row is handed out as its pieces
// (texts and padding runs), so the concatenated matrix is never built in memory. The pieces
// stay alive and unchanged as long as the matrix.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "library/formats/gene_rows.h"
#include "library/model/gene_dataframe.h"
#include "library/model/gene_stream.h"

namespace loomset {

class ConcatenatedMatrix final : public GeneRows {
public:
    // Joins the genes (rows in the join order of GeneDataFrame, columns in stream order).
    // With a padding character, a sample that lacks a gene gets a run of it as long as the
    // gene's longest text, and shorter texts are padded on the right to that length; with
    // an empty padding, nothing is added. A padding longer than one byte is an InternalError.
    ConcatenatedMatrix(GeneStream stream, std::string_view padding);

    std::size_t rows() const override { return names_.size(); }
    std::size_t columns() const { return cells_.size(); }
    // The sample's name: its key levels joined with "_".
    std::string name(std::size_t row) const override { return names_[row]; }
    // The row's texts and padding runs, in column order.
    void pieces(std::size_t row, std::vector<std::string_view>& pieces) const override;

private:
    GeneDataFrame frame_;  // owns the texts
    std::vector<std::string> names_;
    // Per column, in row order; an absent cell is an empty view. Views (not the texts'
    // owners) so that walking a row reads only this table.
    std::vector<std::vector<std::string_view>> cells_;
    std::vector<std::size_t> widths_;  // longest text of each column
    std::optional<char> padding_;
    std::string pad_run_;  // the padding repeated to the widest column
};

}  // namespace loomset
