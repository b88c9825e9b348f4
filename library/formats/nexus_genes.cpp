// Turning the blocks and charsets read from a NEXUS file into genes, and the module's
// reading entry points.

#include <charconv>
#include <unordered_map>

#include "library/formats/format_error.h"
#include "library/formats/gene_text.h"
#include "library/formats/nexus.h"
#include "library/formats/nexus_interpreter.h"
#include "library/model/value.h"
#include "library/util/output.h"

namespace loomset::nexus {

namespace {

constexpr const char* kSingleGeneWarning =
    "Several blocks of sequences in interleaved format detected, but character sets missing or wrongly "
    "specified. All sequences will be read in as a single gene.";

// The common length of the present pieces of a block; nothing when they differ or when
// no sample has a piece.
std::optional<std::size_t> block_length(const std::vector<std::optional<std::string>>& cells) {
    std::optional<std::size_t> length;
    for (const auto& cell : cells) {
        if (!cell) continue;
        if (length && *length != cell->size()) return std::nullopt;
        length = cell->size();
    }
    return length;
}

std::optional<long> whole_number(const std::string& text) {
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || text.front() == '-')
        return std::nullopt;
    return value;
}

}  // namespace

// Blocks are matched to charsets by order alone, so a block is only taken for a charset
// when it covers exactly the charset's columns; otherwise the columns would be labelled
// with the wrong marker.
bool CommandInterpreter::blocks_fit_charsets() const {
    long offset = 0;
    std::size_t k = 0;
    for (const auto& [start, entry] : charsets_) {
        auto length = block_length(table_.blocks[k++]);
        if (!length || start != offset + 1) return false;
        auto columns = static_cast<long>(*length);
        // An end that is not a number ("." for the last column) leaves only the start to check.
        if (auto end = whole_number(entry.end); end && *end - start + 1 != columns) return false;
        offset += columns;
    }
    return true;
}

GeneDataFrame CommandInterpreter::build() && {
    report_unknown();
    GeneSeries metadata(std::nullopt, 0, 0, GeneSeries::defaults.codon_names, missings_, gaps_);
    std::vector<GeneDataFrame::Column> columns;
    if (table_.blocks.size() == charsets_.size() && blocks_fit_charsets()) {
        std::unordered_map<std::string, std::size_t> line_of;
        std::size_t k = 0;
        for (auto& [start, entry] : charsets_) {
            auto [it, inserted] = line_of.try_emplace(entry.name, entry.line);
            if (!inserted)
                throw_format_error(path_,
                                   "Nexus: two character sets are named '" + entry.name + "' (lines " +
                                       std::to_string(it->second) + " and " + std::to_string(entry.line) +
                                       ")",
                                   entry.line);
            columns.push_back({entry.name, std::move(table_.blocks[k++])});
        }
    } else {
        // One gene holds the whole matrix, named after the file as a FASTA file's gene is.
        const std::string name = gene_text::gene_name(path_);
        if (table_.blocks.size() > 1) {
            print(kSingleGeneWarning);
        } else if (!table_.blocks.empty() && !charsets_.empty()) {
            // A sequential matrix with charsets over it (as many programs write) would
            // otherwise lose its markers without a word.
            print(display(path_) +
                  ": the character sets do not match the matrix, which has a single "
                  "block; all sequences are read in as a single gene named " +
                  quote(name));
        }
        if (!table_.blocks.empty()) {
            GeneDataFrame::Column gene{name, {}};
            gene.cells.reserve(table_.names.size());
            for (std::size_t row = 0; row < table_.names.size(); ++row) {
                std::optional<std::string> sequence = std::string();
                for (auto& block : table_.blocks) {
                    if (!block[row]) {
                        sequence.reset();
                        break;
                    }
                    *sequence += *block[row];
                }
                gene.cells.push_back(std::move(sequence));
            }
            table_.blocks.clear();
            columns.push_back(std::move(gene));
        }
    }
    return GeneDataFrame(SampleIndex::seqids(std::move(table_.names)), std::move(columns), metadata);
}

GeneDataFrame dataframe_from_path(const PathLike& path) {
    Tokenizer tokenizer(open_read(path), path);
    CommandSplitter commands(tokenizer, path);
    CommandInterpreter interpreter(path);
    while (auto command = commands.next())
        interpreter.execute(*command);
    return std::move(interpreter).build();
}

GeneStream stream_from_path(const PathLike& path) {
    return dataframe_from_path(path).to_stream();
}

}  // namespace loomset::nexus
