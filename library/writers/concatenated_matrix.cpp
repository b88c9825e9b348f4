#include "library/writers/concatenated_matrix.h"

#include <algorithm>

#include "library/formats/ali.h"
#include "library/formats/format_error.h"
#include "library/formats/gene_text.h"
#include "library/util/error.h"
#include "library/writers/name_checks.h"

namespace loomset {

using gene_text::kLineEnd;

ConcatenatedMatrix::ConcatenatedMatrix(GeneStream stream, std::string_view padding) {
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
            cells.push_back(cell ? std::string_view(*cell) : std::string_view());
            width = std::max(width, cells.back().size());
        }
        widest = std::max(widest, width);
        cells_.push_back(std::move(cells));
        widths_.push_back(width);
    }
    if (padding_) pad_run_.assign(widest, *padding_);
}

std::size_t ConcatenatedMatrix::length(std::size_t row) const {
    std::size_t total = 0;
    for_each_piece(row, [&](std::string_view piece) { total += piece.size(); });
    return total;
}

namespace concatenated {

namespace {

// The common length of all rows; fails naming the file when they differ or there are none.
std::size_t require_uniform(const ConcatenatedMatrix& matrix, const PathLike& path) {
    if (matrix.rows() == 0) throw_format_error(path, "there are no sequences to write");
    std::size_t length = matrix.length(0);
    for (std::size_t row = 1; row < matrix.rows(); ++row) {
        std::size_t other = matrix.length(row);
        if (other == length) continue;
        throw_format_error(path, "concatenated sequences differ in length ('" + matrix.name(0) + "' has " +
                                     std::to_string(length) + " characters, '" + matrix.name(row) + "' has " +
                                     std::to_string(other) + ")");
    }
    return length;
}

// Every row can stand on one line (see gene_text::require_one_line).
void require_one_line(const ConcatenatedMatrix& matrix, const PathLike& path, std::string_view reserved) {
    for (std::size_t row = 0; row < matrix.rows(); ++row) {
        std::string problem;
        bool first = true;
        matrix.for_each_piece(row, [&](std::string_view piece) {
            if (!problem.empty() || piece.empty()) return;
            problem = gene_text::one_line_problem(piece, first ? reserved : std::string_view());
            first = false;
        });
        if (!problem.empty())
            throw_format_error(path, "the sequence of sample '" + matrix.name(row) + "' " + problem);
    }
}

}  // namespace

void fasta_to_path(const ConcatenatedMatrix& matrix, const PathLike& path) {
    for (std::size_t row = 0; row < matrix.rows(); ++row)
        require_single_line_name(matrix.name(row), "", path);
    require_one_line(matrix, path, ">");
    auto out = open_write(path);
    for (std::size_t row = 0; row < matrix.rows(); ++row) {
        out->write(">");
        out->write(matrix.name(row));
        out->write(kLineEnd);
        matrix.for_each_piece(row, [&](std::string_view piece) { out->write_kept(piece); });
        out->write(kLineEnd);
    }
    out->close();
}

void phylip_to_path(const ConcatenatedMatrix& matrix, const PathLike& path) {
    for (std::size_t row = 0; row < matrix.rows(); ++row)
        require_phylip_name(matrix.name(row), "", path);
    std::size_t length = require_uniform(matrix, path);
    require_one_line(matrix, path, "");
    auto out = open_write(path);
    out->write(std::to_string(matrix.rows()) + " " + std::to_string(length));
    out->write(kLineEnd);
    std::string name;
    for (std::size_t row = 0; row < matrix.rows(); ++row) {
        name = matrix.name(row);
        if (name.size() < 10) name.resize(10, ' ');
        name.push_back(' ');
        out->write(name);
        matrix.for_each_piece(row, [&](std::string_view piece) { out->write_kept(piece); });
        out->write(kLineEnd);
    }
    out->close();
}

void ali_to_path(const ConcatenatedMatrix& matrix, const PathLike& path) {
    for (std::size_t row = 0; row < matrix.rows(); ++row)
        require_single_line_name(matrix.name(row), "", path);
    std::size_t length = require_uniform(matrix, path);
    if (length == 0) throw_format_error(path, "the concatenated sequences are all empty");
    require_one_line(matrix, path, ">#");
    // Every "N" and "n" is written as "?", and counts as one.
    std::size_t unknown = 0;
    for (std::size_t row = 0; row < matrix.rows(); ++row) {
        matrix.for_each_piece(row, [&](std::string_view piece) {
            for (char c : piece)
                unknown += c == '?' || c == 'N' || c == 'n';
        });
    }
    auto out = open_write(path);
    ali::write_header(*out, length, matrix.rows(), unknown);
    std::string buffer;
    for (std::size_t row = 0; row < matrix.rows(); ++row) {
        out->write(">");
        out->write(matrix.name(row));
        out->write(kLineEnd);
        matrix.for_each_piece(row, [&](std::string_view piece) {
            buffer.assign(piece);
            for (char& c : buffer) {
                if (c == 'N' || c == 'n')
                    c = '?';
                else if (c == '-')
                    c = '*';
            }
            out->write(buffer);
        });
        out->write(kLineEnd);
    }
    out->close();
}

}  // namespace concatenated

}  // namespace loomset
