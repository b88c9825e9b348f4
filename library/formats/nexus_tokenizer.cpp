/*
 * Produces NEXUS tokens on demand. next() draws characters through get(), which refills one fixed
 * buffer and folds the three line-end forms into '\n', and gathers them in word_ until something
 * ends the word. What ends a word may be a token itself, so it waits in pending_ and goes out on
 * the following call. The constructor consumes the magic, so the first token is whatever comes
 * right after it. get() keeps line_ current; code that moves pos_ directly must not step over an
 * uncounted line break.
 */
#include "library/formats/nexus_tokenizer.h"

#include "library/formats/format_error.h"

namespace loomset::nexus {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

bool is_blank_space(int c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// A character that neither ends nor opens anything: it simply joins the word.
bool is_ordinary(char c) {
    switch (c) {
        case ' ':
        case '\t':
        case '\v':
        case '\f':
        case '\n':
        case '\r':
        case '=':
        case ';':
        case '[':
        case '\'':
            return false;
        // ']' lands here too: outside a comment it is plain text.
        default:
            return true;
    }
}

}  // namespace

Tokenizer::Tokenizer(std::unique_ptr<ByteReader> reader, const PathLike& path)
    : reader_(std::move(reader)), path_(path), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {
    // In any letter case, as the standard has it: several programs write "#nexus".
    static constexpr std::string_view kMagic = "#nexus";
    for (char expected : kMagic) {
        // A file shorter than the magic yields kEnd here, which matches no expected character and
        // fails the same way.
        int c = get();
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        if (c != static_cast<unsigned char>(expected))
            throw_format_error(path_, "The input file is not a nexus file", 1);
    }
}

// Overwrites the buffer, so call it only once pos_ has reached end_. A read of zero bytes sets
// eof_, after which the reader is not asked again.
bool Tokenizer::fill() {
    if (eof_) return false;
    pos_ = 0;
    end_ = reader_->read(buffer_.get(), kBufferSize);
    if (end_ == 0) eof_ = true;
    return end_ > 0;
}

int Tokenizer::get() {
    if (pos_ == end_ && !fill()) return kEnd;
    char c = buffer_[pos_++];
    if (c == '\r') {
        // The LF of a CR LF pair may lie in the next bufferful, hence the fill() before looking.
        // The pair counts as one line.
        if ((pos_ < end_ || fill()) && buffer_[pos_] == '\n') ++pos_;
        ++line_;
        return '\n';
    }
    if (c == '\n') ++line_;
    return static_cast<unsigned char>(c);
}

void Tokenizer::skip_comment() {
    std::size_t opened = line_;
    int depth = 1;
    for (;;) {
        int c = get();
        if (c == kEnd) throw_format_error(path_, "Nexus: EOF inside a comment", opened);
        if (c == '[') ++depth;
        if (c == ']' && --depth == 0) return;
    }
}

// Expects the opening quote to be consumed already. Brackets, "=" and line breaks are plain text
// here.
std::string Tokenizer::read_quoted() {
    std::size_t opened = line_;
    std::string text;
    for (;;) {
        int c = get();
        if (c == kEnd) throw_format_error(path_, "Nexus: EOF inside a quoted value", opened);
        if (c != '\'') {
            text.push_back(static_cast<char>(c));
            continue;
        }
        // '' inside a quoted word stands for one quote.
        if ((pos_ < end_ || fill()) && buffer_[pos_] == '\'') {
            ++pos_;
            text.push_back('\'');
            continue;
        }
        return text;
    }
}

// Stops at the end of the buffer even in mid-word; next() then refills through get() and continues
// the same word.
void Tokenizer::take_ordinary_run() {
    std::size_t start = pos_;
    while (pos_ < end_ && is_ordinary(buffer_[pos_]))
        ++pos_;
    word_.append(buffer_.get() + start, pos_ - start);
}

Token Tokenizer::take_word() {
    Token token{Token::Kind::Word, std::move(word_), word_line_};
    // A moved-from string has unspecified content, and next() takes an empty word_ to mean that no
    // word is open.
    word_.clear();
    return token;
}

std::optional<Token> Tokenizer::next() {
    if (!pending_.empty()) {
        Token token = std::move(pending_.front());
        pending_.pop_front();
        return token;
    }
    for (;;) {
        // Read before get() can advance line_, so a Newline token carries the number of the line
        // it ends.
        std::size_t at = line_;
        int c = get();
        if (c == kEnd) {
            if (!word_.empty()) return take_word();
            return std::nullopt;
        }
        if (c == '\n' || c == '=' || c == ';') {
            Token::Kind kind = c == '\n'  ? Token::Kind::Newline
                               : c == '=' ? Token::Kind::Equals
                                          : Token::Kind::Semicolon;
            Token punctuation{kind, std::string(1, static_cast<char>(c)), at};
            if (word_.empty()) return punctuation;
            // For "a=b" the first call returns a and parks "=", the second returns "=", the third
            // b.
            pending_.push_back(std::move(punctuation));
            return take_word();
        }
        if (c == '[') {
            // A comment does not end the word around it.
            skip_comment();
            continue;
        }
        if (c == '\'') {
            std::string quoted = read_quoted();
            if (word_.empty()) {
                // The quoted text starts a word that what follows the closing quote extends.
                if (!quoted.empty()) {
                    // 'a b'c therefore comes out as the single word "a bc".
                    word_ = std::move(quoted);
                    word_line_ = at;
                }
                continue;
            }
            // Quoted text after an open word is a word of its own: x'a b' gives x, then "a b".
            // Empty quotes merely end the open word.
            Token word = take_word();
            if (!quoted.empty()) pending_.push_back(Token{Token::Kind::Word, std::move(quoted), at});
            return word;
        }
        if (is_blank_space(c)) {
            if (!word_.empty()) return take_word();
            continue;
        }
        if (word_.empty()) word_line_ = at;
        word_.push_back(static_cast<char>(c));
        take_ordinary_run();
    }
}

}  // namespace loomset::nexus
