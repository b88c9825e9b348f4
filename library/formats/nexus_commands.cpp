/*
 * Turns the token stream into commands, one per call: next() skips ahead to a name, then gathers
 * tokens until ";". Only the name is folded; arguments keep their case and line ends, so
 * is_keyword compares them without regard to case and without_newlines drops the line ends where
 * they carry no meaning.
 */
#include "library/formats/nexus_commands.h"

#include "library/formats/format_error.h"

namespace loomset::nexus {

std::string fold(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool is_keyword(const Token& token, std::string_view keyword) {
    return token.is(Token::Kind::Word) && token.text.size() == keyword.size() && fold(token.text) == keyword;
}

std::vector<Token> without_newlines(const std::vector<Token>& args) {
    std::vector<Token> out;
    out.reserve(args.size());
    for (const auto& token : args)
        if (!token.is(Token::Kind::Newline)) out.push_back(token);
    return out;
}

std::optional<Command> CommandSplitter::next() {
    std::optional<Token> token;
    do {
        token = tokenizer_.next();
        // A ";" where a name is expected closes an empty command; taking it for a name
        // would swallow the real command after it.
    } while (token && (token->is(Token::Kind::Newline) || token->is(Token::Kind::Semicolon)));
    if (!token) return std::nullopt;

    // For ";; Begin data;" the two empty commands are skipped, leaving the name "begin" and the
    // argument "data".
    Command command{fold(token->text), {}, token->line};
    for (;;) {
        token = tokenizer_.next();
        if (!token) throw_format_error(path_, "Nexus: EOF inside a command", command.line);
        if (token->is(Token::Kind::Semicolon)) return command;
        command.args.push_back(std::move(*token));
    }
}

}  // namespace loomset::nexus
