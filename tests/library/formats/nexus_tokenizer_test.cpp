/*
 * Tests the two layers below the NEXUS reader: the Tokenizer, which turns characters into words,
 * punctuation and line ends, and the CommandSplitter, which groups those tokens into commands
 * ended by ";". Both are pulled with next() until it returns nothing. The header is consumed by
 * the tokenizer and does not show up as a token.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/formats/format_error.h"
#include "library/formats/nexus_commands.h"
#include "library/formats/nexus_tokenizer.h"
#include "support/test_support.h"

namespace loomset::nexus {
namespace {

// Token texts of "#NEXUS" + `body`; quoted words that look like punctuation are marked.
std::vector<std::string> tokens(const std::string& body) {
    testing::TempDir dir;
    PathLike path = dir.write("t.nex", "#NEXUS" + body);
    Tokenizer tokenizer(open_read(path), path);
    std::vector<std::string> out;
    // The mark keeps a quoted '=' or ';' apart from real punctuation, which has the same text but
    // another kind.
    while (auto token = tokenizer.next())
        out.push_back(token->is(Token::Kind::Word) && (token->text == "=" || token->text == ";")
                          ? "word:" + token->text
                          : token->text);
    return out;
}

using Texts = std::vector<std::string>;

TEST(NexusTokenizer, WordsPunctuationCommentsAndQuotes) {
    // CR LF, a lone CR and LF all become one "\n" token. A comment vanishes without splitting its
    // word, so ab[c]d is abd, and a line end inside it gives no token. A quote at the start of a
    // word joins what follows ('ab'cd is abcd), but one after a started word begins a new token.
    // Empty quotes yield no token.
    const std::vector<std::pair<std::string, Texts>> cases = {
        {" a=b;c", {"a", "=", "b", ";", "c"}},
        {"\na\r\nb\rc\n", {"\n", "a", "\n", "b", "\n", "c", "\n"}},
        {" [a comment [nested] still comment] begin data;", {"begin", "data", ";"}},
        {" ab[c]d", {"abd"}},
        {" [x\ny]z", {"z"}},
        {" 'it''s'", {"it's"}},
        {" 'ab'cd", {"abcd"}},
        {" x'ab'cd", {"x", "ab", "cd"}},
        {" 'ab' 'c d'", {"ab", "c d"}},
        {" '' x''y", {"x", "y"}},
        {" ''ab", {"ab"}},
        {" '[not a comment]'", {"[not a comment]"}},
        {" '=' ';'", {"word:=", "word:;"}},
        {" a\tb\vc\fd", {"a", "b", "c", "d"}},
        {"", {}},
        {" last", {"last"}},
    };
    for (const auto& [body, expected] : cases)
        EXPECT_EQ(tokens(body), expected) << body;
}

TEST(NexusTokenizer, TokensKnowTheirLine) {
    testing::TempDir dir;
    PathLike path = dir.write("t.nex", "#NEXUS\r\nbegin\r\n'a\nb' [c\n]x");
    Tokenizer tokenizer(open_read(path), path);
    std::vector<std::size_t> lines;
    while (auto token = tokenizer.next())
        lines.push_back(token->line);
    EXPECT_EQ(lines, (std::vector<std::size_t>{1, 2, 2, 3, 5}));
}

// A run of ordinary characters longer than the read buffer stays one word, and a CR LF
// split by a buffer boundary is one line end.
TEST(NexusTokenizer, WordsAndLineEndsAcrossBufferBoundaries) {
    std::string long_word(200000, 'A');
    EXPECT_EQ(tokens(" " + long_word + ";"), (Texts{long_word, ";"}));
    // The header takes 6 bytes and the padding 65529, together 65535, so the CR is byte 65536 and
    // the LF starts the next buffer. If the buffer size changes, this number has to follow.
    std::string padding((1 << 16) - 7, 'C');  // puts the CR last in the first buffer
    EXPECT_EQ(tokens(padding + "\r\nx"), (Texts{padding, "\n", "x"}));
}

TEST(NexusCommandSplitter, NamesAreFoldedAndArgumentsKeepLineEnds) {
    testing::TempDir dir;
    // The second ";" closes an empty command, which is passed over, as are line ends before a
    // name. Names are lowered but arguments keep their case, and the line ends in the arguments
    // are what separates matrix rows. The line end after the last ";" is not an unfinished
    // command.
    PathLike path = dir.write("t.nex", "#NEXUS\n\nBEGIN Data;;\nMatrix\na AC\n;\n");
    Tokenizer tokenizer(open_read(path), path);
    CommandSplitter commands(tokenizer, path);
    std::vector<std::pair<std::string, Texts>> seen;
    while (auto command = commands.next()) {
        Texts args;
        for (const auto& token : command->args)
            args.push_back(token.text);
        seen.emplace_back(command->name, args);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, Texts>>{{"begin", {"Data"}},
                                                                {"matrix", {"\n", "a", "AC", "\n"}}}));
}

}  // namespace
}  // namespace loomset::nexus
