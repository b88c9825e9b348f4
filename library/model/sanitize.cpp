#include "library/model/sanitize.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace loomset {

namespace {

struct Replacement {
    utf8proc_int32_t code_point;
    const char* ascii;
};

// Latin letters that NFKC keeps, and their ASCII spellings (sorted by code point).
constexpr std::array<Replacement, 76> kReplacements{{
    {0x00A1, "i"},   // ¡
    {0x00A2, "c"},   // ¢
    {0x00AA, "a"},   // ª
    {0x00B2, "2"},   // ²
    {0x00B3, "3"},   // ³
    {0x00B5, "u"},   // µ
    {0x00B9, "1"},   // ¹
    {0x00BA, "o"},   // º
    {0x00C0, "A"},   // À
    {0x00C1, "A"},   // Á
    {0x00C2, "A"},   // Â
    {0x00C3, "A"},   // Ã
    {0x00C4, "Ae"},  // Ä
    {0x00C5, "A"},   // Å
    {0x00C6, "Ae"},  // Æ
    {0x00C7, "C"},   // Ç
    {0x00C8, "E"},   // È
    {0x00C9, "E"},   // É
    {0x00CA, "E"},   // Ê
    {0x00CB, "E"},   // Ë
    {0x00CC, "I"},   // Ì
    {0x00CD, "I"},   // Í
    {0x00CE, "I"},   // Î
    {0x00CF, "I"},   // Ï
    {0x00D0, "D"},   // Ð
    {0x00D1, "N"},   // Ñ
    {0x00D2, "O"},   // Ò
    {0x00D3, "O"},   // Ó
    {0x00D4, "O"},   // Ô
    {0x00D5, "O"},   // Õ
    {0x00D6, "Oe"},  // Ö
    {0x00D7, "x"},   // ×
    {0x00D8, "O"},   // Ø
    {0x00D9, "U"},   // Ù
    {0x00DA, "U"},   // Ú
    {0x00DB, "U"},   // Û
    {0x00DC, "Ue"},  // Ü
    {0x00DD, "Y"},   // Ý
    {0x00DF, "ss"},  // ß
    {0x00E0, "a"},   // à
    {0x00E1, "a"},   // á
    {0x00E2, "a"},   // â
    {0x00E3, "a"},   // ã
    {0x00E4, "ae"},  // ä
    {0x00E5, "a"},   // å
    {0x00E6, "a"},   // æ
    {0x00E7, "c"},   // ç
    {0x00E8, "e"},   // è
    {0x00E9, "e"},   // é
    {0x00EA, "e"},   // ê
    {0x00EB, "e"},   // ë
    {0x00EC, "i"},   // ì
    {0x00ED, "i"},   // í
    {0x00EE, "i"},   // î
    {0x00EF, "i"},   // ï
    {0x00F0, "d"},   // ð
    {0x00F1, "n"},   // ñ
    {0x00F2, "o"},   // ò
    {0x00F3, "o"},   // ó
    {0x00F4, "o"},   // ô
    {0x00F5, "o"},   // õ
    {0x00F6, "oe"},  // ö
    {0x00F9, "ue"},  // ù
    {0x00FA, "ue"},  // ú
    {0x00FB, "ue"},  // û
    {0x00FC, "ue"},  // ü
    {0x00FD, "y"},   // ý
    {0x00FF, "y"},   // ÿ
    {0x0152, "OE"},  // Œ
    {0x0153, "oe"},  // œ
    {0x0160, "S"},   // Š
    {0x0161, "s"},   // š
    {0x0178, "Y"},   // Ÿ
    {0x017D, "Z"},   // Ž
    {0x017E, "z"},   // ž
    {0x0192, "f"},   // ƒ
}};

const char* replacement(utf8proc_int32_t code_point) {
    auto it = std::lower_bound(kReplacements.begin(), kReplacements.end(), code_point,
                               [](const Replacement& r, utf8proc_int32_t c) { return r.code_point < c; });
    return (it != kReplacements.end() && it->code_point == code_point) ? it->ascii : nullptr;
}

bool ascii_alnum(utf8proc_int32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The text as valid UTF-8: a byte that starts no valid character becomes a blank, which
// the splitting step treats like any other separator.
std::string valid_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    utf8proc_ssize_t at = 0;
    const auto size = static_cast<utf8proc_ssize_t>(text.size());
    while (at < size) {
        utf8proc_int32_t c;
        utf8proc_ssize_t n = utf8proc_iterate(bytes + at, size - at, &c);
        if (n <= 0) {
            out += ' ';
            ++at;
        } else {
            out.append(text.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(n)));
            at += n;
        }
    }
    return out;
}

std::string nfkc(const std::string& text) {
    utf8proc_uint8_t* result = nullptr;
    utf8proc_ssize_t size = utf8proc_map(
        reinterpret_cast<const utf8proc_uint8_t*>(text.data()), static_cast<utf8proc_ssize_t>(text.size()),
        &result, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_COMPAT));
    std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(result, &std::free);
    if (size < 0) throw InternalError(std::string("Unicode normalisation failed: ") + utf8proc_errmsg(size));
    return std::string(reinterpret_cast<const char*>(result), static_cast<std::size_t>(size));
}

// ASCII text is its own NFKC form and has no letter to replace: only the splitting step
// applies. Names are nearly always ASCII, and a dataset has one per sample and marker.
std::string sanitize_ascii(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool separator = false;
    for (char c : text) {
        if (ascii_alnum(static_cast<unsigned char>(c))) {
            if (separator && !out.empty()) out += '_';
            separator = false;
            out += c;
        } else {
            separator = true;
        }
    }
    return out;
}

}  // namespace

bool is_sanitized(std::string_view text) {
    bool after_letter = false;  // the previous byte is a letter or digit
    for (char c : text) {
        if (ascii_alnum(static_cast<unsigned char>(c)))
            after_letter = true;
        else if (c == '_' && after_letter)
            after_letter = false;
        else
            return false;
    }
    return text.empty() || after_letter;
}

std::string sanitize(std::string_view text) {
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return sanitize_ascii(text);
    const std::string normal = nfkc(valid_utf8(text));
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(normal.data());
    const auto size = static_cast<utf8proc_ssize_t>(normal.size());
    std::string out;
    out.reserve(normal.size());
    bool separator = false;
    utf8proc_ssize_t at = 0;
    while (at < size) {
        utf8proc_int32_t c;
        utf8proc_ssize_t n = utf8proc_iterate(bytes + at, size - at, &c);
        at += n > 0 ? n : 1;
        const char* ascii = n > 0 ? replacement(c) : nullptr;
        if (ascii || (n > 0 && ascii_alnum(c))) {
            if (separator && !out.empty()) out += '_';
            separator = false;
            if (ascii)
                out += ascii;
            else
                out += static_cast<char>(c);
        } else {
            separator = true;
        }
    }
    return out;
}

LevelValue sanitize(const LevelValue& value) {
    if (!value) return value;
    return sanitize(std::string_view(*value));
}

Value sanitize(const Value& value) {
    if (value.kind() != Value::Kind::Text) return value;
    return Value(sanitize(std::string_view(value.as_text())));
}

}  // namespace loomset
