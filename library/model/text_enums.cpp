/*
 * Turns the justification and letter-case options into display texts, code names and enumeration
 * values, and applies them to text. Widths are measured in code points rather than bytes, so names
 * with accented letters line up by character count. Both apply() functions return a new string and
 * leave their input alone.
 */
#include "library/model/text_enums.h"

namespace loomset {

std::string_view description(Justification justification) {
    switch (justification) {
        case Justification::Left:
            return "Left";
        case Justification::Right:
            return "Right";
        case Justification::Center:
            return "Center";
        case Justification::NoJust:
            return "None";
    }
    // Reached only by a value outside the enumerators, which a cast from an integer can produce.
    return "";
}

std::string_view member_name(Justification justification) {
    // NoJust is the one member whose code name differs from its description, "None".
    return justification == Justification::NoJust ? "NoJust" : description(justification);
}

std::size_t utf8_length(std::string_view text) {
    std::size_t count = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped, so "é", stored as two bytes,
    // counts as one.
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

std::string apply(Justification justification, std::string_view text, std::size_t width) {
    std::size_t length = utf8_length(text);
    // This return also guarantees that the unsigned subtraction below can't wrap.
    if (justification == Justification::NoJust || length >= width) return std::string(text);
    std::size_t padding = width - length;
    std::size_t left = 0;
    switch (justification) {
        case Justification::Left:
            left = 0;
            break;
        case Justification::Right:
            left = padding;
            break;
        case Justification::Center:
            // Width 5 with length 2 leaves padding 3, both odd, so 2 spaces go left and 1 right.
            // Width 6 with length 3 also leaves 3, but the even width gives 1 left and 2 right.
            left = padding / 2 + ((padding % 2 == 1 && width % 2 == 1) ? 1 : 0);
            break;
        case Justification::NoJust:
            break;
    }
    std::string out(left, ' ');
    out += text;
    out.append(padding - left, ' ');
    return out;
}

EnumValue to_enum_value(Justification justification) {
    // The integer is the enumerator's position, which Value::as() casts back, so reordering the
    // enumerators changes the stored numbers.
    return {"Justification", static_cast<int>(justification), std::string(member_name(justification)),
            std::string(description(justification))};
}

std::string_view description(TextCase text_case) {
    switch (text_case) {
        case TextCase::Unchanged:
            return "Unchanged";
        case TextCase::Upper:
            return "Uppercase";
        case TextCase::Lower:
            return "Lowercase";
    }
    return "";
}

std::string_view member_name(TextCase text_case) {
    switch (text_case) {
        case TextCase::Unchanged:
            return "Unchanged";
        case TextCase::Upper:
            return "Upper";
        case TextCase::Lower:
            return "Lower";
    }
    return "";
}

std::string apply(TextCase text_case, std::string_view text) {
    std::string out(text);
    if (text_case == TextCase::Upper) {
        // Explicit ranges instead of toupper() keep the result independent of the locale and leave
        // non-ASCII bytes untouched.
        for (char& c : out)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    } else if (text_case == TextCase::Lower) {
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

EnumValue to_enum_value(TextCase text_case) {
    return {"TextCase", static_cast<int>(text_case), std::string(member_name(text_case)),
            std::string(description(text_case))};
}

}  // namespace loomset
