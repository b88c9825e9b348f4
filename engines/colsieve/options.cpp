/*
 * Converts the Gblocks settings between the struct, a name/value list and printed text, and fills
 * in the thresholds that depend on the alignment's size. Options::from_dict checks and reads a
 * list, as_dict writes one back, and option_value_text renders a single value of it. IS, FS and GT
 * may pass through all of these as absent or 0. update_from_sequence_count then replaces either
 * state with a number, so it has to run before those three are used as thresholds.
 */
#include "engines/colsieve/options.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "library/util/error.h"

namespace loomset::engines::colsieve {

namespace {

// Shortest text that reads back as the same double: fixed notation with at least one digit
// after the point for magnitudes in [1e-4, 1e16), scientific ("1e-05" style, signed exponent
// of at least two digits) otherwise.
std::string double_text(double value) {
    // NaN and the infinities must leave here: their text has no exponent, so the parsing below
    // would find no 'e' and std::stoi would throw.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0.0) return std::signbit(value) ? "-0.0" : "0.0";
    // The shortest scientific form of a double needs at most 24 characters, so the buffer cannot
    // overflow and the result's error code is not examined.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string text(buffer, result.ptr);
    std::string sign;
    if (text.front() == '-') {
        sign = "-";
        text.erase(0, 1);
    }
    const auto e = text.find('e');
    // std::stoi accepts the sign and leading zeros of the exponent, so "e-05" yields -5 and "e+01"
    // yields 1.
    const int exponent = std::stoi(text.substr(e + 1));
    std::string digits = text.substr(0, e);
    if (digits.size() > 1) digits.erase(1, 1);  // drop the point: "d.ddd" -> "dddd"
    if (exponent >= -4 && exponent < 16) {
        std::string out;
        if (exponent < 0) {
            // The value is 0.ddd with -exponent - 1 zeros after the point: 0.85 arrives as
            // "8.5e-01", so digits "85" and exponent -1 give no extra zero, while 0.0001 has
            // exponent -4 and gets three.
            out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else {
            const auto int_digits = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= int_digits) {
                // All digits lie before the point, so zeros fill the gap: 100 arrives as digit "1"
                // with exponent 2, is padded to "100" and ends as "100.0".
                out = digits + std::string(int_digits - digits.size(), '0') + ".0";
            } else {
                // The point falls inside the digits: 12.5 arrives as "125" with exponent 1, so two
                // digits go before it.
                out = digits.substr(0, int_digits) + "." + digits.substr(int_digits);
            }
        }
        return sign + out;
    }
    // Outside the fixed range the point returns after the first digit, but a lone digit gets none:
    // 1.5e-07 keeps its point, 1e+16 has none.
    std::string mantissa = digits.substr(0, 1);
    if (digits.size() > 1) mantissa += "." + digits.substr(1);
    const int magnitude = std::abs(exponent);
    std::string exp_text = std::to_string(magnitude);
    if (exp_text.size() < 2) exp_text.insert(0, "0");
    return sign + mantissa + "e" + (exponent < 0 ? "-" : "+") + exp_text;
}

// An absent value stays absent rather than becoming 0, and a double is refused even when it is
// whole, such as 3.0. The range is checked before the cast because long long may hold values that
// int cannot.
std::optional<int> optional_int(const OptionValue& value, const std::string& name) {
    if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
    if (const auto* v = std::get_if<long long>(&value)) {
        if (*v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) {
            throw ValueError("Gblocks option " + name + " is out of range: " + std::to_string(*v));
        }
        return static_cast<int>(*v);
    }
    throw ValueError("Gblocks option " + name + " must be a whole number");
}

int required_int(const OptionValue& value, const std::string& name) {
    auto v = optional_int(value, name);
    if (!v) throw ValueError("Gblocks option " + name + " is required");
    return *v;
}

// Integers are widened, so 1 is accepted for 1.0; an absent value is an error here, unlike in
// optional_int.
double fraction(const OptionValue& value, const std::string& name) {
    if (const auto* v = std::get_if<double>(&value)) return *v;
    if (const auto* v = std::get_if<long long>(&value)) return static_cast<double>(*v);
    throw ValueError("Gblocks option " + name + " must be a number");
}

// round(n * share) with ties to even; the product is formed in double precision first,
// so that e.g. 10 * 0.85 gives 8.5 and rounds to 8.
int derive(std::size_t n, double share, const char* name) {
    // std::nearbyint follows the current rounding mode, and ties go to even under the default one:
    // 5 * 0.5 = 2.5 becomes 2.
    const double product = static_cast<double>(n) * share;
    const double rounded = std::nearbyint(product);
    // The bounds stop one short of int's limits, which leaves room for the + 1 that
    // update_from_sequence_count adds for IS. The finiteness test comes first because a NaN would
    // pass both comparisons.
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<int>::min() + 1.0 ||
        rounded > std::numeric_limits<int>::max() - 1.0) {
        throw ValueError(std::string("Cannot derive Gblocks option ") + name + " from " + std::to_string(n) +
                         " sequences and the share " + double_text(share));
    }
    return static_cast<int>(rounded);
}

// 0 counts as unset just like an absent value, so a caller cannot force a threshold of 0 for IS,
// FS or GT.
bool unset(const std::optional<int>& value) {
    return !value || *value == 0;
}

}  // namespace

