#pragma once
// The choices of the trim options page without its widgets: the methods, the Parewise modes
// offered, the fields of both panels with their defaults, and how the panels' values become
// the options the trimming operators take.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engines/colsieve/options.h"
#include "engines/trim_operators/trim_operators.h"

namespace loomset::gui::model {

// Method keys.
inline constexpr std::string_view kMethodGblocks = "gblocks";
inline constexpr std::string_view kMethodParewise = "parewise";
inline constexpr std::string_view kMethodSkip = "skip";

// An option map in the order it is printed in the log: name -> absent, integer, fraction or
// text. Two maps are equal when they hold the same values in the same order.
using OptionDict = engines::colsieve::OptionDict;
// The text of one value in the log ("auto" for a value the engine derives per marker).
std::string option_text(const engines::colsieve::OptionValue& value);

// The Parewise modes the page offers, in list order.
enum class ParewiseTrimmingMode {
    smart_gap,
    gappy,
    kpic,
    kpic_smart_gap,
    kpic_gappy,
    kpi,
    kpi_smart_gap,
    kpi_gappy
};

struct ParewiseModeInfo {
    ParewiseTrimmingMode member;
    std::string_view name;  // the member's name, which is also the engine mode's name
    std::string_view mode;  // as users see it
    std::string_view description;
};
const std::array<ParewiseModeInfo, 8>& parewise_trimming_modes();
const ParewiseModeInfo& parewise_mode_info(ParewiseTrimmingMode mode);
// Gappy modes take a threshold from the page; smart-gap modes let the engine find one.
bool is_gappy(ParewiseTrimmingMode mode);
bool is_smart_gap(ParewiseTrimmingMode mode);

// Every letter becomes its upper-case form followed by its lower-case form ("-?*XxNn" gives
// "-?*XxXxNnNn"); other characters stay.
std::string expand_gap_characters(std::string_view text);

// One field of a panel: its key, the label (without the colon), the tooltip and, for text
// fields, the placeholder that an empty field counts as.
struct TrimField {
    std::string_view key;
    std::string_view label;
    std::string_view tooltip;
    std::string_view placeholder;
};

// The Gblocks panel, fields in layout order: GT, IS, FS (percentages), GC (text), CP, BL
// (whole numbers kept as typed).
struct GblocksValues {
    double GT = 0.0;
    double IS = 50.0;
    double FS = 85.0;
    std::string GC = "-?*";
    std::string CP = "8";
    std::string BL = "15";

    static const std::array<TrimField, 6>& fields();
    bool operator==(const GblocksValues&) const = default;
};

// IS, FS and GT left to the engine, which derives them for each marker from the percentages
// (as fractions) and the marker's sequence count; BL gives both block lengths; GC expanded.
// An empty text field counts as its placeholder. ValueError when CP or BL is not a whole
// number.
engines::colsieve::Options gblocks_to_options(const GblocksValues& values);
// The options as a map (Options::as_dict()). A CP or BL that is not a whole number is kept
// there as typed, so the map still changes with the page and the run fails on converting it.
OptionDict gblocks_option_dict(const GblocksValues& values);

// The Parewise panel: mode, gaps (percentage; used only by the gappy modes) and the gap
// definition.
struct ParewiseValues {
    ParewiseTrimmingMode mode = ParewiseTrimmingMode::smart_gap;
    double gaps = 0.0;
    std::string gap_characters = "-?*";

    static const std::array<TrimField, 3>& fields();
    bool operator==(const ParewiseValues&) const = default;
};
// Default of the gaps field in a gappy mode.
inline constexpr double kParewiseGappyDefault = 90.0;

// "mode" (the member's name), "gap_characters" (expanded; an empty field counts as "-?*")
// and, only for a gappy mode, "gaps" as a fraction.
OptionDict parewise_option_dict(const ParewiseValues& values);

// The operators' options from a stored map; ValueError for a map they cannot take.
engines::colsieve::Options gblocks_options_from_dict(const OptionDict& dict);
engines::ParewiseOptions parewise_options_from_dict(const OptionDict& dict);

}  // namespace loomset::gui::model
