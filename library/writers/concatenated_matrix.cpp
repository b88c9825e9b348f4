/*
 * Joins a gene stream into one frame and serves each row as views into the frame's texts and one
 * shared padding run. The constructor prepares names, cells and widths once, so pieces copies no
 * text.
 */
#include "library/writers/concatenated_matrix.h"

#include <algorithm>

#include "library/util/error.h"

namespace loomset {

ConcatenatedMatrix::ConcatenatedMatrix(GeneStream stream, std::string_view padding)
    : GeneRows({"there are no sequences to write", "concatenated sequences",
                "the concatenated sequences are all empty", ""}) {
    if (padding.size() > 1) throw InternalError("padding of more than one character: " + quote(padding));
    if (!padding.empty()) padding_ = padding[0];
    frame_ = GeneDataFrame::from_stream(std::move(stream));
    for (const auto& key : frame_.rows().keys)
        names_.push_back(join_key(key, "_"));
    std::size_t widest = 0;
    for (const auto& name : frame_.columns()) {
        std::vector<std::string_view> cells;
        cells.reserve(frame_.row_count());
        std::size_t width = 0;
        for (const std::string_view* cell : frame_.column_texts(name)) {
            // A null cell, where the sample lacks the gene, becomes an empty view, which pieces
            // treats like an empty text.
            cells.push_back(cell ? std::string_view(*cell) : std::string_view());
            width = std::max(width, cells.back().size());
        }
        widest = std::max(widest, width);
        cells_.push_back(std::move(cells));
        widths_.push_back(width);
    }
    // Filled once, after all widths are known, because pieces hands out views into it.
    if (padding_) pad_run_.assign(widest, *padding_);
}

void ConcatenatedMatrix::pieces(std::size_t row, std::vector<std::string_view>& pieces) const {
    pieces.clear();
    for (std::size_t c = 0; c < cells_.size(); ++c) {
        const std::string_view cell = cells_[c][row];
        if (!cell.empty()) pieces.push_back(cell);
        // With a width of 10, a 7-byte cell is followed by 3 padding bytes and an absent one by
        // 10.
        if (padding_ && cell.size() < widths_[c])
            pieces.push_back(std::string_view(pad_run_).substr(0, widths_[c] - cell.size()));
    }
}

}  // namespace loomset
