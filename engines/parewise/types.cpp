/*
 * Maps the engine's enums to and from text and tells which trimming modes depend on gaps. One
 * table holds both spellings of each trimming mode, and lookups in either direction scan it, so
 * parsing and printing cannot drift apart. Unknown text raises ValueError, while an enum value
 * without a name raises InternalError.
 */
#include "engines/parewise/types.h"

#include <array>
#include <utility>

#include "library/util/error.h"

namespace loomset::engines::parewise {

namespace {

struct ModeNames {
    TrimmingMode mode;
    std::string_view name;
    std::string_view member;
};

// A new mode needs a row here and a larger array size. A size without its row would leave a zeroed
// entry, which reads as gappy with empty names, so empty text would parse as gappy.
constexpr std::array<ModeNames, 9> kModes = {{
    {TrimmingMode::gappy, "gappy", "gappy"},
    {TrimmingMode::smart_gap, "smart-gap", "smart_gap"},
    {TrimmingMode::kpi, "kpi", "kpi"},
    {TrimmingMode::kpi_gappy, "kpi-gappy", "kpi_gappy"},
    {TrimmingMode::kpi_smart_gap, "kpi-smart-gap", "kpi_smart_gap"},
    {TrimmingMode::kpic, "kpic", "kpic"},
    {TrimmingMode::kpic_gappy, "kpic-gappy", "kpic_gappy"},
    {TrimmingMode::kpic_smart_gap, "kpic-smart-gap", "kpic_smart_gap"},
    {TrimmingMode::c3, "c3", "c3"},
}};

const ModeNames& entry(TrimmingMode mode) {
    for (const auto& m : kModes) {
        if (m.mode == mode) return m;
    }
    throw InternalError("unknown trimming mode");
}

}  // namespace

std::string_view seq_type_name(SeqType type) {
    return type == SeqType::aa ? "aa" : "nt";
}

std::string_view trimming_mode_name(TrimmingMode mode) {
    return entry(mode).name;
}

std::string_view trimming_mode_member(TrimmingMode mode) {
    return entry(mode).member;
}

// Matches whole names, case included: "kpi-smart-gap" and "kpi_smart_gap" both work, but the
// mixture "kpi-smart_gap" throws.
TrimmingMode trimming_mode_from_name(std::string_view name) {
    for (const auto& m : kModes) {
        if (m.name == name || m.member == name) return m.mode;
    }
    throw ValueError("Unknown trimming mode: " + std::string(name));
}

std::string_view site_classification_name(SiteClassificationType type) {
    switch (type) {
        case SiteClassificationType::parsimony_informative:
            return "parsimony-informative";
        case SiteClassificationType::constant:
            return "constant";
        case SiteClassificationType::singleton:
            return "singleton";
        case SiteClassificationType::other:
            return "other";
    }
    throw InternalError("unknown site classification");
}

bool is_gap_based(TrimmingMode mode) {
    switch (mode) {
        case TrimmingMode::gappy:
        case TrimmingMode::smart_gap:
        case TrimmingMode::kpi_gappy:
        case TrimmingMode::kpi_smart_gap:
        case TrimmingMode::kpic_gappy:
        case TrimmingMode::kpic_smart_gap:
            return true;
        case TrimmingMode::kpi:
        case TrimmingMode::kpic:
        case TrimmingMode::c3:
            return false;
    }
    // Reached only by a value outside the enumerators, which counts as not gap based instead of
    // throwing.
    return false;
}

bool is_smart_gap(TrimmingMode mode) {
    return mode == TrimmingMode::smart_gap || mode == TrimmingMode::kpi_smart_gap ||
           mode == TrimmingMode::kpic_smart_gap;
}

}  // namespace loomset::engines::parewise
