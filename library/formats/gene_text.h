#pragma once
// Pieces shared by the single-gene text formats (FASTA, PHYLIP, ALI).

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "library/files/file_bytes.h"
#include "library/files/path_like.h"
#include "library/formats/gene_rows.h"
#include "library/model/gene_series.h"

namespace loomset::gene_text {

// Line end of written files: the platform's native terminator.
inline constexpr std::string_view kLineEnd = "\n";

inline bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
inline bool is_blank(std::string_view text) {
    for (char c : text)
        if (!is_space(c)) return false;
    return true;
}
inline std::string_view rstrip(std::string_view text) {
    while (!text.empty() && is_space(text.back()))
        text.remove_suffix(1);
    return text;
}
inline std::string_view strip(std::string_view text) {
    while (!text.empty() && is_space(text.front()))
        text.remove_prefix(1);
    return rstrip(text);
}

// The gene's name: the file name without its last extension.
inline std::string gene_name(const PathLike& path) {
    return path_stem(path);
}

// Records of one file under their keys. A key met again with the same sequence changes
// nothing; with another sequence it is an error naming both records, since keeping either
// would silently lose the other.
//
// The texts end up in one block that all of them share: texts of their own (add), and views
// into the bytes of the file (add_view), which the block then keeps alive.
class RecordCollector {
public:
    explicit RecordCollector(const PathLike& path, std::shared_ptr<const FileBytes> file = nullptr)
        : path_(path), file_(std::move(file)) {}

    // `line` is where the record starts, for messages.
    void add(SampleKey key, std::string sequence, std::size_t line);
    // `sequence` lies in the bytes of the file given at construction.
    void add_view(SampleKey key, std::string_view sequence, std::size_t line);

    std::size_t records() const { return records_; }
    std::vector<SampleKey>& keys() { return keys_; }
    // The texts, in the order of keys(); the collector is empty of texts afterwards.
    SequenceList take_sequences();

private:
    bool add_key(SampleKey& key, std::string_view sequence, std::size_t line);
    const PathLike& path_;
    std::shared_ptr<const FileBytes> file_;
    bool viewed_ = false;            // some text lies in the file's bytes
    std::deque<std::string> owned_;  // texts of their own; a deque never moves them
    std::vector<std::string_view> texts_;
    std::vector<SampleKey> keys_;
    std::vector<std::size_t> lines_;
    std::unordered_map<SampleKey, std::size_t, SampleKeyHash> rows_;
    std::size_t records_ = 0;
};

// The text a written file names a sample by: key levels joined with "_".
inline std::string entry_name(const Series& column, std::size_t row) {
    return join_key(column.key(row), "_");
}

// What keeps `text` off one line of a line-based file: a line break, or a first character
// among `reserved`; empty when nothing does.
std::string one_line_problem(std::string_view text, std::string_view reserved);

// Every row can stand on one line of a line-based file: its sequence holds no line break
// and does not begin with one of `reserved` (which would make the line a header or a
// comment when read back). Fails naming the file and the sample otherwise.
void require_one_line(const GeneRows& rows, const PathLike& path, std::string_view reserved);

// All rows have one length (absent entries count as empty); fails naming the file
// otherwise, or when there are no rows. Returns that length.
std::size_t require_uniform(const GeneRows& rows, const PathLike& path);

}  // namespace loomset::gene_text
