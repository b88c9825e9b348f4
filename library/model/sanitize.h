#pragma once
// The name-sanitising rule used on gene names and sample key levels on export:
// Unicode NFKC, then a fixed table of Latin letters to ASCII, then every run of
// characters other than ASCII letters and digits becomes one "_" (none at the ends).
// Idempotent.

#include <string>
#include <string_view>

#include "library/model/sample_index.h"
#include "library/model/value.h"

namespace loomset {

std::string sanitize(std::string_view text);
inline std::string sanitize(const std::string& text) {
    return sanitize(std::string_view(text));
}
inline std::string sanitize(const char* text) {
    return sanitize(std::string_view(text));
}
// True when `sanitize` gives the text back unchanged: runs of ASCII letters and digits joined
// by single underscores, or nothing at all. Checked without building a new text.
bool is_sanitized(std::string_view text);
// An absent level value stays absent.
LevelValue sanitize(const LevelValue& value);
// Texts are sanitised; any other value (a number, none) is returned unchanged.
Value sanitize(const Value& value);

}  // namespace loomset
