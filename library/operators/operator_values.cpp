/*
 * Reads one-character parameters from text values. The two functions differ only on the empty
 * text, which one accepts as nothing and the other refuses. A non-ASCII letter in UTF-8 takes
 * several bytes and is refused.
 */
#include "library/operators/operator_values.h"

namespace loomset {

std::optional<char> optional_char_param(const Value& value, std::string_view key) {
    const std::string& text = value.as_text();
    if (text.empty()) return std::nullopt;
    if (text.size() != 1)
        throw ValueError("parameter " + quote(key) + " must be a single character or empty, not " +
                         quote(text));
    return text[0];
}

char char_param(const Value& value, std::string_view key) {
    const std::string& text = value.as_text();
    if (text.size() != 1)
        throw ValueError("parameter " + quote(key) + " must be a single character, not " + quote(text));
    return text[0];
}

}  // namespace loomset
