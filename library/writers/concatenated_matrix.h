#pragma once
// The genes of a stream joined on the sample key and read row by row as one concatenated
// sequence per sample, and the FASTA, PHYLIP and ALI files written from it.
//
// The join holds every gene's texts (shared, not copied); each row is written piece by
// piece, so the concatenated matrix is never built in memory. The pieces stay alive and
// unchanged as long as the matrix, so writers may send them without copying them. The files are byte for byte
// what the format modules write for one gene holding the concatenated rows.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "library/files/path_like.h"
#include "library/model/gene_dataframe.h"
#include "library/model/gene_stream.h"

namespace loomset {

class ConcatenatedMatrix {
public:
    // Joins the genes (rows in the join order of GeneDataFrame, columns in stream order).
    // With a padding character, a sample that lacks a gene gets a run of it as long as the
    // gene's longest text, and shorter texts are padded on the right to that length; with
    // an empty padding, nothing is added. A padding longer than one byte is an InternalError.
    ConcatenatedMatrix(GeneStream stream, std::string_view padding);

    std::size_t rows() const { return names_.size(); }
    std::size_t columns() const { return cells_.size(); }
    // The sample's name: its key levels joined with "_".
    const std::string& name(std::size_t row) const { return names_[row]; }
    std::size_t length(std::size_t row) const;

    // Calls `piece(text)` for each part of the row in column order (texts and padding runs).
    template <class F>
    void for_each_piece(std::size_t row, F&& piece) const {
        for (std::size_t c = 0; c < cells_.size(); ++c) {
            const std::string_view cell = cells_[c][row];
            if (!cell.empty()) piece(cell);
            const std::size_t used = cell.size();
            if (padding_ && used < widths_[c]) piece(std::string_view(pad_run_).substr(0, widths_[c] - used));
        }
    }

private:
    GeneDataFrame frame_;  // owns the texts
    std::vector<std::string> names_;
    // Per column, in row order; an absent cell is an empty view. Views (not the texts'
    // owners) so that measuring and walking a row reads only this table.
    std::vector<std::vector<std::string_view>> cells_;
    std::vector<std::size_t> widths_;  // longest text of each column
    std::optional<char> padding_;
    std::string pad_run_;  // the padding repeated to the widest column
};

// The concatenated files.
namespace concatenated {
// Fail naming the file when a sample name holds a line break.
void fasta_to_path(const ConcatenatedMatrix& matrix, const PathLike& path);
// Fails naming the file when rows differ in length, there are none, or a sample name holds
// white space.
void phylip_to_path(const ConcatenatedMatrix& matrix, const PathLike& path);
// Fails naming the file when rows differ in length, there are none, or all are empty.
void ali_to_path(const ConcatenatedMatrix& matrix, const PathLike& path);
}  // namespace concatenated

}  // namespace loomset
