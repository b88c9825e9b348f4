/*
 * Executes the commands of a NEXUS file one at a time, in file order, and gathers what they yield
 * until build() turns it into genes. BEGIN selects the block being read; FORMAT and DIMENSIONS
 * leave declarations that the next MATRIX checks and uses up. MATRIX fills table_ with one entry
 * per interleave block, CHARSET records column ranges in charsets_, and build() pairs the two by
 * order. Commands with other names are only counted, for report_unknown() to print. A matrix that
 * does not qualify for reading is passed over with a printed warning, while malformed rows or
 * charsets throw.
 */
#include "library/formats/nexus_interpreter.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "library/formats/format_error.h"
#include "library/model/value.h"
#include "library/util/byte_set.h"
#include "library/util/output.h"

namespace loomset::nexus {

namespace {

// Only "a" to "z" change, whatever the locale: "n" gives "N", while "?", digits and non-ASCII
// bytes pass unchanged.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Empty text counts as no number, so a charset position such as "-300", with nothing before its
// dash, is refused.
bool is_digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The tokens in the parenthesised, quoted form of a list: ('COI', '=', '1').
std::string tuple_text(const std::vector<Token>& tokens) {
    std::string out = "(";
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i > 0) out += ", ";
        out += quote(tokens[i].text);
    }
    // A single token keeps a trailing comma, as a one-element tuple does: ('COI',).
    if (tokens.size() == 1) out += ",";
    return out + ")";
}

// Calls `take(keyword, value)` for each of `keywords` in the arguments that is followed by
// "=" and a value. A keyword followed by anything else passes over that token; a keyword
// that ends the command before its "=" and value is an error. A keyword of `flags` may
// also stand alone (as "interleave" does for "interleave=yes"): then it takes nothing.
template <class Take>
void scan_keywords(const Command& command, const std::vector<std::string_view>& keywords,
                   const PathLike& path, Take take, const std::vector<std::string_view>& flags = {}) {
    // Line ends are dropped first, so a keyword, its "=" and its value may stand on different
    // lines.
    std::vector<Token> args = without_newlines(command.args);
    std::size_t i = 0;
    while (i < args.size()) {
        std::string_view keyword;
        for (auto candidate : keywords)
            if (is_keyword(args[i], candidate)) keyword = candidate;
        if (keyword.empty()) {
            ++i;
            continue;
        }
        bool flag = std::find(flags.begin(), flags.end(), keyword) != flags.end();
        // Step over the flag alone, not over two tokens as below: in "interleave missing=?" the
        // next token is itself a keyword and must still be looked at.
        if (flag && (i + 1 == args.size() || !args[i + 1].is(Token::Kind::Equals))) {
            ++i;
            continue;
        }
        if (i + 1 < args.size() && !args[i + 1].is(Token::Kind::Equals)) {
            i += 2;
            continue;
        }
        // Here the keyword is either the last token or followed by "=", so one test covers both a
        // missing "=" and a missing value: for "gap =" the size is 2 and i + 2 is already past the
        // end.
        if (i + 2 >= args.size())
            throw_format_error(path,
                               "Nexus: '" + args[i].text + "' in '" + command.name +
                                   "' has no '=' and value before the end of the command",
                               args[i].line);
        take(keyword, args[i + 2]);
        i += 3;
    }
}

}  // namespace

// The splitter has folded the name to lower case, so plain comparison is enough. The command is
// not const because matrix() moves the sequences out of its tokens.
void CommandInterpreter::execute(Command& command) {
    const std::string& name = command.name;
    if (name == "begin") {
        begin(command);
    } else if (name == "format") {
        format(command);
    } else if (name == "dimensions") {
        dimensions(command);
    } else if (name == "end" || name == "endblock") {
        end_block();
    } else if (name == "matrix") {
        matrix(command);
    } else if (name == "charset") {
        charset(command);
    } else {
        skip_unknown(name);
    }
}

void CommandInterpreter::skip_unknown(const std::string& name) {
    // The map holds each name's position in unknown_, which keeps the order of first appearance. A
    // new name gets the current size as its position, so the entry must be appended right after.
    auto [it, inserted] = unknown_at_.try_emplace(name, unknown_.size());
    if (inserted)
        unknown_.emplace_back(name, 1);
    else
        ++unknown_[it->second].second;
}

void CommandInterpreter::report_unknown() const {
    for (const auto& [name, count] : unknown_)
        print("Unknown NEXUS command " + name + (count > 1 ? " (" + std::to_string(count) + " times)" : ""));
}

void CommandInterpreter::warn(std::size_t line, const std::string& text) const {
    print(display(path_) + ", line " + std::to_string(line) + ": " + text);
}

void CommandInterpreter::begin(const Command& command) {
    // A FORMAT belongs to its block.
    matchchar_.reset();
    std::vector<Token> args = without_newlines(command.args);
    // Kept as written in the file, for the message of unread_matrix_reason().
    block_name_ = args.empty() ? std::string() : args[0].text;
    if (args.empty()) return;
    if (is_keyword(args[0], "data") && data_to_do_) state_ = Block::Data;
    if (is_keyword(args[0], "sets") && sets_to_do_) state_ = Block::Sets;
}

