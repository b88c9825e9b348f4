// Tab and NEXUS files: several genes per file, read through the reading framework, written
// with the format's module and read again; and the NEXUS tokenizer on its own.

#include "fuzz/entries.h"
#include "fuzz/fuzz_support.h"
#include "library/formats/nexus.h"
#include "library/formats/nexus_commands.h"
#include "library/formats/nexus_tokenizer.h"
#include "library/formats/tab.h"
#include "library/readers/readers.h"

namespace loomset::fuzz {

namespace fs = std::filesystem;

namespace {

std::vector<GeneSeries> read_file(FileFormat format, const fs::path& path) {
    return drain((*get_reader(FileType::File, format))(path));
}

// The written file is compared with the first reading, not with the raw input, so the writer may
// change spelling or layout as long as both readings give the same genes.
template <class Write>
void table_round_trip(std::string_view data, FileFormat format, const std::string& file_name, Write write) {
    Scratch::fresh();
    fs::path in = Scratch::put(file_name, data);
    auto genes = attempt([&] { return read_file(format, in); });
    // An input the reader refuses ends the run without a finding.
    if (!genes) return;
    fs::path out = Scratch::back() / file_name;
    if (!attempt([&] {
            write(stream_of(*genes), PathLike(out));
            // `write` gives no result of its own, so true tells a completed write from a refused
            // one.
            return true;
        }))
        return;
    auto back = must("reading back the written file", [&] { return read_file(format, out); });
    // A table has a cell for every sample: an absent sequence is written as an empty one.
    auto expected = snapshots(*genes);
    for (auto& gene : expected)
        for (auto& sequence : gene.sequences)
            if (!sequence) sequence = std::string();
    expect_same(expected, snapshots(back), "round trip");
}

// Reads the file to its end; an error late in the text leaves by exception and discards the tokens
// before it.
std::vector<nexus::Token> tokens_of(const fs::path& path) {
    PathLike where(path);
    nexus::Tokenizer tokenizer(open_read(where), where);
    std::vector<nexus::Token> tokens;
    while (auto token = tokenizer.next())
        tokens.push_back(std::move(*token));
    return tokens;
}

// Opens the file again with a tokenizer of its own, so the splitter starts from the first token
// and expect_commands_cover can hold its commands against the separate list from tokens_of.
std::vector<nexus::Command> commands_of(const fs::path& path) {
    PathLike where(path);
    nexus::Tokenizer tokenizer(open_read(where), where);
    nexus::CommandSplitter splitter(tokenizer, where);
    std::vector<nexus::Command> commands;
    while (auto command = splitter.next())
        commands.push_back(std::move(*command));
    return commands;
}

bool same_token(const nexus::Token& a, const nexus::Token& b) {
    return a.kind == b.kind && a.text == b.text;
}

bool between_commands(const nexus::Token& token) {
    return token.is(nexus::Token::Kind::Newline) || token.is(nexus::Token::Kind::Semicolon);
}

// The commands hold every token: names (folded) and arguments, each command ended by a ";";
// line ends and empty commands (a lone ";") before a name are passed over.
void expect_commands_cover(const std::vector<nexus::Token>& tokens,
                           const std::vector<nexus::Command>& commands) {
    // Position in the tokens, moved only forward through all commands. For the tokens begin, data,
    // ;, line end, end, ; the command begin with argument data takes t from 0 to 3, the line end
    // is skipped, and the command end finishes at 6.
    std::size_t t = 0;
    for (const auto& command : commands) {
        while (t < tokens.size() && between_commands(tokens[t]))
            ++t;
        // The name is compared folded, as the command holds it; the bound is tested first because
        // `t` may have run past the last token.
        if (t >= tokens.size() || nexus::fold(tokens[t].text) != command.name)
            fail("command '" + command.name + "' does not stand in the tokens at token " +
                 std::to_string(t + 1));
        ++t;
        // Line ends are skipped only between commands, so one inside a command has to match an
        // argument like any other token.
        for (const auto& arg : command.args) {
            if (t >= tokens.size() || !same_token(tokens[t], arg))
                fail("argument " + std::to_string(t + 1) + " of command '" + command.name +
                     "' differs from the token");
            ++t;
        }
        if (t >= tokens.size() || !tokens[t].is(nexus::Token::Kind::Semicolon))
            fail("command '" + command.name + "' is not ended by ';'");
        ++t;
    }
    while (t < tokens.size() && between_commands(tokens[t]))
        ++t;
    // Without this check a splitter that dropped the tail of the file would pass.
    if (t < tokens.size()) fail("tokens after the last command were not read as a command");
}

// The tokens written out again: words as NEXUS words, separated by spaces.
std::string render(const std::vector<nexus::Token>& tokens) {
    // fuzz_nexus_tokenizer compares the counts exactly, so this header must yield no token of its
    // own when read back.
    std::string text = "#NEXUS ";
    for (const auto& token : tokens) {
        switch (token.kind) {
            case nexus::Token::Kind::Word:
                // The space keeps neighbours apart: words a and b written as "ab" would come back
                // as one token.
                text += nexus::nexus_word(token.text) + " ";
                break;
            case nexus::Token::Kind::Equals:
                text += "= ";
                break;
            case nexus::Token::Kind::Semicolon:
                text += "; ";
                break;
            case nexus::Token::Kind::Newline:
                text += "\n";
                break;
        }
    }
    return text;
}

}  // namespace

void fuzz_tab(std::string_view data) {
    table_round_trip(data, FileFormat::Tab, "table.tsv", [](GeneStream stream, const PathLike& path) {
        tab::stream_to_path(std::move(stream), path);
    });
}

void fuzz_nexus(std::string_view data) {
    table_round_trip(data, FileFormat::Nexus, "data.nex", [](GeneStream stream, const PathLike& path) {
        nexus::stream_to_path(std::move(stream), path);
    });
}

void fuzz_nexus_tokenizer(std::string_view data) {
    Scratch::fresh();
    fs::path in = Scratch::put("tokens.nex", data);
    auto tokens = attempt([&] { return tokens_of(in); });
    if (!tokens) return;
    // The splitter may refuse where the tokenizer did not: a file that ends inside a command.
    if (auto commands = attempt([&] { return commands_of(in); })) expect_commands_cover(*tokens, *commands);

    fs::path again = Scratch::put("again.nex", render(*tokens));
    auto back = must("tokenizing the tokens written out again", [&] { return tokens_of(again); });
    // Equal counts are settled first, so the loop below can use one index for both lists.
    if (back.size() != tokens->size())
        fail(std::to_string(tokens->size()) + " tokens written out, " + std::to_string(back.size()) +
             " read back");
    for (std::size_t i = 0; i < back.size(); ++i)
        if (!same_token((*tokens)[i], back[i]))
            fail("token " + std::to_string(i + 1) + " '" + (*tokens)[i].text + "' read back as '" +
                 back[i].text + "'");
}

}  // namespace loomset::fuzz
