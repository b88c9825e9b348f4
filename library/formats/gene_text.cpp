/*
 * Gathers the records of a gene file under their keys, and checks rows before they are written.
 * Reading goes through add or add_view, which share add_key for the duplicate test, until
 * take_sequences hands the texts over. Keys, lines and texts are parallel lists: add_key appends
 * to the first two and its caller to the third, so one position means one record. The row checks
 * work piece by piece without joining a sequence.
 */
#include "library/formats/gene_text.h"

#include "library/formats/format_error.h"
#include "library/util/byte_set.h"

namespace loomset {

void throw_format_error(const PathLike& path, const std::string& problem, std::size_t line) {
    std::string where = display(path);
    if (line > 0) where += ", line " + std::to_string(line);
    throw FormatError(where + ": " + problem);
}

namespace gene_text {

bool RecordCollector::add_key(SampleKey& key, std::string_view sequence, std::size_t line) {
    ++records_;
    // The size before the append is the row this key will take: 0 for the first, 1 for the next
    // new one. The map gets its own copy, so `key` is still whole for the message and the move
    // below.
    auto [it, inserted] = rows_.try_emplace(key, keys_.size());
    if (!inserted) {
        std::size_t row = it->second;
        // A repeat adds nothing to the lists, yet records_ has counted it: two equal records give
        // records() 2 and one key.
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
    // The view is taken from the string in its final place, because a short string may hold its
    // characters inside the object, and moving it would leave an earlier view dangling.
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
    // The block holds the file's bytes only if some text points into them.
    if (viewed_) block->file = std::move(file_);
    block->owned = std::move(owned_);
    block->texts = std::move(texts_);  // moving keeps the texts of `owned` where they are
    SequenceList list;
    list.reserve(block->texts.size());
    // Entries point at elements of block->texts, so that vector must not grow or be reordered from
    // here on.
    for (const std::string_view& text : block->texts)
        list.emplace_back(block, &text);
    owned_.clear();
    texts_.clear();
    viewed_ = false;
    return list;
}

std::string one_line_problem(std::string_view text, std::string_view reserved) {
    // Every sequence of an export passes here: a vector scan, not a search per character.
    static const ByteSet line_breaks("\r\n");
    if (line_breaks.any_in(text)) return "holds a line break";
    if (!text.empty() && reserved.find(text.front()) != std::string_view::npos)
        return std::string("begins with '") + text.front() + "', which would be read back as " +
               (text.front() == '#' ? "a comment" : "a new record");
    return {};
}

namespace {

// The length of the row's sequence; `pieces` is the caller's, reused from row to row.
std::size_t row_length(const GeneRows& rows, std::size_t row, std::vector<std::string_view>& pieces) {
    rows.pieces(row, pieces);
    std::size_t length = 0;
    for (std::string_view piece : pieces)
        length += piece.size();
    return length;
}

}  // namespace

void require_one_line(const GeneRows& rows, const PathLike& path, std::string_view reserved) {
    std::vector<std::string_view> pieces;
    for (std::size_t row = 0; row < rows.rows(); ++row) {
        rows.pieces(row, pieces);
        std::string problem;
        std::string_view at_start = reserved;  // only the row's first character starts the line
        for (std::string_view piece : pieces) {
            // An empty piece must not use up the start of the line: with ">" reserved, the pieces
            // "" and ">AC" are refused, while "AC" and ">GT" pass.
            if (piece.empty()) continue;
            problem = one_line_problem(piece, at_start);
            if (!problem.empty()) break;
            at_start = {};
        }
        if (!problem.empty())
            throw_format_error(path, "the sequence of sample '" + rows.name(row) + "'" +
                                         rows.wording().of_sample + " " + problem);
    }
}

std::size_t require_uniform(const GeneRows& rows, const PathLike& path) {
    // Has to come first, since row 0 is measured next and serves as the yardstick for the others.
    if (rows.rows() == 0) throw_format_error(path, rows.wording().none);
    std::vector<std::string_view> pieces;
    const std::size_t length = row_length(rows, 0, pieces);
    for (std::size_t row = 1; row < rows.rows(); ++row) {
        const std::size_t other = row_length(rows, row, pieces);
        if (other == length) continue;
        throw_format_error(path, rows.wording().sequences + " differ in length ('" + rows.name(0) + "' has " +
                                     std::to_string(length) + " characters, '" + rows.name(row) + "' has " +
                                     std::to_string(other) + ")");
    }
    return length;
}

}  // namespace gene_text
}  // namespace loomset
