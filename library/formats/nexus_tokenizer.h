#pragma once
// The NEXUS tokenizer: turns the bytes of a file into words and the punctuation "=", ";"
// and line ends. Comments ("[...]", nested) vanish; single-quoted words keep their spaces,
// with '' standing for one quote. Tokens are pulled one at a time, so a large matrix is
// never held twice.

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "library/files/path_like.h"

namespace loomset::nexus {

struct Token {
    enum class Kind { Word, Equals, Semicolon, Newline };
    Kind kind = Kind::Word;
    // The word's text (quotes removed), or the punctuation character itself.
    std::string text;
    // Line where the token starts, for messages.
    std::size_t line = 0;

    bool is(Kind k) const { return kind == k; }
};

class Tokenizer {
public:
    // Checks that the file begins with "#NEXUS" in any letter case; FormatError naming the
    // file otherwise.
    Tokenizer(std::unique_ptr<ByteReader> reader, const PathLike& path);

    // The next token, or nothing at the end of the file. FormatError when the file ends
    // inside a comment or a quoted word.
    std::optional<Token> next();

private:
    static constexpr int kEnd = -1;
    // Next character with every line end (LF, CR LF, CR) turned into '\n'; kEnd at the end.
    int get();
    bool fill();
    void skip_comment();
    std::string read_quoted();
    // Appends the run of ordinary characters that starts at the read position to the word.
    void take_ordinary_run();
    Token take_word();

    std::unique_ptr<ByteReader> reader_;
    const PathLike& path_;
    // Not cleared first: most NEXUS files are far smaller than the buffer.
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    std::size_t line_ = 1;

    std::string word_;
    std::size_t word_line_ = 0;
    std::deque<Token> pending_;
};

}  // namespace loomset::nexus