std::string option_value_text(const OptionValue& value) {
    if (std::holds_alternative<std::monostate>(value)) return "auto";
    if (const auto* v = std::get_if<long long>(&value)) return std::to_string(*v);
    if (const auto* v = std::get_if<double>(&value)) return double_text(*v);
    return std::get<std::string>(value);
}

Options::Options(std::optional<int> is, std::optional<int> fs, int cp, int bl1, int bl2,
                 std::optional<int> gt, std::string gc, double is_percent, double fs_percent,
                 double gt_percent)
    : IS(is),
      FS(fs),
      CP(cp),
      BL1(bl1),
      BL2(bl2),
      GT(gt),
      GC(std::move(gc)),
      IS_percent(is_percent),
      FS_percent(fs_percent),
      GT_percent(gt_percent) {}

// The two zeros mark IS and FS as still to be derived; GT is left absent, which has the same
// effect.
Options Options::defaults() {
    return Options(0, 0, 8, 10, 10);
}

// Absent and 0 are listed differently here, although both are derived later, so a round trip
// through from_dict restores the same state.
OptionDict Options::as_dict() const {
    auto opt = [](const std::optional<int>& v) -> OptionValue {
        if (v) return static_cast<long long>(*v);
        return std::monostate{};
    };
    return {
        {"IS", opt(IS)},
        {"FS", opt(FS)},
        {"CP", static_cast<long long>(CP)},
        {"BL1", static_cast<long long>(BL1)},
        {"BL2", static_cast<long long>(BL2)},
        {"GT", opt(GT)},
        {"GC", GC},
        {"IS_percent", IS_percent},
        {"FS_percent", FS_percent},
        {"GT_percent", GT_percent},
    };
}

Options Options::from_dict(const OptionDict& dict) {
    // The zeros are placeholders that the checks at the end keep from escaping. Names missing from
    // the list leave IS, FS and GT absent, and GC and the shares at their defaults.
    Options options(std::nullopt, std::nullopt, 0, 0, 0);
    // Separate flags record that a name was seen, because 0 is itself an accepted value for these
    // three. A repeated name is not an error: the last value wins.
    bool cp = false, bl1 = false, bl2 = false;
    for (const auto& [name, value] : dict) {
        if (name == "IS") {
            options.IS = optional_int(value, name);
        } else if (name == "FS") {
            options.FS = optional_int(value, name);
        } else if (name == "CP") {
            options.CP = required_int(value, name);
            cp = true;
        } else if (name == "BL1") {
            options.BL1 = required_int(value, name);
            bl1 = true;
        } else if (name == "BL2") {
            options.BL2 = required_int(value, name);
            bl2 = true;
        } else if (name == "GT") {
            options.GT = optional_int(value, name);
        } else if (name == "GC") {
            const auto* text = std::get_if<std::string>(&value);
            if (!text) throw ValueError("Gblocks option GC must be a text");
            options.GC = *text;
        } else if (name == "IS_percent") {
            options.IS_percent = fraction(value, name);
        } else if (name == "FS_percent") {
            options.FS_percent = fraction(value, name);
        } else if (name == "GT_percent") {
            options.GT_percent = fraction(value, name);
        } else {
            throw ValueError("Unknown Gblocks option: " + name);
        }
    }
    if (!cp) throw ValueError("Gblocks option CP is required");
    if (!bl1) throw ValueError("Gblocks option BL1 is required");
    if (!bl2) throw ValueError("Gblocks option BL2 is required");
    return options;
}

// With 10 sequences and the default shares, IS becomes 5 + 1 = 6, FS becomes 8 and GT 0. A derived
// value other than 0 counts as set from then on, so a second call with another count leaves it
// alone; use a fresh copy of the options for each alignment.
void Options::update_from_sequence_count(std::size_t n) {
    if (unset(IS)) IS = derive(n, IS_percent, "IS") + 1;
    if (unset(FS)) FS = derive(n, FS_percent, "FS");
    if (unset(GT)) GT = derive(n, GT_percent, "GT");
}

}  // namespace loomset::engines::colsieve
