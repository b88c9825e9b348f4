#pragma once
// The NEXUS command interpreter: runs the commands of the DATA and SETS blocks of a NEXUS file
// into a table of interleave blocks and a list of character sets, then turns them into genes.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "library/files/path_like.h"
#include "library/formats/nexus_commands.h"
#include "library/model/gene_dataframe.h"

namespace loomset::nexus {

// The matrix blocks read so far: block k holds each sample's piece of interleave block k.
struct MatrixTable {
    std::vector<std::string> names;  // fixed by the first block, in its order
    std::unordered_map<std::string, std::size_t> row_of;
    std::vector<std::vector<std::optional<std::string>>> blocks;  // [block][row]
};

struct CharsetEntry {
    std::string name;
    std::string end;  // what follows the "-" of the position
    std::size_t line = 0;
};

class CommandInterpreter {
public:
    explicit CommandInterpreter(const PathLike& path) : path_(path) {}

    // Runs one command; may take the texts out of its arguments.
    void execute(Command& command);
    // The genes: one per charset when the blocks match the charsets, else one gene named
    // after the file (with a warning when the matrix has several blocks); keyed by "seqid".
    // Prints first the commands that were passed over.
    GeneDataFrame build() &&;

    const MatrixTable& table() const { return table_; }
    const std::map<long, CharsetEntry>& charsets() const { return charsets_; }
    const std::string& missings() const { return missings_; }
    const std::string& gaps() const { return gaps_; }

private:
    enum class Block { None, Data, Sets };
    struct MatchChar {
        std::string value;
        std::size_t line = 0;
    };

    void begin(const Command& command);
    void format(const Command& command);
    void dimensions(const Command& command);
    void end_block();
    void matrix(Command& command);
    void read_matrix(Command& command, std::size_t ntax);
    void charset(const Command& command);
    bool blocks_fit_charsets() const;
    std::string unread_matrix_reason(bool ntax_known) const;
    // A note naming the file and line, through the output sink.
    void warn(std::size_t line, const std::string& text) const;
    void skip_unknown(const std::string& name);
    void report_unknown() const;

    const PathLike& path_;
    MatrixTable table_;
    std::map<long, CharsetEntry> charsets_;  // by first column
    Block state_ = Block::None;
    std::string block_name_;  // as the last BEGIN wrote it
    bool data_to_do_ = true;
    bool sets_to_do_ = true;
    bool matrix_seen_ = false;  // a matrix was read (a DATA block stays to do until then)
    std::optional<std::size_t> ntax_;
    bool read_matrix_ = false;
    std::optional<MatchChar> matchchar_;
    std::string missings_;
    std::string gaps_;
    // Commands passed over, in first-seen order, with how often each occurred: a file may
    // repeat one (TAXSET, say) hundreds of times.
    std::vector<std::pair<std::string, std::size_t>> unknown_;
    std::unordered_map<std::string, std::size_t> unknown_at_;  // index in unknown_
};

}  // namespace loomset::nexus