void CommandInterpreter::format(const Command& command) {
    matchchar_.reset();
    scan_keywords(
        command, {"datatype", "missing", "gap", "interleave", "matchchar"}, path_,
        [&](std::string_view keyword, const Token& value) {
            // "interleave" is scanned but has no branch here: read_matrix() derives the blocks
            // from the number of lines and ntax.
            if (keyword == "datatype") {
                std::string type = fold(value.text);
                if (type.find("dna") != std::string::npos || type.find("rna") != std::string::npos ||
                    type.find("nucleotide") != std::string::npos || type.find("protein") != std::string::npos)
                    read_matrix_ = true;
            } else if (keyword == "missing") {
                // Both cases are added, so MISSING=n contributes "Nn"; a character without case,
                // such as "?", is simply added twice.
                missings_ += upper(value.text) + fold(value.text);
            } else if (keyword == "gap") {
                gaps_ += upper(value.text) + fold(value.text);
            } else if (keyword == "matchchar") {
                matchchar_ = MatchChar{value.text, value.line};
            }
        },
        {"interleave"});
}

void CommandInterpreter::dimensions(const Command& command) {
    scan_keywords(command, {"ntax"}, path_, [&](std::string_view, const Token& value) {
        std::string_view text = value.text;
        bool negative = !text.empty() && text.front() == '-';
        // The sign is set aside before the digit test so that "-3" is reported as an impossible
        // count, while "abc" or a lone "-" is ignored. Digits too large for size_t also reach the
        // error, through from_chars.
        if (!is_digits(negative ? text.substr(1) : text)) return;  // not an integer: ignored
        std::size_t count = 0;
        auto [end, error] =
            std::from_chars(text.data() + (negative ? 1 : 0), text.data() + text.size(), count);
        if (negative || error != std::errc())
            throw_format_error(path_, "Nexus: ntax=" + value.text + " is not a possible number of samples",
                               value.line);
        ntax_ = count;
    });
}

void CommandInterpreter::end_block() {
    // A DATA block that ends before any matrix was read leaves data_to_do_ set, so a later DATA
    // block can still supply the matrix.
    if (state_ == Block::Data && data_to_do_ && matrix_seen_) data_to_do_ = false;
    if (state_ == Block::Sets) sets_to_do_ = false;
}

void CommandInterpreter::matrix(Command& command) {
    bool readable = read_matrix_ && ntax_ && state_ == Block::Data;
    // Must run before the declarations are cleared below, because the reason is worked out from
    // read_matrix_ as it stands.
    if (!readable) warn(command.line, unread_matrix_reason(ntax_.has_value()));
    // Declarations serve one matrix only. They are copied out and cleared even when the matrix is
    // passed over, so that the next one cannot be read with the ntax or MATCHCHAR of this one.
    std::optional<std::size_t> ntax = ntax_;
    std::optional<MatchChar> matchchar = std::move(matchchar_);
    read_matrix_ = false;
    ntax_.reset();
    matchchar_.reset();
    if (!readable) return;
    if (matchchar)
        throw_format_error(path_,
                           "Nexus: FORMAT declares MATCHCHAR=" + matchchar->value +
                               ", which is not supported: rows that write '" + matchchar->value +
                               "' for a residue of the first row would keep it as a residue. "
                               "Write the residues out in full",
                           matchchar->line);
    read_matrix(command, *ntax);
    matrix_seen_ = true;
}

// Why a matrix is passed over. Other programs write their sequences in CHARACTERS blocks
// (Mesquite, DendroPy) or as standard data; leaving them out without a word would turn a
// valid file into an empty dataset.
std::string CommandInterpreter::unread_matrix_reason(bool ntax_known) const {
    const std::string left_out = ", so its sequences are left out";
    if (!fold(block_name_).empty() && fold(block_name_) != "data")
        return "the matrix in block " + block_name_ + " is not read (only DATA blocks are)" + left_out;
    // The tests go from the block to its declarations, so the message names the outermost obstacle
    // when several apply.
    if (state_ != Block::Data)
        return "the matrix is not in the first DATA block, which alone is read" + left_out;
    if (!read_matrix_)
        return "the matrix is not read because FORMAT declares no DATATYPE of DNA, RNA, nucleotide or "
               "protein "
               "data" +
               left_out;
    if (!ntax_known) return "the matrix is not read because DIMENSIONS gives no NTAX" + left_out;
    return "the matrix is not read" + left_out;
}

