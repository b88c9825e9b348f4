/*
 * Turns the values of the two trimming panels into ordered option maps, and such maps into the
 * options of the trimming operators. The Gblocks path builds the engine's options first and takes
 * the map from them, with a hand-built map when a number does not parse; the Parewise path writes
 * its map directly. Percentages become fractions and gap characters are expanded on the way into a
 * map, so parewise_options_from_dict only converts types.
 */
#include "gui/model/trim_options.h"

#include <charconv>
#include <map>

#include "engines/parewise/types.h"
#include "library/model/value.h"
#include "library/util/error.h"

namespace loomset::gui::model {

namespace colsieve = engines::colsieve;
using M = ParewiseTrimmingMode;

std::string option_text(const colsieve::OptionValue& value) {
    return colsieve::option_value_text(value);
}

const std::array<ParewiseModeInfo, 8>& parewise_trimming_modes() {
    // Static because parewise_mode_info hands out references into it. The array size must grow
    // with a new mode.
    static const std::array<ParewiseModeInfo, 8> modes{{
        {M::smart_gap, "smart_gap", "smart-gap", "dynamic determination of gaps threshold"},
        {M::gappy, "gappy", "gappy", "trim all sites that are above a threshold of gappyness"},
        {M::kpic, "kpic", "kpic", "keep only parismony informative and constant sites"},
        {M::kpic_smart_gap, "kpic_smart_gap", "kpic-smart-gap",
         "a combination of kpic- and smart-gap-based trimming"},
        {M::kpic_gappy, "kpic_gappy", "kpic-gappy", "a combination of kpic- and gappy-based trimming"},
        {M::kpi, "kpi", "kpi", "keep only parsimony informative sites"},
        {M::kpi_smart_gap, "kpi_smart_gap", "kpi-smart-gap",
         "a combination of kpi- and smart-gap-based trimming"},
        {M::kpi_gappy, "kpi_gappy", "kpi-gappy", "a combination of kpi- and gappy-based trimming"},
    }};
    return modes;
}

// Searches by member, so the order of the rows does not matter here. A mode without a row ends in
// InternalError, which also reaches is_gappy and parewise_option_dict.
const ParewiseModeInfo& parewise_mode_info(ParewiseTrimmingMode mode) {
    for (const auto& info : parewise_trimming_modes())
        if (info.member == mode) return info;
    throw InternalError("Unknown Parewise trimming mode");
}

bool is_gappy(ParewiseTrimmingMode mode) {
    // Looks for the word in the name, so gappy, kpic_gappy and kpi_gappy match. Renaming a mode
    // can therefore change whether its gaps threshold is stored.
    return parewise_mode_info(mode).name.find("gappy") != std::string_view::npos;
}

bool is_smart_gap(ParewiseTrimmingMode mode) {
    return mode == M::smart_gap || mode == M::kpic_smart_gap || mode == M::kpi_smart_gap;
}

// Apply this once to the text of a field: a second pass would double the letters again, "Nn"
// becoming "NnNn".
std::string expand_gap_characters(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        // ASCII letters only: a byte of a multi-byte character is not a letter of its own.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            // Bit 0x20 is the only difference between the cases of an ASCII letter: 'n' (0x6E)
            // with it cleared is 'N' (0x4E), and setting it gives 'n' back.
            const char upper = static_cast<char>(c & ~0x20);
            out += upper;
            out += static_cast<char>(upper | 0x20);
        } else {
            out += c;
        }
    }
    return out;
}

// The placeholders of GC, CP and BL are written again as literals in gblocks_to_options and
// gblocks_option_dict; change them together, or an empty field will count as something other than
// what the page shows.
const std::array<TrimField, 6>& GblocksValues::fields() {
    static const std::array<TrimField, 6> fields{{
        {"GT", "Gaps allowed", "Maximum percentage of gaps allowed for any position.", ""},
        {"IS", "Conservation threshold (IS)",
         "Minimum percentage of identical sequences for a conserved position.", ""},
        {"FS", "Flank position threshold (FS)",
         "Minimum percentage of identical sequences for a flank position.", ""},
        {"GC", "Gap definition", "Definition of gap characters, such as -?*XxNn.", "-?*"},
        {"CP", "Nonconserved (CP)", "Maximum number of contiguous nonconserved positions.", "8"},
        {"BL", "Block length (BL)", "Minimum length of a block, for both 1st and 2nd iteration.", "15"},
    }};
    return fields;
}

