#pragma once
// Splits the tokens of a NEXUS file into commands: a name (case-folded) and the tokens up
// to the next ";" (line ends included, the ";" not).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/formats/nexus_tokenizer.h"

namespace loomset::nexus {

struct Command {
    std::string name;  // lower case
    std::vector<Token> args;
    std::size_t line = 0;  // where the name stands
};

// ASCII lower case: NEXUS keywords are ASCII, and other bytes must pass unchanged.
std::string fold(std::string_view text);
// Case-insensitive comparison of a token's text with a lower-case keyword.
bool is_keyword(const Token& token, std::string_view keyword);
// The arguments without their line-end tokens.
std::vector<Token> without_newlines(const std::vector<Token>& args);

class CommandSplitter {
public:
    CommandSplitter(Tokenizer& tokenizer, const PathLike& path) : tokenizer_(tokenizer), path_(path) {}

    // The next command, or nothing when the tokens run out where a name is expected.
    // FormatError when the file ends before a command's ";".
    std::optional<Command> next();

private:
    Tokenizer& tokenizer_;
    const PathLike& path_;
};

}  // namespace loomset::nexus