void CommandInterpreter::read_matrix(Command& command, std::size_t ntax) {
    auto& args = command.args;
    std::size_t lines = 0;                  // non-empty lines of the matrix
    std::size_t block_line = command.line;  // where the current interleave block starts
    bool first_block = false;
    std::unordered_map<std::string, std::size_t> seen;  // names of the current block, by line
    std::vector<std::optional<std::string>>* cells = nullptr;

    auto take_line = [&](std::size_t first, std::size_t last) {
        const Token& name = args[first];
        if (ntax == 0) throw_format_error(path_, "Nexus: the matrix has rows, but ntax is 0", name.line);
        if (lines % ntax == 0) {
            first_block = table_.blocks.empty();
            // A later block starts with one absent cell per known sample and is filled by name, so
            // its rows may come in another order; the first starts without cells and grows with
            // the names. The pointer is renewed here because adding a block may move the existing
            // ones.
            cells = &table_.blocks.emplace_back(table_.names.size());
            seen.clear();
            block_line = name.line;
        }
        ++lines;
        // Without this check, a repeated name in a later block would overwrite its own cell and
        // leave another sample's cell absent, although the line count still came out right.
        auto [it, inserted] = seen.try_emplace(name.text, name.line);
        if (!inserted)
            throw_format_error(path_,
                               "Nexus: sample '" + name.text + "' occurs twice in interleave block " +
                                   std::to_string(table_.blocks.size()) + " of the matrix (lines " +
                                   std::to_string(it->second) + " and " + std::to_string(name.line) + ")",
                               name.line);
        for (std::size_t i = first + 1; i < last; ++i) {
            // A set stands for one site; copied character by character it would shift the
            // row against every other.
            static const ByteSet opens_set("({");
            auto set = opens_set.find_in(args[i].text);
            if (set == std::string::npos) continue;
            // The closing bracket serves only to quote the set: in "AC{AG}T" set is 2 and close is
            // 5, giving the 4 characters "{AG}". Without one, the rest of the token is quoted.
            auto close = args[i].text.find_first_of(")}", set);
            throw_format_error(
                path_,
                "Nexus: sample '" + name.text + "' has a polymorphism or uncertainty set ('" +
                    args[i].text.substr(set, close == std::string::npos ? close : close - set + 1) +
                    "'), which cannot be read as one character; resolve it to one state "
                    "or an ambiguity code",
                args[i].line);
        }
        std::string piece;
        // A name and one token is the plain case, and its text is moved to spare a copy of a long
        // sequence. Otherwise the tokens are joined, so "ACG TTA" becomes "ACGTTA"; a name alone
        // gives an empty piece, which still counts as present.
        if (last - first == 2) {
            piece = std::move(args[first + 1].text);
        } else {
            for (std::size_t i = first + 1; i < last; ++i)
                piece += args[i].text;
        }
        if (first_block) {
            // The row number is the size before the name is appended, which keeps row_of, names
            // and the cells of the block in step.
            table_.row_of.emplace(name.text, table_.names.size());
            table_.names.push_back(name.text);
            cells->push_back(std::move(piece));
            return;
        }
        auto row = table_.row_of.find(name.text);
        if (row == table_.row_of.end())
            throw_format_error(path_,
                               "Nexus: sample '" + name.text + "' of interleave block " +
                                   std::to_string(table_.blocks.size()) +
                                   " is not in the first block of the matrix, which fixes the samples",
                               name.line);
        (*cells)[row->second] = std::move(piece);
    };

    std::size_t start = 0;
    // The loop runs one step past the last token so that the end of the command closes a final
    // line that has no line end of its own.
    for (std::size_t i = 0; i <= args.size(); ++i) {
        if (i < args.size() && !args[i].is(Token::Kind::Newline)) continue;
        if (i > start) take_line(start, i);
        start = i + 1;
    }
    // Five lines with ntax=2 leave a remainder of 1, so the last block is short. The guard avoids
    // dividing by zero when ntax is 0, which is accepted for a matrix without rows.
    if (ntax > 0 && lines % ntax != 0)
        throw_format_error(path_,
                           "Nexus: the matrix ends inside interleave block " +
                               std::to_string(table_.blocks.size()) + ", which has " +
                               std::to_string(lines % ntax) + " of its " + std::to_string(ntax) +
                               " lines (ntax)",
                           block_line);
}

void CommandInterpreter::charset(const Command& command) {
    if (state_ != Block::Sets) return;
    std::vector<Token> args = without_newlines(command.args);
    if (args.size() != 3 || !args[1].is(Token::Kind::Equals))
        throw_format_error(path_, "Invalid arguments for 'charset': " + tuple_text(args), command.line);
    const std::string& position = args[2].text;
    if (position.find('\\') != std::string::npos) return;  // a codon set
    std::size_t dash = position.find('-');
    long first = 0;
    // The dash test comes first because the later parts use its position. Digits alone do not
    // suffice: a start too large for long fails in from_chars.
    bool valid = dash != std::string::npos && is_digits(std::string_view(position).substr(0, dash)) &&
                 std::from_chars(position.data(), position.data() + dash, first).ec == std::errc();
    if (!valid) throw_format_error(path_, "Invalid charset position: '" + position + "'", args[2].line);
    // For "301-600" the key is 301 and the end stays the text "600". It is not checked here, since
    // blocks_fit_charsets() also accepts an end that is no number, such as ".".
    charsets_[first] = CharsetEntry{args[0].text, position.substr(dash + 1), command.line};
}

}  // namespace loomset::nexus