// The placeholder of gap_characters is repeated in parewise_option_dict and has to stay equal to
// it.
const std::array<TrimField, 3>& ParewiseValues::fields() {
    static const std::array<TrimField, 3> fields{{
        {"mode", "Parewise mode", "One of the various trimming modes implemented in Parewise.", ""},
        {"gaps", "Gaps allowed", "Maximum percentage of gaps allowed for any position.", ""},
        {"gap_characters", "Gap definition", "Definition of gap characters, such as -?*XxNn.", "-?*"},
    }};
    return fields;
}

namespace {

std::string or_placeholder(const std::string& text, std::string_view placeholder) {
    // Only a truly empty text is replaced; a single space counts as typed.
    return text.empty() ? std::string(placeholder) : text;
}

// The whole number a field holds (an optional "+" or "-" and digits), or nothing.
std::optional<int> whole_number(std::string_view text) {
    // std::from_chars takes a leading "-" but not a "+", so the plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "8.5" and "8 " stop before the end and give nothing. A
    // number outside the range of int sets the error and gives nothing either.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The exception type matters: gblocks_option_dict catches ValueError to fall back to the text as
// typed.
int required_whole_number(const std::string& text, std::string_view key) {
    if (auto value = whole_number(text)) return *value;
    throw ValueError("Gblocks option " + std::string(key) + " must be a whole number: '" + text + "'");
}

}  // namespace

colsieve::Options gblocks_to_options(const GblocksValues& values) {
    const int cp = required_whole_number(or_placeholder(values.CP, "8"), "CP");
    const int bl = required_whole_number(or_placeholder(values.BL, "15"), "BL");
    // The arguments are positional: IS, FS, CP, both block lengths, GT, GC, then the three
    // fractions. The default percentages 50, 85 and 0 arrive as 0.5, 0.85 and 0.0.
    return colsieve::Options(std::nullopt, std::nullopt, cp, bl, bl, std::nullopt,
                             expand_gap_characters(or_placeholder(values.GC, "-?*")), values.IS / 100.0,
                             values.FS / 100.0, values.GT / 100.0);
}

OptionDict gblocks_option_dict(const GblocksValues& values) {
    try {
        return gblocks_to_options(values).as_dict();
    } catch (const ValueError&) {
        // Kept as typed: the map differs from any valid one, and the run refuses it.
        const auto number = [](const std::string& text,
                               std::string_view placeholder) -> colsieve::OptionValue {
            const std::string t = or_placeholder(text, placeholder);
            // A field that does parse is still stored as an integer. With CP "8" and BL "abc", CP
            // is the integer 8 and both BL1 and BL2 hold the text "abc".
            if (auto value = whole_number(t)) return static_cast<long long>(*value);
            return t;
        };
        const auto bl = number(values.BL, "15");
        // std::monostate stands for the values that gblocks_to_options leaves as std::nullopt.
        return {{"IS", std::monostate()},
                {"FS", std::monostate()},
                {"CP", number(values.CP, "8")},
                {"BL1", bl},
                {"BL2", bl},
                {"GT", std::monostate()},
                {"GC", expand_gap_characters(or_placeholder(values.GC, "-?*"))},
                {"IS_percent", values.IS / 100.0},
                {"FS_percent", values.FS / 100.0},
                {"GT_percent", values.GT / 100.0}};
    }
}

OptionDict parewise_option_dict(const ParewiseValues& values) {
    // Stores the name with underscores, such as "kpic_gappy", not the hyphenated form that users
    // see.
    OptionDict dict{{"mode", std::string(parewise_mode_info(values.mode).name)},
                    {"gap_characters", expand_gap_characters(or_placeholder(values.gap_characters, "-?*"))}};
    // Leaving the key out keeps the map equal when only the unused gaps value changes. In a gappy
    // mode 90 is stored as 0.9.
    if (is_gappy(values.mode)) dict.emplace_back("gaps", values.gaps / 100.0);
    return dict;
}

colsieve::Options gblocks_options_from_dict(const OptionDict& dict) {
    return colsieve::Options::from_dict(dict);
}

engines::ParewiseOptions parewise_options_from_dict(const OptionDict& dict) {
    std::map<std::string, Value> map;
    for (const auto& [key, value] : dict) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            map.emplace(key, Value(*text));
        } else if (const auto* real = std::get_if<double>(&value)) {
            map.emplace(key, Value(*real));
        } else if (const auto* whole = std::get_if<long long>(&value)) {
            // Integers are widened so that numbers reach from_map in one type, double.
            map.emplace(key, Value(static_cast<double>(*whole)));
        } else {
            // An absent value (std::monostate) ends here instead of being dropped silently.
            throw ValueError("Parewise option " + key + " has no value");
        }
    }
    return engines::ParewiseOptions::from_map(map);
}

}  // namespace loomset::gui::model
