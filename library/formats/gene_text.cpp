#include "library/formats/gene_text.h"

#include "library/formats/format_error.h"

namespace loomset {

void throw_format_error(const PathLike& path, const std::string& problem, std::size_t line) {
    std::string where = display(path);
    if (line > 0) where += ", line " + std::to_string(line);
    throw FormatError(where + ": " + problem);
}

namespace gene_text {

void RecordCollector::add(SampleKey key, std::string sequence, std::size_t line) {
    ++records_;
    auto [it, inserted] = rows_.try_emplace(key, keys_.size());
    if (!inserted) {
        std::size_t row = it->second;
        if (*sequences_[row] == sequence) return;
        throw_format_error(path_, "sample '" + key_text(key) +
                                      "' occurs twice with different sequences (records at line " +
                                      std::to_string(lines_[row]) + " and line " + std::to_string(line) +
                                      "); rename or remove one of them");
    }
    keys_.push_back(std::move(key));
    sequences_.emplace_back(std::move(sequence));
    lines_.push_back(line);
}

std::size_t require_uniform(const Series& column, const PathLike& path) {
    if (column.empty()) throw_format_error(path, "gene '" + column.name() + "' has no sequences to write");
    std::size_t length = column.text(0).size();
    for (std::size_t row = 1; row < column.size(); ++row) {
        if (column.text(row).size() != length) {
            throw_format_error(path, "sequences of gene '" + column.name() + "' differ in length ('" +
                                         entry_name(column, 0) + "' has " + std::to_string(length) +
                                         " characters, '" + entry_name(column, row) + "' has " +
                                         std::to_string(column.text(row).size()) + ")");
        }
    }
    return length;
}

}  // namespace gene_text
}  // namespace loomset
