/*
 * Keeps one engine call's options as an ordered list of name and value pairs. Both direct calls
 * and parsed option strings go through set(), and words() turns the list into command-line
 * arguments in the order names were first set.
 */
#include "engines/alnbridge/engine_options.h"

#include <cctype>
#include <charconv>

namespace loomset::engines::alnbridge {

namespace {
bool is_blank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}
}  // namespace

EngineOptions& EngineOptions::set(std::string name, std::optional<std::string> value) {
    for (auto& [n, v] : entries_) {
        if (n == name) {
            v = std::move(value);
            return *this;
        }
    }
    entries_.emplace_back(std::move(name), std::move(value));
    return *this;
}

// Same matches as the pattern -([+a-zA-Z])\s*([^-\s]*)? scanned left to right.
EngineOptions& EngineOptions::apply(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        // A hyphen not followed by a letter or "+" is skipped: "-l -2" gives a bare "l", and the
        // "-2" is ignored.
        if (s[i] != '-' || i + 1 >= s.size() ||
            !(s[i + 1] == '+' || std::isalpha(static_cast<unsigned char>(s[i + 1])))) {
            ++i;
            continue;
        }
        std::string name(1, s[i + 1]);
        i += 2;
        while (i < s.size() && is_blank(s[i]))
            ++i;
        std::size_t start = i;
        // The value may touch its letter, so "-abc" is option "a" with value "bc".
        while (i < s.size() && s[i] != '-' && !is_blank(s[i]))
            ++i;
        if (i > start)
            set(name, std::string(s.substr(start, i - start)));
        else
            set(name);
    }
    return *this;
}

// Null means the option was never set; a pointer to an empty optional means a bare flag. Adding an
// option can invalidate the pointer.
const std::optional<std::string>* EngineOptions::find(std::string_view name) const {
    for (const auto& [n, v] : entries_)
        if (n == name) return &v;
    return nullptr;
}

std::vector<std::string> EngineOptions::words() const {
    std::vector<std::string> out;
    for (const auto& [n, v] : entries_) {
        out.push_back("-" + n);
        if (v) out.push_back(*v);
    }
    return out;
}

std::string format_number(double value) {
    // The longest shortest-form double takes 24 characters, so the conversion cannot run out of
    // room.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

}  // namespace loomset::engines::alnbridge
