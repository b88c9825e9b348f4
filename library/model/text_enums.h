#pragma once
// Text justification of sample names and the case of sequence texts, with the texts
// shown in option lists.

#include <array>
#include <string>
#include <string_view>

#include "library/model/value.h"

namespace loomset {

enum class Justification { Left, Right, Center, NoJust };
inline constexpr std::array<Justification, 4> kJustifications{Justification::Left, Justification::Right,
                                                              Justification::Center, Justification::NoJust};

// "Left", "Right", "Center", "None".
std::string_view description(Justification justification);
std::string_view member_name(Justification justification);
// Justifies `text` to `width` characters (UTF-8 code points) with spaces; a longer text is
// returned unchanged. Centring puts (width - length) / 2 spaces on the left, one more when
// both that padding and the width are odd, and the rest on the right.
std::string apply(Justification justification, std::string_view text, std::size_t width);
EnumValue to_enum_value(Justification justification);

enum class TextCase { Unchanged, Upper, Lower };
inline constexpr std::array<TextCase, 3> kTextCases{TextCase::Unchanged, TextCase::Upper, TextCase::Lower};

// "Unchanged", "Uppercase", "Lowercase".
std::string_view description(TextCase text_case);
std::string_view member_name(TextCase text_case);
// The text in that case. Only ASCII letters change: sequence texts are ASCII, and other
// bytes pass through untouched.
std::string apply(TextCase text_case, std::string_view text);
EnumValue to_enum_value(TextCase text_case);

// Number of UTF-8 code points in `text` (bytes that are not valid UTF-8 count one each).
std::size_t utf8_length(std::string_view text);

}  // namespace loomset
