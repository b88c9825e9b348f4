/*
 * Chooses fixed or scientific notation by magnitude and leaves the shortest round-trip digits to
 * std::to_chars.
 */
#include "library/util/number_format.h"

#include <array>
#include <charconv>
#include <cmath>

namespace loomset {

std::string shortest_repr(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    std::array<char, 64> buffer{};
    double magnitude = std::fabs(value);
    bool fixed = magnitude == 0.0 || (magnitude >= 1e-4 && magnitude < 1e16);
    auto format = fixed ? std::chars_format::fixed : std::chars_format::scientific;
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format);
    std::string text(buffer.data(), result.ptr);
    // Fixed notation writes whole numbers without a point: 5.0 arrives as "5" and leaves as "5.0".
    if (fixed && text.find('.') == std::string::npos) text += ".0";
    return text;
}

}  // namespace loomset
