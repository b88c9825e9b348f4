#pragma once
// What a FASTA, PHYLIP or ALI file is written from: one row per sample, its name and its
// sequence, which may lie in several pieces. A single gene gives one piece per row
// (ColumnRows); the writers' concatenated matrix gives one per gene, so each format lays
// out both from the same code without joining the pieces first.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/model/sample_index.h"
#include "library/model/series.h"

namespace loomset {

class GeneRows {
public:
    // How the messages of the format modules name what is written: a gene by its name, a
    // concatenated matrix as such.
    struct Wording {
        std::string none;       // the problem when there are no rows
        std::string sequences;  // what "differ in length" follows
        std::string all_empty;  // the problem when every row is empty
        std::string of_sample;  // what follows "sample '{name}'"
    };

    explicit GeneRows(Wording wording) : wording_(std::move(wording)) {}
    virtual ~GeneRows() = default;
    GeneRows(const GeneRows&) = delete;
    GeneRows& operator=(const GeneRows&) = delete;

    virtual std::size_t rows() const = 0;
    virtual std::string name(std::size_t row) const = 0;
    // Replaces the contents of `pieces` with the parts of the row's sequence, in order
    // (empty parts may be left out). They stay alive and unchanged as long as the rows, so
    // a writer may send them without copying them.
    virtual void pieces(std::size_t row, std::vector<std::string_view>& pieces) const = 0;

    const Wording& wording() const { return wording_; }

private:
    Wording wording_;
};

// The rows of one gene, named by their keys' levels joined with "_".
class ColumnRows final : public GeneRows {
public:
    // `column` must outlive the rows.
    explicit ColumnRows(const Series& column);

    std::size_t rows() const override { return column_.size(); }
    std::string name(std::size_t row) const override { return join_key(column_.key(row), "_"); }
    void pieces(std::size_t row, std::vector<std::string_view>& pieces) const override {
        pieces.assign(1, column_.text(row));
    }

private:
    const Series& column_;
};

}  // namespace loomset
