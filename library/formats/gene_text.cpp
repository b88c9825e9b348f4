#include "library/formats/gene_text.h"

#include "library/formats/format_error.h"

namespace loomset {

void throw_format_error(const PathLike& path, const std::string& problem, std::size_t line) {
    std::string where = display(path);
    if (line > 0) where += ", line " + std::to_string(line);
    throw FormatError(where + ": " + problem);
}

namespace gene_text {

bool RecordCollector::add_key(SampleKey& key, std::string_view sequence, std::size_t line) {
    ++records_;
    auto [it, inserted] = rows_.try_emplace(key, keys_.size());
    if (!inserted) {
        std::size_t row = it->second;
        if (texts_[row] == sequence) return false;
        throw_format_error(path_, "sample '" + key_text(key) +
                                      "' occurs twice with different sequences (records at line " +
                                      std::to_string(lines_[row]) + " and line " + std::to_string(line) +
                                      "); rename or remove one of them");
    }
    keys_.push_back(std::move(key));
    lines_.push_back(line);
    return true;
}

void RecordCollector::add(SampleKey key, std::string sequence, std::size_t line) {
    if (!add_key(key, sequence, line)) return;
    texts_.push_back(owned_.emplace_back(std::move(sequence)));
}

void RecordCollector::add_view(SampleKey key, std::string_view sequence, std::size_t line) {
    if (!add_key(key, sequence, line)) return;
    texts_.push_back(sequence);
    viewed_ = true;
}

namespace {

struct TextBlock {
    std::shared_ptr<const FileBytes> file;
    std::deque<std::string> owned;
    std::vector<std::string_view> texts;
};

}  // namespace

SequenceList RecordCollector::take_sequences() {
    auto block = std::make_shared<TextBlock>();
    if (viewed_) block->file = std::move(file_);
    block->owned = std::move(owned_);
    block->texts = std::move(texts_);  // moving keeps the texts of `owned` where they are
    SequenceList list;
    list.reserve(block->texts.size());
    for (const std::string_view& text : block->texts)
        list.emplace_back(block, &text);
    owned_.clear();
    texts_.clear();
    viewed_ = false;
    return list;
}

std::string one_line_problem(std::string_view text, std::string_view reserved) {
    if (text.find_first_of("\r\n") != std::string_view::npos) return "holds a line break";
    if (!text.empty() && reserved.find(text.front()) != std::string_view::npos)
        return std::string("begins with '") + text.front() + "', which would be read back as " +
               (text.front() == '#' ? "a comment" : "a new record");
    return {};
}

void require_one_line(const Series& column, const PathLike& path, std::string_view reserved) {
    for (std::size_t row = 0; row < column.size(); ++row) {
        std::string problem = one_line_problem(column.text(row), reserved);
        if (!problem.empty())
            throw_format_error(path, "the sequence of sample '" + entry_name(column, row) + "' in gene '" +
                                         column.name() + "' " + problem);
    }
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
